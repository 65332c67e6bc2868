/*
 * Walks the present interfaces of a device class in enumeration order and returns a handle to the
 * first that opens. OpenDeviceInterface owns the device list during the search; OpenMember turns
 * one entry into a path and then a handle, and an empty handle sends the search on to the next
 * entry.
 */
#include "platform/DeviceInterface.h"

#include <setupapi.h>

#include <vector>

namespace {

struct DeviceListCloser {
  void operator()(HDEVINFO list) const noexcept { SetupDiDestroyDeviceInfoList(list); }
};

UniqueHandle OpenMember(HDEVINFO list, SP_DEVICE_INTERFACE_DATA& member) {
  DWORD size = 0;
  // With no buffer this call fails by design and only reports the size that the variable-length
  // path needs.
  SetupDiGetDeviceInterfaceDetailW(list, &member, nullptr, 0, &size, nullptr);
  if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) return nullptr;

  std::vector<std::byte> buffer(size);
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
  detail->cbSize = sizeof(*detail);  // The fixed part only, not the buffer.
  if (!SetupDiGetDeviceInterfaceDetailW(list, &member, detail, size, nullptr, nullptr)) return nullptr;

  HANDLE device = CreateFileW(detail->DevicePath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  // UniqueHandle treats only null as empty, so the failure value of CreateFileW must not reach it.
  return UniqueHandle(device == INVALID_HANDLE_VALUE ? nullptr : device);
}

}  // namespace

UniqueHandle OpenDeviceInterface(const GUID& interfaceClass) {
  HDEVINFO list = SetupDiGetClassDevsW(&interfaceClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (list == INVALID_HANDLE_VALUE) return nullptr;
  const std::unique_ptr<void, DeviceListCloser> listOwner(list);

  SP_DEVICE_INTERFACE_DATA member{};
  member.cbSize = sizeof(member);
  for (DWORD index = 0; SetupDiEnumDeviceInterfaces(list, nullptr, &interfaceClass, index, &member); ++index) {
    if (UniqueHandle device = OpenMember(list, member)) return device;
  }
  return nullptr;
}
