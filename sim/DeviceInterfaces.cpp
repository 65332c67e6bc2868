#include "sim/DeviceInterfaces.h"

#include <algorithm>
#include <cstring>

#include "platform/Text.h"

namespace sim {
namespace {

constexpr std::wstring_view kPathPrefix = L"\\\\?\\simulated#";

DeviceInterfaces* g_current = nullptr;

BOOL Finish(DWORD error) {
  SetLastError(error);
  return error == ERROR_SUCCESS;
}

HANDLE NoHandle(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

DeviceInterfaces::DeviceInterfaces() { g_current = this; }
DeviceInterfaces::~DeviceInterfaces() { g_current = nullptr; }

void DeviceInterfaces::Redirect(HMODULE module, std::list<ImportRedirect>& redirects) {
  redirects.emplace_back(module, "SetupDiGetClassDevsW", GetClassDevs);
  redirects.emplace_back(module, "SetupDiEnumDeviceInterfaces", EnumInterfaces);
  redirects.emplace_back(module, "SetupDiGetDeviceInterfaceDetailW", GetDetail);
  redirects.emplace_back(module, "SetupDiDestroyDeviceInfoList", DestroyList);
  redirects.emplace_back(module, "CreateFileW", Open);
  redirects.emplace_back(module, "DeviceIoControl", Control);
  redirects.emplace_back(module, "CloseHandle", Close);
}

void DeviceInterfaces::Add(const GUID& interfaceClass, std::shared_ptr<Driver> driver) {
  Add(interfaceClass, std::move(driver), Defect::kNone);
}

void DeviceInterfaces::AddDefective(const GUID& interfaceClass, Defect defect) { Add(interfaceClass, nullptr, defect); }

void DeviceInterfaces::Add(const GUID& interfaceClass, std::shared_ptr<Driver> driver, Defect defect) {
  const std::scoped_lock lock(m_lock);
  const std::wstring path = std::wstring(kPathPrefix) + std::to_wstring(m_interfaces.size());
  m_interfaces.push_back({interfaceClass, path, std::move(driver), defect});
}

void DeviceInterfaces::RemoveAll() {
  List removed;  // A driver may close handles as it dies, so it must outlive the lock.
  const std::scoped_lock lock(m_lock);
  removed.swap(m_interfaces);
}

size_t DeviceInterfaces::OpenHandles() const {
  const std::scoped_lock lock(m_lock);
  return m_handles.size();
}

size_t DeviceInterfaces::OpenLists() const {
  const std::scoped_lock lock(m_lock);
  return m_lists.size();
}

const DeviceInterfaces::Interface* DeviceInterfaces::Member(HDEVINFO list, size_t index) const {
  const std::scoped_lock lock(m_lock);
  const List& members = *m_lists.at(list);
  return index < members.size() ? &members[index] : nullptr;
}

std::shared_ptr<Driver> DeviceInterfaces::DriverOf(HANDLE handle) const {
  const std::scoped_lock lock(m_lock);
  const auto found = m_handles.find(handle);
  return found == m_handles.end() ? nullptr : found->second;
}

HDEVINFO DeviceInterfaces::GetClassDevs(const GUID* interfaceClass, const wchar_t*, HWND, DWORD flags) {
  if (!interfaceClass || flags != (DIGCF_PRESENT | DIGCF_DEVICEINTERFACE)) return NoHandle(ERROR_INVALID_PARAMETER);
  const std::scoped_lock lock(g_current->m_lock);
  auto members = std::make_unique<List>(g_current->m_interfaces);
  std::erase_if(*members, [&](const Interface& member) { return member.interfaceClass != *interfaceClass; });
  HDEVINFO list = members.get();
  g_current->m_lists[list] = std::move(members);
  return list;
}

BOOL DeviceInterfaces::EnumInterfaces(HDEVINFO list, SP_DEVINFO_DATA*, const GUID* interfaceClass, DWORD index,
                                      SP_DEVICE_INTERFACE_DATA* member) {
  if (member->cbSize != sizeof(*member)) return Finish(ERROR_INVALID_USER_BUFFER);
  const Interface* found = g_current->Member(list, index);
  if (!found || found->interfaceClass != *interfaceClass) return Finish(ERROR_NO_MORE_ITEMS);
  *member = {sizeof(*member), *interfaceClass, SPINT_ACTIVE, index};
  return TRUE;
}

BOOL DeviceInterfaces::GetDetail(HDEVINFO list, SP_DEVICE_INTERFACE_DATA* member,
                                 SP_DEVICE_INTERFACE_DETAIL_DATA_W* detail, DWORD size, DWORD* needed,
                                 SP_DEVINFO_DATA*) {
  const Interface* found = g_current->Member(list, member->Reserved);
  if (!found || found->defect == Defect::kNoDetail) return Finish(ERROR_NO_SUCH_DEVICE_INTERFACE);
  if (detail && detail->cbSize != 6) return Finish(ERROR_INVALID_USER_BUFFER);
  const DWORD pathSize = (found->path.size() + 1) * sizeof(wchar_t);
  if (needed) *needed = sizeof(DWORD) + pathSize;
  if (!detail || size < sizeof(DWORD) + pathSize) return Finish(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(reinterpret_cast<char*>(detail) + sizeof(DWORD), found->path.c_str(), pathSize);
  return TRUE;
}

BOOL DeviceInterfaces::DestroyList(HDEVINFO list) {
  const std::scoped_lock lock(g_current->m_lock);
  return Finish(g_current->m_lists.erase(list) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
}

HANDLE DeviceInterfaces::Open(const wchar_t* path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security,
                              DWORD disposition, DWORD flags, HANDLE model) {
  if (!TextOf(path).starts_with(kPathPrefix)) {
    static const auto real = RealFunction<decltype(CreateFileW)>(L"kernel32", "CreateFileW");
    return real(path, access, share, security, disposition, flags, model);
  }
  if (access != (GENERIC_READ | GENERIC_WRITE) || share != (FILE_SHARE_READ | FILE_SHARE_WRITE) ||
      disposition != OPEN_EXISTING || flags != 0) {
    return NoHandle(ERROR_INVALID_PARAMETER);
  }
  const std::scoped_lock lock(g_current->m_lock);
  const auto found = std::ranges::find(g_current->m_interfaces, std::wstring(path), &Interface::path);
  if (found == g_current->m_interfaces.end()) return NoHandle(ERROR_FILE_NOT_FOUND);
  if (!found->driver) return NoHandle(ERROR_ACCESS_DENIED);
  // A true handle: its value is unique, and it can still be closed when the machine is gone.
  HANDLE handle = MakeEvent(EventReset::kAuto).release();
  g_current->m_handles[handle] = found->driver;
  return handle;
}

BOOL DeviceInterfaces::Control(HANDLE handle, DWORD code, void* input, DWORD inputSize, void* output, DWORD outputSize,
                               DWORD* returned, OVERLAPPED* overlapped) {
  const auto driver = g_current->DriverOf(handle);
  if (!driver) return Finish(ERROR_INVALID_HANDLE);
  if (!returned || overlapped) return Finish(ERROR_INVALID_PARAMETER);
  *returned = 0;
  return Finish(driver->Control(code, {static_cast<const uint8_t*>(input), inputSize},
                                {static_cast<uint8_t*>(output), outputSize}, *returned));
}

BOOL DeviceInterfaces::Close(HANDLE handle) {
  if (const auto driver = g_current->DriverOf(handle)) {
    const std::scoped_lock lock(g_current->m_lock);
    g_current->m_handles.erase(handle);
  }
  return RealFunction<decltype(CloseHandle)>(L"kernel32", "CloseHandle")(handle);
}

}  // namespace sim
