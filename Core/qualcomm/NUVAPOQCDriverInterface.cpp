#include "qualcomm/NUVAPOQCDriverInterface.h"

#include <winioctl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/DeviceInterface.h"
#include "platform/Guarded.h"
#include "settings/DebugLog.h"

namespace {

constexpr GUID kInterfaceClass = {0x83BF8857, 0x5742, 0x4B77, {0x98, 0x8D, 0x1B, 0x7E, 0x96, 0x04, 0xE9, 0x8D}};
constexpr DWORD kWriteParameterCode = CTL_CODE(0x9000u, 0xB00u, METHOD_BUFFERED, FILE_ANY_ACCESS);

// The payload follows, and then the padding.
struct QCParameterHeader {
  uint32_t id = 0;
  uint32_t instance = 0;
  uint32_t payloadSize = 0;
};
static_assert(sizeof(QCParameterHeader) == 12);

constexpr size_t kPaddingSize = 4;

}  // namespace

NUVAPOQCDriverInterface::NUVAPOQCDriverInterface(HRESULT& result) : m_device(Open()) {
  result = m_device ? S_OK : E_FAIL;
}

UniqueHandle NUVAPOQCDriverInterface::Open() { return OpenDeviceInterface(kInterfaceClass); }

HRESULT NUVAPOQCDriverInterface::WriteParameter(uint32_t id, uint32_t instance,
                                                std::span<const std::byte> payload) noexcept {
  if (!m_device) return E_FAIL;
  return Guarded([&] {
    const QCParameterHeader header{id, instance, payload.size()};
    std::vector<std::byte> buffer(sizeof(header) + payload.size() + kPaddingSize);
    std::memcpy(buffer.data(), &header, sizeof(header));
    std::ranges::copy(payload, buffer.begin() + sizeof(header));

    DWORD returned = 0;
    if (!DeviceIoControl(m_device.get(), kWriteParameterCode, buffer.data(), buffer.size(), nullptr, 0, &returned,
                         nullptr)) {
      DebugPrintW("NUVAPOQCDriverInterface::WriteParameter", L"Parameter 0x%x was not accepted, error %u\n", id,
                  GetLastError());
    }
    return S_OK;
  });
}
