// The class object of one creatable COM class.
#pragma once

#include "platform/ComObject.h"

// Makes one object for a client. The outer unknown may be null.
using InstanceCreator = HRESULT (*)(IUnknown* outer, REFIID iid, void** out) noexcept;

// The InstanceCreator of a ComObject class. With an outer unknown the result is the object's inner unknown.
template <typename T>
HRESULT CreateInstanceOf(IUnknown* outer, REFIID iid, void** out) noexcept {
  CComPtr<T> object;
  const HRESULT result = CreateComObject(object);
  if (FAILED(result)) return result;
  if (!outer) return object->QueryInterface(iid, out);
  object->JoinAggregate(outer);
  *out = object.Detach()->InnerUnknown();
  return S_OK;
}

// Lives in the object map for as long as the module does, so every caller gets the same one and nothing needs to be
// counted. As COM has it, only LockServer keeps the module loaded, not a reference on the class object.
class ClassFactory final : public IClassFactory {
 public:
  // Implicit, for the rows of an object map. Without a creator the class is not served.
  constexpr ClassFactory(InstanceCreator creator) noexcept : m_creator(creator) {}

  bool IsServed() const noexcept { return m_creator != nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return 2; }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) noexcept override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) noexcept override;

 private:
  InstanceCreator m_creator;
};
