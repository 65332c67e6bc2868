// One operating mode of one endpoint, joined with the values that are stored for it. Two objects of the same mode
// are independent: each sees the other's writes once it hands out its next control enumerator.
#pragma once

#include <memory>

#include "com/NUVCOMEndpointInfo.h"
#include "config/NUVAPOGlobalSettings.h"
#include "config/NUVAPOOperatingMode.h"
#include "config/NUVAPOPublicSettings.h"

class CNUVOperatingMode final : public ComObject<PlainCount, INUVOperatingMode> {
 public:
  // Succeeds also when the stored settings are out of reach: the mode then has a name and controls, but no values.
  static HRESULT Create(CNUVCOMEndpointInfo& endpoint, std::shared_ptr<const NUVAPOOperatingMode> mode,
                        CComPtr<CNUVOperatingMode>& out) noexcept;

  CNUVOperatingMode() : ComObject("CNUVOperatingMode") {}

  const CNUVCOMEndpointInfo& Endpoint() const noexcept { return *m_endpoint; }
  const NUVAPOOperatingMode& Mode() const noexcept { return *m_mode; }

  // The request names a control and receives its value as a number: by name, the index of an option where the value
  // is one. False for a control that is not among the public values.
  bool GetValue(NUVKTLValue& request) const;
  bool GetValueByName(NUVKTLValue& request, const NUVKTLNameList& optionNames) const;

  // Store a text, a number, or by name whichever fits. The live value changes even when storing fails.
  bool SetStrValue(const NUVKTLValue& value);
  bool SetValue(const NUVKTLValue& value);
  bool SetValueByName(const NUVKTLValue& value, const NUVKTLNameList& optionNames);

  HRESULT STDMETHODCALLTYPE get_NUVAPOControlEnumerator(NUVAPOControlType type,
                                                        INUVAPOControlEnumerator** out) noexcept override;
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) noexcept override;
  HRESULT STDMETHODCALLTYPE RestoreDefaults() noexcept override;
  HRESULT STDMETHODCALLTYPE get_APOEnable(LONG* enabled) noexcept override;
  HRESULT STDMETHODCALLTYPE put_APOEnable(LONG value) noexcept override;

 private:
  HRESULT Init(CNUVCOMEndpointInfo& endpoint, std::shared_ptr<const NUVAPOOperatingMode> mode);
  void SetOpMode(std::shared_ptr<const NUVAPOOperatingMode> mode);
  bool Store(std::string_view name, boost::any value);

  std::shared_ptr<const NUVAPOOperatingMode> m_mode;  // Outlives a reload of the endpoint's configuration.
  NUVAPOPublicSettings m_publicSettings;
  NUVAPOGlobalSettings m_globalSettings;
  NUVKTLValueList m_publicValues;
  NUVKTLValueList m_globalValues;
  CComPtr<CNUVCOMEndpointInfo> m_endpoint;
};
