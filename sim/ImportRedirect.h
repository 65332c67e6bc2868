// Redirects one entry of a module's import table, so that the module under test, unchanged, calls the simulation
// where it would call Windows.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "platform/Handles.h"

namespace sim {

// The module under test in a program that links the product's libraries rather than loading the DLL.
inline HMODULE ThisProgram() { return GetModuleHandleW(nullptr); }

struct Import {
  std::string_view library;
  std::string_view name;  // Terminated.
  void** entry;
};

// What a module imports by name. The texts lie in the module.
std::vector<Import> ImportsOf(HMODULE module);

class ImportRedirect {
 public:
  // Does nothing when the module does not import the function.
  template <typename Function>
  ImportRedirect(HMODULE module, const char* name, Function* replacement)
      : ImportRedirect(module, name, reinterpret_cast<void*>(replacement)) {}
  // Puts the entry back, unless the module has been unloaded since.
  ~ImportRedirect();
  ImportRedirect(const ImportRedirect&) = delete;
  ImportRedirect& operator=(const ImportRedirect&) = delete;

 private:
  ImportRedirect(HMODULE module, const char* name, void* replacement);

  HMODULE m_module;
  void** m_entry;
  void* m_replacement;
  void* m_previous = nullptr;
};

// Windows' own function, for a replacement that passes a call on: its own import may be the redirected one.
template <typename Function>
Function* RealFunction(const wchar_t* library, const char* name) {
  return FindExport<Function>(GetModuleHandleW(library), name);
}

}  // namespace sim
