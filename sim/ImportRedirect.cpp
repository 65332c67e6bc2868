#include "sim/ImportRedirect.h"

#include <string_view>
#include <utility>

namespace sim {
namespace {

template <typename T>
T* At(HMODULE module, uintptr_t offset) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(module) + offset);
}

void** FindImport(HMODULE module, std::string_view name) {
  const auto* headers = At<IMAGE_NT_HEADERS>(module, At<IMAGE_DOS_HEADER>(module, 0)->e_lfanew);
  const DWORD imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
  if (imports == 0) return nullptr;
  for (const auto* library = At<IMAGE_IMPORT_DESCRIPTOR>(module, imports); library->Name; ++library) {
    void** entry = At<void*>(module, library->FirstThunk);
    for (const DWORD* lookup = At<DWORD>(module, library->OriginalFirstThunk); *lookup; ++lookup, ++entry) {
      if (IMAGE_SNAP_BY_ORDINAL(*lookup)) continue;
      if (name == At<char>(module, *lookup + offsetof(IMAGE_IMPORT_BY_NAME, Name))) return entry;
    }
  }
  return nullptr;
}

void* Exchange(void** entry, void* function) {
  DWORD protection = 0;
  VirtualProtect(entry, sizeof(*entry), PAGE_READWRITE, &protection);
  void* previous = std::exchange(*entry, function);
  VirtualProtect(entry, sizeof(*entry), protection, &protection);
  return previous;
}

bool IsStillLoaded(HMODULE module) {
  HMODULE found = nullptr;
  return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<const wchar_t*>(module), &found) &&
         found == module;
}

}  // namespace

ImportRedirect::ImportRedirect(HMODULE module, const char* name, void* replacement)
    : m_module(module), m_entry(FindImport(module, name)), m_replacement(replacement) {
  if (m_entry) m_previous = Exchange(m_entry, m_replacement);
}

ImportRedirect::~ImportRedirect() {
  if (m_entry && IsStillLoaded(m_module) && *m_entry == m_replacement) Exchange(m_entry, m_previous);
}

}  // namespace sim
