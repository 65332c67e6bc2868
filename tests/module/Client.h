// What a client of the DLL does, in one line each. Whatever does not answer S_OK throws, which fails the test.
#pragma once

#include <qmcnt32.h>

#include <string>
#include <vector>

#include "platform/CComBSTR.h"
#include "platform/CComPtr.h"
#include "platform/Handles.h"

namespace client {

void Require(HRESULT result, const char* what);

// In the registry's form.
std::wstring GuidText(REFGUID guid);

// The qmcnt32.dll beside the program.
std::wstring DllPath();

// The DLL, loaded without the help of the registry.
class Dll {
 public:
  explicit Dll(const std::wstring& path = DllPath());

  HMODULE Handle() const { return m_library.get(); }
  void Unload() { m_library.reset(); }

  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out) const;
  HRESULT CanUnloadNow() const;
  HRESULT RegisterServer() const;
  HRESULT UnregisterServer() const;
  HRESULT Install(BOOL install, const wchar_t* commandLine) const;

  CComPtr<IClassFactory> ClassObject(REFCLSID clsid) const;

  // Create<NUVAPOSystem, INUVAPOSystem>()
  template <typename Class, typename Interface>
  CComPtr<Interface> Create() const {
    CComPtr<Interface> object;
    Require(ClassObject(__uuidof(Class))->CreateInstance(nullptr, IID_PPV_ARGS(object.Put())), "CreateInstance");
    return object;
  }

  // A new system object, initialised with that folder of the technology library.
  CComPtr<INUVAPOSystem> System(const std::wstring& folder = L"") const;

 private:
  UniqueLibrary m_library;
};

template <typename Interface, typename T>
CComPtr<Interface> As(const CComPtr<T>& object) {
  CComPtr<Interface> other;
  Require(object.QueryInterface(other.Put()), "QueryInterface");
  return other;
}

// What a method with nothing but an out-pointer gives, as a number, a std::wstring or a CComPtr:
//   Get(mode, &INUVOperatingMode::get_Name)
template <typename T, typename Interface, typename Out>
auto Get(const CComPtr<T>& object, HRESULT (STDMETHODCALLTYPE Interface::*method)(Out*)) {
  Out out{};
  Require((object.Get()->*method)(&out), "Get");
  if constexpr (std::is_same_v<Out, BSTR>) {
    CComBSTR text;
    *text.Put() = out;
    return std::wstring(text.Text());
  } else if constexpr (std::is_pointer_v<Out>) {
    return CComPtr<std::remove_pointer_t<Out>>::Adopt(out);
  } else {
    return out;
  }
}

// All that an enumerator has left: Rest<INUVOperatingMode>(modes)
template <typename Item, typename Enumerator>
std::vector<CComPtr<Item>> Rest(const CComPtr<Enumerator>& enumerator) {
  std::vector<CComPtr<Item>> items;
  while (true) {
    CComPtr<Item> item;
    const HRESULT result = enumerator->Next(item.Put());
    if (result == S_FALSE) return items;
    Require(result, "Next");
    items.push_back(item);
  }
}

CComPtr<INUVEndpointInfo5> EndpointOf(const CComPtr<INUVAPOSystem>& system, const std::wstring& deviceId);
std::vector<CComPtr<INUVOperatingMode>> ModesOf(const CComPtr<INUVEndpointInfo>& endpoint);
CComPtr<INUVOperatingMode> CurrentModeOf(const CComPtr<INUVEndpointInfo>& endpoint);
CComPtr<INUVAPOControlEnumerator2> ControlsOf(const CComPtr<INUVOperatingMode>& mode,
                                              NUVAPOControlType type = kNUVAPO_Cont_Public);
CComPtr<INUVAPOControl2> ControlOf(const CComPtr<INUVOperatingMode>& mode, const wchar_t* name,
                                   NUVAPOControlType type = kNUVAPO_Cont_Public);
long ValueOf(const CComPtr<INUVAPOControl>& control);

}  // namespace client
