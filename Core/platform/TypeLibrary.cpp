/*
 * Registers and unregisters the type library inside a module, for the machine or for the current
 * user. Both functions load the library from the module's path first, so the module must still be
 * loadable when its library is unregistered.
 */
#include "platform/TypeLibrary.h"

#include <oleauto.h>

#include "platform/CComPtr.h"

// MinGW-w64 has these in its import library but not in its headers.
extern "C" {
DECLSPEC_IMPORT HRESULT WINAPI RegisterTypeLibForUser(ITypeLib* library, OLECHAR* path, OLECHAR* helpFolder);
DECLSPEC_IMPORT HRESULT WINAPI UnRegisterTypeLibForUser(REFGUID id, WORD major, WORD minor, LCID locale, SYSKIND kind);
}

HRESULT RegisterTypeLibrary(const std::wstring& modulePath, RegistryScope scope) noexcept {
  CComPtr<ITypeLib> library;
  // REGKIND_NONE loads without registering; otherwise the load itself could write to the registry
  // before the scope is considered.
  const HRESULT result = LoadTypeLibEx(modulePath.c_str(), REGKIND_NONE, library.Put());
  if (FAILED(result)) return result;
  auto* path = const_cast<OLECHAR*>(modulePath.c_str());  // Only read.
  return scope == RegistryScope::kUser ? RegisterTypeLibForUser(library.Get(), path, nullptr)
                                       : RegisterTypeLib(library.Get(), path, nullptr);
}

HRESULT UnregisterTypeLibrary(const std::wstring& modulePath, RegistryScope scope) noexcept {
  CComPtr<ITypeLib> library;
  TLIBATTR* held = nullptr;
  HRESULT result = LoadTypeLibEx(modulePath.c_str(), REGKIND_NONE, library.Put());
  if (SUCCEEDED(result)) result = library->GetLibAttr(&held);
  if (FAILED(result)) return result;
  // Copied because the library frees the structure in ReleaseTLibAttr, while the identifiers are
  // still needed for the call below.
  const TLIBATTR attributes = *held;
  library->ReleaseTLibAttr(held);

  const auto unregister = scope == RegistryScope::kUser ? UnRegisterTypeLibForUser : UnRegisterTypeLib;
  return unregister(attributes.guid, attributes.wMajorVerNum, attributes.wMinorVerNum, attributes.lcid,
                    attributes.syskind);
}
