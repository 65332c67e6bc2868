// The lock that a process holds while it reads one stored value of an endpoint's settings, changes it and writes it
// back: a named kernel mutex per value, which every process that loads the module, a service or a desktop program,
// opens by the same name, and which another program that shares the settings can take too (docs/registry.md).
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

#include "platform/Handles.h"

// "Global\NuvApoSettingsLock-" and 16 hexadecimal digits: the 64-bit FNV-1a hash of the UTF-16LE units of the key's
// path below HKEY_LOCAL_MACHINE, a zero unit and the value name, with the letters a to z in upper case. Registry names
// ignore case; kernel object names do not.
std::wstring SettingsLockName(const std::wstring& keyPath, const std::wstring& valueName);

// Until Open, and when the mutex can be neither made nor opened, the process's own lock stands in for it.
class SettingsLock {
 public:
  // Longer than any read, change and write of a value takes; a holder that keeps it longer is stuck.
  static constexpr std::chrono::milliseconds kWait{5000};

  // For that value of the key, which is open. A mutex that nobody has open yet is made with the rights that the key's
  // own access list gives to those who may set its values.
  void Open(HKEY key, const std::wstring& keyPath, const std::wstring& valueName) noexcept;
  bool IsOpen() const noexcept { return static_cast<bool>(m_mutex); }

  // False when another holder keeps it past the wait, or the wait fails. A mutex that its holder left without
  // releasing it counts as taken: the value is read afresh all the same.
  bool try_lock_for(std::chrono::milliseconds wait) noexcept;
  void unlock() noexcept;

 private:
  UniqueHandle m_mutex;
  std::wstring m_name;
};
