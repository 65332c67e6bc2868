#include "platform/ClassFactory.h"

HRESULT ClassFactory::QueryInterface(REFIID iid, void** out) noexcept {
  if (!out) return E_POINTER;
  *out = iid == __uuidof(IUnknown) || iid == __uuidof(IClassFactory) ? this : nullptr;
  return *out ? S_OK : E_NOINTERFACE;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Any other interface delegates to the outer object, which could then never release the inner one.
  if (outer && iid != __uuidof(IUnknown)) return CLASS_E_NOAGGREGATION;
  return m_creator(outer, iid, out);
}

HRESULT ClassFactory::LockServer(BOOL lock) noexcept {
  lock ? ModuleLock::Lock() : ModuleLock::Unlock();
  return S_OK;
}
