// Records the path and access mask of every key that a module opens or creates, for the length of a scope. The scratch
// registry has one view only, so nothing else shows that the module asks for the 64-bit one.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sim/ImportRedirect.h"

namespace sim {

// One at a time, on one thread.
class KeyRequests {
 public:
  explicit KeyRequests(HMODULE module)
      : m_open(module, "RegOpenKeyExW", Open), m_create(module, "RegCreateKeyExW", Create) {
    Masks().clear();
    Paths().clear();
  }

  // The masks since the last call, in order.
  std::vector<REGSAM> Take() const { return std::exchange(Masks(), {}); }
  // Likewise the paths, as they were given.
  std::vector<std::wstring> TakePaths() const { return std::exchange(Paths(), {}); }

 private:
  static std::vector<REGSAM>& Masks() {
    static std::vector<REGSAM> masks;
    return masks;
  }
  static std::vector<std::wstring>& Paths() {
    static std::vector<std::wstring> paths;
    return paths;
  }

  static LSTATUS WINAPI Open(HKEY parent, LPCWSTR path, DWORD options, REGSAM access, HKEY* key) {
    Masks().push_back(access);
    Paths().emplace_back(path ? path : L"");
    return RealFunction<decltype(Open)>(L"advapi32.dll", "RegOpenKeyExW")(parent, path, options, access, key);
  }

  static LSTATUS WINAPI Create(HKEY parent, LPCWSTR path, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                               SECURITY_ATTRIBUTES* security, HKEY* key, DWORD* disposition) {
    Masks().push_back(access);
    Paths().emplace_back(path ? path : L"");
    const auto create = RealFunction<decltype(Create)>(L"advapi32.dll", "RegCreateKeyExW");
    return create(parent, path, reserved, keyClass, options, access, security, key, disposition);
  }

  ImportRedirect m_open;
  ImportRedirect m_create;
};

}  // namespace sim
