/*
 * Lists what a loaded module imports by name by walking the import tables in its memory image, and
 * swaps single address entries in them. An ImportRedirect keeps the pointer it displaced and
 * writes it back only while its own replacement is still in the entry. Redirects of the same entry
 * therefore have to end in reverse order.
 */
#include "sim/ImportRedirect.h"

#include <utility>

namespace sim {
namespace {

template <typename T>
T* At(HMODULE module, uintptr_t offset) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(module) + offset);
}

void** FindImport(HMODULE module, std::string_view name) {
  for (const Import& import : ImportsOf(module)) {
    if (import.name == name) return import.entry;
  }
  return nullptr;
}

void* Exchange(void** entry, void* function) {
  DWORD protection = 0;
  // The page of the entry may be read-only, so it is made writable for this one write. The second
  // call needs somewhere to store the old protection too, or it fails.
  VirtualProtect(entry, sizeof(*entry), PAGE_READWRITE, &protection);
  void* previous = std::exchange(*entry, function);
  VirtualProtect(entry, sizeof(*entry), protection, &protection);
  return previous;
}

// A module handle is its base address, so the lookup by address must give the same handle back.
// The reference count stays as it is.
bool IsStillLoaded(HMODULE module) {
  HMODULE found = nullptr;
  return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<const wchar_t*>(module), &found) &&
         found == module;
}

}  // namespace

std::vector<Import> ImportsOf(HMODULE module) {
  const auto* headers = At<IMAGE_NT_HEADERS>(module, At<IMAGE_DOS_HEADER>(module, 0)->e_lfanew);
  const DWORD table = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
  // Zero means that the image has no import directory.
  if (table == 0) return {};
  std::vector<Import> imports;
  for (const auto* library = At<IMAGE_IMPORT_DESCRIPTOR>(module, table); library->Name; ++library) {
    void** entry = At<void*>(module, library->FirstThunk);
    // The loader overwrites the FirstThunk table with addresses, so names come from the lookup
    // table. Both advance together, even past an import by ordinal, or later names would get the
    // wrong entry.
    for (const DWORD* lookup = At<DWORD>(module, library->OriginalFirstThunk); *lookup; ++lookup, ++entry) {
      if (IMAGE_SNAP_BY_ORDINAL(*lookup)) continue;
      const char* name = At<char>(module, *lookup + offsetof(IMAGE_IMPORT_BY_NAME, Name));
      imports.push_back({At<char>(module, library->Name), name, entry});
    }
  }
  return imports;
}

ImportRedirect::ImportRedirect(HMODULE module, const char* name, void* replacement)
    : m_module(module), m_entry(FindImport(module, name)), m_replacement(replacement) {
  if (m_entry) m_previous = Exchange(m_entry, m_replacement);
}

ImportRedirect::~ImportRedirect() {
  // The load check comes first, because reading the entry of an unloaded module would fault.
  if (m_entry && IsStillLoaded(m_module) && *m_entry == m_replacement) Exchange(m_entry, m_previous);
}

}  // namespace sim
