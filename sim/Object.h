// The base of the simulated COM objects. The simulation makes them with std::make_shared and holds them by
// std::shared_ptr, so every COM reference is one that the code under test still has to release.
#pragma once

#include <windows.h>

#include <objbase.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/Locks.h"

namespace sim {

// Over all simulated objects of the process.
int LiveObjects();
int OpenReferences();

class ObjectBase : public std::enable_shared_from_this<ObjectBase> {
 public:
  ObjectBase();
  virtual ~ObjectBase();

  int References() const;

  // Lets the method of that name succeed `after` more times and then answer with the result. S_OK heals it.
  void Fail(const std::string& method, HRESULT result = E_FAIL, int after = 0);
  int Calls(const std::string& method) const;

  // Counts a call and gives its planned result: if (HRESULT planned = Enter(__func__)) return planned;
  HRESULT Enter(const std::string& method);

 protected:
  ULONG AddReference();
  ULONG ReleaseReference();

 private:
  struct Method {
    int calls = 0;
    int lastGoodCall = 0;
    HRESULT result = S_OK;
  };

  mutable SlimLock m_countLock;
  std::map<std::string, Method> m_methods;
  ULONG m_references = 0;
  std::shared_ptr<ObjectBase> m_self;  // Set while there are references, which may outlive the machine.
};

template <typename... Interfaces>
class Object : public Interfaces..., public ObjectBase {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override { return AddReference(); }
  ULONG STDMETHODCALLTYPE Release() override { return ReleaseReference(); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (HRESULT planned = Enter(__func__)) return planned;
    if (iid == IID_IUnknown) *out = static_cast<std::tuple_element_t<0, std::tuple<Interfaces...>>*>(this);
    ((*out = iid == __uuidof(Interfaces) ? static_cast<Interfaces*>(this) : *out), ...);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
};

// Fills a method's out-pointer with a new reference.
template <typename T, typename Interface>
HRESULT HandOut(const std::shared_ptr<T>& object, Interface** out) {
  *out = object.get();
  object->AddRef();
  return S_OK;
}

// Fills a method's out-pointer with a copy of the text from the COM allocator.
HRESULT HandOut(const std::wstring& text, wchar_t** out);

}  // namespace sim
