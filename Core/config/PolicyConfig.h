// Windows' undocumented policy-configuration class, the only way to choose the default audio endpoint.
#pragma once

#include <windows.h>

#include <mmdeviceapi.h>

inline constexpr CLSID kPolicyConfigClass = {
    0x294935CE, 0xF637, 0x4E7C, {0xA4, 0x1B, 0xAB, 0x25, 0x54, 0x60, 0xB8, 0x62}};
inline constexpr IID kPolicyConfigInterface = {
    0x568B9108, 0x44BF, 0x40B4, {0x90, 0x06, 0x86, 0xAF, 0xE5, 0xB5, 0xA6, 0x20}};

// Only the position of SetDefaultEndpoint counts: three IUnknown methods and nine placeholders put
// it at index 12 of the vtable. Removing or adding a slot would call another method. The
// placeholders lack real signatures and must not be called.
struct IPolicyConfig : IUnknown {
  virtual void Slot3() = 0;
  virtual void Slot4() = 0;
  virtual void Slot5() = 0;
  virtual void Slot6() = 0;
  virtual void Slot7() = 0;
  virtual void Slot8() = 0;
  virtual void Slot9() = 0;
  virtual void Slot10() = 0;
  virtual void Slot11() = 0;
  virtual HRESULT STDMETHODCALLTYPE SetDefaultEndpoint(LPCWSTR deviceId, ERole role) = 0;
};
