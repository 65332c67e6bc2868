#include "com/NUVAPOSystem.h"

#include "com/ControllerModule.h"
#include "com/NUVEndpointEnumerator.h"
#include "platform/Text.h"

namespace {

constexpr HRESULT kNotInitialized = static_cast<HRESULT>(0x801F0007);
constexpr HRESULT kAlreadyInitialized = ERROR_ALREADY_INITIALIZED;  // A success to COM; clients know the number.

// Ends in a backslash.
std::wstring LibraryFolder(std::wstring_view requested) {
  if (requested.empty()) {
    const std::wstring path = g_module.GetModulePath();
    return path.substr(0, path.rfind(L'\\') + 1);
  }
  std::wstring folder(requested);
  if (!folder.ends_with(L'\\')) folder += L'\\';
  return folder;
}

}  // namespace

HRESULT CNUVAPOSystem::EnumerateNUVEndpoints(INUVEndpointEnumerator** out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsInitialized()) return kNotInitialized;
  CComPtr<CNUVEndpointEnumerator> enumerator;
  const HRESULT result = CNUVEndpointEnumerator::CreateEnumerator(*this, enumerator);
  return FAILED(result) ? result : enumerator.QueryInterface(out);
}

HRESULT CNUVAPOSystem::InitializeSystem(BSTR libraryFolder) noexcept {
  return Guarded([&] {
    const std::scoped_lock lock(m_lock);
    if (m_catalogue) return kAlreadyInitialized;
    m_catalogue = std::make_unique<NUVAPOProcessInfo>(LibraryFolder(TextOf(libraryFolder)).c_str());
    return S_OK;
  });
}

bool CNUVAPOSystem::IsInitialized() noexcept {
  const std::scoped_lock lock(m_lock);
  return m_catalogue != nullptr;
}
