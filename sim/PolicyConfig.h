// Windows' undocumented policy-configuration class, as far as it chooses the default endpoint.
#pragma once

#include "sim/AudioStack.h"

namespace sim {

// The order of the methods is the binary interface. IUnknown fills slots 0 to 2 and the
// placeholders 3 to 11, which puts SetDefaultEndpoint in slot 12; adding or removing one would
// make callers reach the wrong method.
struct IPolicyConfig : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Slot3() { return E_NOTIMPL; }
  virtual HRESULT STDMETHODCALLTYPE Slot4() { return E_NOTIMPL; }
  virtual HRESULT STDMETHODCALLTYPE Slot5() { return E_NOTIMPL; }
  virtual HRESULT STDMETHODCALLTYPE Slot6() { return E_NOTIMPL; }
  virtual HRESULT STDMETHODCALLTYPE Slot7() { return E_NOTIMPL; }
  virtual HRESULT STDMETHODCALLTYPE Slot8() { return E_NOTIMPL; }
  virtual HRESULT STDMETHODCALLTYPE Slot9() { return E_NOTIMPL; }
  virtual HRESULT STDMETHODCALLTYPE Slot10() { return E_NOTIMPL; }
  virtual HRESULT STDMETHODCALLTYPE Slot11() { return E_NOTIMPL; }
  virtual HRESULT STDMETHODCALLTYPE SetDefaultEndpoint(const wchar_t* id, ERole role) = 0;
};

}  // namespace sim

// Gives the interface the id that QueryInterface compares through __uuidof. It has to stand at
// global scope, so the namespace is closed around it.
__CRT_UUID_DECL(sim::IPolicyConfig, 0x568B9108, 0x44BF, 0x40B4, 0x90, 0x06, 0x86, 0xAF, 0xE5, 0xB5, 0xA6, 0x20)

namespace sim {

// Fail() and Calls() also cover "CoCreateInstance".
class PolicyConfig : public Object<IPolicyConfig> {
 public:
  static constexpr CLSID kClass = {0x294935CE, 0xF637, 0x4E7C, {0xA4, 0x1B, 0xAB, 0x25, 0x54, 0x60, 0xB8, 0x62}};

  // Shared ownership keeps the audio stack alive for a client that still holds this object after
  // the machine is gone.
  explicit PolicyConfig(std::shared_ptr<AudioStack> audio) : m_audio(std::move(audio)) {}

  HRESULT STDMETHODCALLTYPE SetDefaultEndpoint(const wchar_t* id, ERole role) override {
    // A planned failure returns before the audio stack is asked, so the default endpoint stays as
    // it was.
    if (HRESULT planned = Enter(__func__)) return planned;
    return m_audio->SetDefault(id, role);
  }

 private:
  std::shared_ptr<AudioStack> m_audio;
};

}  // namespace sim
