// One control of an operating mode. The catalogue describes it and the mode object holds its value. A control that a
// client creates directly has neither, and fails every read and write.
#pragma once

#include "com/NUVCOMOperatingMode.h"
#include "settings/NUVKTLControlInfo.h"
#include "settings/NUVKTLValue.h"

class CNUVAPOCOMControl final : public ComObject<PlainCount, INUVAPOControl2, INUVAPOControl> {
 public:
  static HRESULT Create(CNUVOperatingMode& mode, const NUVKTLValue& value, CComPtr<CNUVAPOCOMControl>& out) noexcept;
  HRESULT Init(CNUVOperatingMode& mode, const NUVKTLValue& value);

  CNUVAPOCOMControl() : ComObject("CNUVAPOCOMControl") {}

  HRESULT STDMETHODCALLTYPE get_DisplayValue(BSTR* name) noexcept override;
  HRESULT STDMETHODCALLTYPE get_Scale(NUV_KTL_SCALE* scale) noexcept override;
  HRESULT STDMETHODCALLTYPE get_MinValue(LONG* value) noexcept override;
  HRESULT STDMETHODCALLTYPE get_MaxValue(LONG* value) noexcept override;
  HRESULT STDMETHODCALLTYPE get_Value(LONG* value) noexcept override;
  // Takes any number, whatever the limits say.
  HRESULT STDMETHODCALLTYPE put_Value(LONG value) noexcept override;
  // The configuration's text, not the stored one.
  HRESULT STDMETHODCALLTYPE get_StrValue(BSTR* text) noexcept override;
  // An empty text stores the configuration's.
  HRESULT STDMETHODCALLTYPE put_StrValue(BSTR text) noexcept override;

 private:
  static const NUVKTLControlInfo kUndescribed;

  NUVKTLValue m_value;                              // As the configuration has it.
  const NUVKTLControlInfo* m_info = &kUndescribed;  // In the catalogue, which the mode's system object keeps.
  CComPtr<CNUVOperatingMode> m_OpMode;
};
