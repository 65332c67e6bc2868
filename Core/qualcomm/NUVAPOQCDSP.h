// The COM object through which a client pushes an operating mode's public controls into a Qualcomm audio DSP.
// One that a client creates directly has no endpoint and no driver, and its writes fail.
#pragma once

#include <mmdeviceapi.h>
#include <qmcnt32.h>

#include <optional>
#include <string_view>

#include "config/NUVAPOEndpointInfo.h"
#include "platform/ComObject.h"
#include "qualcomm/NUVAPOQCDriverInterface.h"
#include "qualcomm/QCBlocks.h"
#include "qualcomm/QCControlValues.h"

class CNUVAPOQCDSP final : public ComObject<PlainCount, INUVAPOQCDSP> {
 public:
  CNUVAPOQCDSP() noexcept : ComObject("CNUVAPOQCDSP") {}

  // E_NOTIMPL, and no object, on a machine without the driver.
  static HRESULT Create(INUVEndpointInfo* owner, const NUVAPOEndpointInfo& endpoint,
                        CComPtr<CNUVAPOQCDSP>& out) noexcept;
  HRESULT Init(INUVEndpointInfo* owner, const NUVAPOEndpointInfo& endpoint);

  HRESULT STDMETHODCALLTYPE WriteControls(INUVOperatingMode* mode) noexcept override;
  HRESULT STDMETHODCALLTYPE get_EndpointFormFactor(_NUVSonaveraDeviceType* type) noexcept override;
  HRESULT STDMETHODCALLTYPE put_EndpointFormFactor(_NUVSonaveraDeviceType type) noexcept override;

 private:
  void ReadFormFactor(IMMDevice& device) noexcept;

  bool HasControl(std::wstring_view name) const noexcept { return m_controls.Has(name); }
  void SetFeatureIf(bool condition, QCFeature feature) noexcept;

  HRESULT WriteAllControlsToQCDriver();
  HRESULT WriteWUXHDControlsToQCDriver();
  HRESULT WriteWRHPControlsToQCDriver();
  HRESULT WriteHPFControlsToQCDriver();
  HRESULT WritePEQControlsToQCDriver();
  HRESULT WriteHardLimiterControlsToQCDriver();
  template <typename Block>
  HRESULT WriteBlock(const Block& block);

  std::optional<NUVAPOQCDriverInterface> m_driver;
  QCControlValues m_controls;
  uint8_t m_features = 0;  // QCFeature bits, which the block writers collect for the enable block.
  _NUVSonaveraDeviceType m_formFactor = NUV_SONAVERA_RESERVED;  // The instance that every block is sent to.
  CComPtr<INUVEndpointInfo> m_owner;                            // Last, so that it is released first.
};
