// Registration of the type library that a module carries as its first TYPELIB resource.
#pragma once

#include <string>

#include "platform/Registrar.h"

HRESULT RegisterTypeLibrary(const std::wstring& modulePath, RegistryScope scope) noexcept;
HRESULT UnregisterTypeLibrary(const std::wstring& modulePath, RegistryScope scope) noexcept;
