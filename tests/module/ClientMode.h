// An operating mode that is the client's own object, and so can misbehave while the DLL reads its name or controls.
#pragma once

#include <qmcnt32.h>

#include <functional>
#include <string>
#include <vector>

#include "sim/Object.h"

// The one object is also its enumerator and the control that was handed out last. Make it with std::make_shared.
class ClientMode : public sim::Object<INUVOperatingMode, INUVAPOControlEnumerator, INUVAPOControl> {
 public:
  struct Control {
    std::wstring name;
    long value;
  };

  // Keeps the pointer and not a copy, so the text must outlive the object. With null, get_Name
  // answers S_OK and a null BSTR.
  explicit ClientMode(const wchar_t* name = nullptr) : m_name(name) {}

  std::vector<Control> controls;
  // Runs in each Next before the end is checked, so it can still add controls. It must not leave
  // fewer than were handed out, because the end is found by equality.
  std::function<void()> onNext = [] {};

  HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) override {
    // Any planned result but S_OK is returned at once, with the out-pointer untouched.
    if (HRESULT planned = Enter(__func__)) return planned;
    *name = SysAllocString(m_name);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_NUVAPOControlEnumerator(NUVAPOControlType, INUVAPOControlEnumerator** out) override {
    if (HRESULT planned = Enter(__func__)) return planned;
    // Starts again from the first control, also for whoever still holds an earlier enumerator,
    // since all are this one object.
    m_handedOut = 0;
    return QueryInterface(IID_PPV_ARGS(out));
  }
  HRESULT STDMETHODCALLTYPE Next(INUVAPOControl** out) override {
    if (HRESULT planned = Enter(__func__)) return planned;
    onNext();
    if (m_handedOut == controls.size()) return S_FALSE;
    // Counted first, as the getters read index m_handedOut - 1. After the first Next it is 1 and
    // they read controls[0]. They need a successful Next before them.
    ++m_handedOut;
    return QueryInterface(IID_PPV_ARGS(out));
  }
  HRESULT STDMETHODCALLTYPE get_DisplayValue(BSTR* name) override {
    *name = SysAllocString(controls[m_handedOut - 1].name.c_str());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Value(LONG* value) override {
    if (HRESULT planned = Enter(__func__)) return planned;
    *value = controls[m_handedOut - 1].value;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE RestoreDefaults() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_APOEnable(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_APOEnable(LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Scale(NUV_KTL_SCALE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_MinValue(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_MaxValue(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Value(LONG) override { return E_NOTIMPL; }

 private:
  const wchar_t* m_name;
  size_t m_handedOut = 0;
};
