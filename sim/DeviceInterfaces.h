// The device interfaces that SetupAPI lists, and the drivers that answer on their handles. One at a time in a process.
#pragma once

#include <windows.h>

#include <setupapi.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Locks.h"
#include "sim/ImportRedirect.h"

namespace sim {

class Driver {
 public:
  virtual ~Driver() = default;

  // One DeviceIoControl call, on the caller's thread and with the caller's own buffers; calls may overlap. Gives
  // ERROR_SUCCESS or the error to fail with. `returned` starts as 0.
  virtual DWORD Control(DWORD code, std::span<const uint8_t> input, std::span<uint8_t> output, DWORD& returned) = 0;
};

class DeviceInterfaces {
 public:
  enum class Defect { kNone, kNoDetail, kUnopenable };

  DeviceInterfaces();
  ~DeviceInterfaces();

  void Redirect(HMODULE module, std::list<ImportRedirect>& redirects);

  // The interfaces of a class are listed in the order in which they were added.
  void Add(const GUID& interfaceClass, std::shared_ptr<Driver> driver);
  void AddDefective(const GUID& interfaceClass, Defect defect = Defect::kUnopenable);
  // Handles that are open stay with their drivers.
  void RemoveAll();

  size_t OpenHandles() const;
  size_t OpenLists() const;

 private:
  struct Interface {
    GUID interfaceClass;
    std::wstring path;
    std::shared_ptr<Driver> driver;
    Defect defect;
  };
  using List = std::vector<Interface>;

  void Add(const GUID& interfaceClass, std::shared_ptr<Driver> driver, Defect defect);
  const Interface* Member(HDEVINFO list, size_t index) const;
  std::shared_ptr<Driver> DriverOf(HANDLE handle) const;

  static HDEVINFO WINAPI GetClassDevs(const GUID* interfaceClass, const wchar_t*, HWND, DWORD flags);
  static BOOL WINAPI EnumInterfaces(HDEVINFO list, SP_DEVINFO_DATA*, const GUID* interfaceClass, DWORD index,
                                    SP_DEVICE_INTERFACE_DATA* member);
  static BOOL WINAPI GetDetail(HDEVINFO list, SP_DEVICE_INTERFACE_DATA* member,
                               SP_DEVICE_INTERFACE_DETAIL_DATA_W* detail, DWORD size, DWORD* needed, SP_DEVINFO_DATA*);
  static BOOL WINAPI DestroyList(HDEVINFO list);
  static HANDLE WINAPI Open(const wchar_t* path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security,
                            DWORD disposition, DWORD flags, HANDLE model);
  static BOOL WINAPI Control(HANDLE handle, DWORD code, void* input, DWORD inputSize, void* output, DWORD outputSize,
                             DWORD* returned, OVERLAPPED* overlapped);
  static BOOL WINAPI Close(HANDLE handle);

  mutable SlimLock m_lock;
  List m_interfaces;
  std::map<HDEVINFO, std::unique_ptr<List>> m_lists;
  std::map<HANDLE, std::shared_ptr<Driver>> m_handles;
};

}  // namespace sim
