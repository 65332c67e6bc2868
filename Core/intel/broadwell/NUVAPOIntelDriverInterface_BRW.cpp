#include "intel/broadwell/NUVAPOIntelDriverInterface_BRW.h"

#include <winioctl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "platform/DeviceInterface.h"
#include "platform/Text.h"
#include "settings/DebugLog.h"

namespace {

constexpr GUID kInterfaceClass = {0x75A73EF4, 0x699E, 0x4E19, {0xAC, 0xAC, 0x86, 0x31, 0xA3, 0x09, 0x5A, 0xD7}};

constexpr DWORD kReadCode = CTL_CODE(FILE_DEVICE_UNKNOWN, 0x976, METHOD_OUT_DIRECT, FILE_READ_DATA | FILE_WRITE_DATA);
constexpr DWORD kWriteCode = CTL_CODE(FILE_DEVICE_UNKNOWN, 0x977, METHOD_OUT_DIRECT, FILE_READ_DATA | FILE_WRITE_DATA);

struct Command {
  uint32_t number;
  DWORD controlCode;
};
constexpr Command kGetApiVersion{10, kReadCode};
constexpr Command kGetModuleInfo{11, kReadCode};
constexpr Command kSetStatus{13, kWriteCode};
constexpr Command kSetParameter{14, kWriteCode};
constexpr Command kGetParameter{15, kReadCode};

#pragma pack(push, 1)

struct BrwRequestHeader {
  uint32_t moduleId = 0;
  uint32_t reserved = 0;
  uint32_t command = 0;
  uint32_t totalSize = 0;  // header and payload
};
static_assert(sizeof(BrwRequestHeader) == 16);

struct ApiVersionPayload {
  int32_t status = 0;
  uint8_t version = 0;
  uint8_t features = 0;
};
static_assert(sizeof(ApiVersionPayload) == 6);

struct ModuleInfoPayload {
  int32_t status = 0;
  std::array<char, 64> name{};  // a text that fills its field has no terminator
  std::array<char, 64> version{};
};
static_assert(sizeof(ModuleInfoPayload) == 132);

struct StatusPayload {
  int32_t status = 0;
  std::array<uint8_t, 2> switches{1, 1};
};
static_assert(sizeof(StatusPayload) == 6);

// Travels whole, whatever the length says.
struct BrwParameterPayload {
  int32_t status = 0;
  BrwParameter type{};
  uint8_t setDefault = 0;
  uint32_t reserved = 0;
  uint32_t length = 0;
  std::array<std::byte, NUVAPOIntelDriverInterface_BRW::kMaxParameterSize> data{};
};
static_assert(sizeof(BrwParameterPayload) == 64017);

#pragma pack(pop)

// The payload is the output buffer in both directions: the driver reads it as sent and answers into it. Gives the
// number of bytes returned, or nothing when the request did not go through.
template <typename Payload>
std::optional<DWORD> Exchange(HANDLE device, uint32_t moduleId, Command command, Payload& payload) {
  BrwRequestHeader header{
      .moduleId = moduleId, .command = command.number, .totalSize = sizeof(BrwRequestHeader) + sizeof(Payload)};
  DWORD returned = 0;
  if (!DeviceIoControl(device, command.controlCode, &header, sizeof(header), &payload, sizeof(payload), &returned,
                       nullptr)) {
    return std::nullopt;
  }
  return returned;
}

// Whether the driver has answered: with a failure, for which it may have written no more than the status that begins
// every payload, or with the whole payload. A field that the bytes returned do not reach was never written, and a text
// cut short is another text.
template <typename Payload>
bool Answered(const char* label, const wchar_t* operation, DWORD returned, const Payload& payload) {
  if (returned >= sizeof(payload.status) && payload.status < 0) return true;
  if (returned >= sizeof(payload)) return true;
  DebugPrintW(label, L"Intel %s returned %d of %d bytes\n", operation, returned, sizeof(payload));
  return false;
}

// Callers log the last error after any failed request, so a request that is never made leaves one too.
bool FitsRequest(size_t size) {
  if (size <= NUVAPOIntelDriverInterface_BRW::kMaxParameterSize) return true;
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

}  // namespace

NUVAPOIntelDriverInterface_BRW::NUVAPOIntelDriverInterface_BRW(HRESULT& result, uint32_t moduleId)
    : m_device(OpenIntelDriver()), m_moduleId(moduleId) {
  result = m_device ? S_OK : E_FAIL;
  if (int32_t status = 0; m_device) SetStatus(status);
}

UniqueHandle NUVAPOIntelDriverInterface_BRW::OpenIntelDriver() {
  UniqueHandle device = OpenDeviceInterface(kInterfaceClass);
  DebugPrintW("NUVAPOIntelDriverInterface_BRW::OpenIntelDriver", L"Broadwell OpenIntelDriver() returned handle 0x%x\n",
              device ? device.get() : INVALID_HANDLE_VALUE);
  return device;
}

bool NUVAPOIntelDriverInterface_BRW::GetAPIVersion(int32_t& status, uint8_t& version, uint8_t& features) const {
  constexpr const char* kLabel = "NUVAPOIntelDriverInterface_BRW::GetAPIVersion";
  ApiVersionPayload payload;
  const std::optional<DWORD> returned = Exchange(m_device.get(), m_moduleId, kGetApiVersion, payload);
  if (!returned) {
    DebugPrintW(kLabel, L"Intel GetAPIVersion DeviceIoControl failed, error %d\n", GetLastError());
    return false;
  }
  if (!Answered(kLabel, L"GetAPIVersion", *returned, payload)) return false;
  status = payload.status;
  if (status >= 0) {
    version = payload.version;
    features = payload.features;
  }
  DebugPrintW(kLabel, L"Intel GetAPIVersion: 0x%x, %d %d\n", status, version, features);
  return status >= 0;
}

bool NUVAPOIntelDriverInterface_BRW::GetModuleInfo(int32_t& status, std::string& name, std::string& version) const {
  constexpr const char* kLabel = "NUVAPOIntelDriverInterface_BRW::GetModuleInfo";
  name.clear();
  version.clear();
  ModuleInfoPayload payload;
  const std::optional<DWORD> returned = Exchange(m_device.get(), m_moduleId, kGetModuleInfo, payload);
  if (!returned) {
    DebugPrintW(kLabel, L"Intel GetModuleInfo DeviceIoControl failed, error %d\n", GetLastError());
    return false;
  }
  if (!Answered(kLabel, L"GetModuleInfo", *returned, payload)) return false;
  status = payload.status;
  if (status >= 0) {
    name = TextWithin(payload.name.data(), payload.name.size());
    version = TextWithin(payload.version.data(), payload.version.size());
  }
  DebugPrintW(kLabel, L"Intel GetModuleInfo: 0x%x, %S, %S\n", status, name.c_str(), version.c_str());
  return status >= 0;
}

bool NUVAPOIntelDriverInterface_BRW::SetStatus(int32_t& status) const {
  constexpr const char* kLabel = "NUVAPOIntelDriverInterface_BRW::SetStatus";
  StatusPayload payload;
  if (!Exchange(m_device.get(), m_moduleId, kSetStatus, payload)) {
    DebugPrintW(kLabel, L"NUVAPOIntelDriverInterface_BRW::SetStatus(), DeviceIoControl failed, error %d\n",
                GetLastError());
    return false;
  }
  status = payload.status;
  DebugPrintW(kLabel, L"NUVAPOIntelDriverInterface_BRW::SetStatus(), OK - 0x%x\n", status);
  return status >= 0;
}

bool NUVAPOIntelDriverInterface_BRW::GetParameter(int32_t& status, BrwParameter type, std::span<std::byte> data,
                                                  bool setDefault, uint32_t reserved) const {
  status = 0;
  if (!FitsRequest(data.size())) return false;
  BrwParameterPayload payload{.type = type, .setDefault = setDefault, .reserved = reserved, .length = data.size()};
  const std::optional<DWORD> returned = Exchange(m_device.get(), m_moduleId, kGetParameter, payload);
  if (!returned) {
    status = payload.status;
    return false;
  }
  DebugPrintW("NUVAPOIntelDriverInterface_BRW::GetParameter", L"GetParameter returned is %d\n", *returned);
  // A caller changes the block and writes it back, or reports a field of it: an answer that holds less than was asked
  // for must not pass for the whole block. One that holds more is read by the caller's size.
  if (*returned < offsetof(BrwParameterPayload, data) + data.size() || payload.length < data.size()) return false;
  status = payload.status;
  std::copy_n(payload.data.begin(), data.size(), data.begin());
  return true;
}

bool NUVAPOIntelDriverInterface_BRW::SetParameter(int32_t& status, BrwParameter type, std::span<const std::byte> data,
                                                  bool setDefault, uint32_t reserved) const {
  status = 0;
  if (!FitsRequest(data.size())) return false;
  BrwParameterPayload payload{.type = type, .setDefault = setDefault, .reserved = reserved, .length = data.size()};
  std::ranges::copy(data, payload.data.begin());
  const bool delivered = Exchange(m_device.get(), m_moduleId, kSetParameter, payload).has_value();
  status = payload.status;
  return delivered;
}
