// The lock that a program holds while it reads, changes and writes back one of an endpoint's stored values, named by
// the rule that docs/registry.md gives to every program that shares the settings.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/Handles.h"

inline std::wstring SettingsLockName(const std::wstring& keyPath, const std::wstring& valueName) {
  uint64_t hash = 0xCBF29CE484222325;  // FNV-1a, 64 bits
  for (wchar_t unit : keyPath + L'\0' + valueName) {
    if (unit >= L'a' && unit <= L'z') unit = static_cast<wchar_t>(unit - L'a' + L'A');
    for (const unsigned octet : {unit & 0xFFu, static_cast<unsigned>(unit) >> 8}) {
      hash = (hash ^ octet) * 0x100000001B3;
    }
  }
  char digits[17];
  std::snprintf(digits, sizeof(digits), "%016llx", static_cast<unsigned long long>(hash));
  return L"Global\\NuvApoSettingsLock-" + std::wstring(digits, digits + 16);
}

// Opened, or made when nobody has it open, with the rights to wait for it and to release it.
inline UniqueHandle OpenSettingsLock(const std::wstring& keyPath, const std::wstring& valueName) {
  UniqueHandle lock(
      CreateMutexExW(nullptr, SettingsLockName(keyPath, valueName).c_str(), 0, SYNCHRONIZE | MUTEX_MODIFY_STATE));
  if (!lock) throw std::runtime_error("CreateMutexEx gave error " + std::to_string(GetLastError()));
  return lock;
}
