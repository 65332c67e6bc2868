// One audio endpoint: its record, its configuration and its current mode, and the maker of every object that belongs
// to it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "com/NUVAPOSystem.h"
#include "config/NUVAPOConfigurationFile.h"
#include "config/NUVAPOEndpointInfo.h"
#include "config/NUVAPOModeSelector.h"
#include "platform/CRegKey.h"

class CNUVCOMEndpointInfo final : public ComObject<PlainCount, INUVEndpointInfo5, INUVEndpointInfo4, INUVEndpointInfo3,
                                                   INUVEndpointInfo2, INUVEndpointInfo> {
 public:
  static HRESULT Create(CNUVAPOSystem& system, CComPtr<CNUVCOMEndpointInfo>& out) noexcept {
    return CreateComObject(out, system);
  }

  explicit CNUVCOMEndpointInfo(CNUVAPOSystem& system) : ComObject("CNUVCOMEndpointInfo"), m_system(&system) {}

  // Binds the object to an endpoint and loads the modes that the filter, an NUVAPOEndpointConfig, selects.
  ConfigStatus SetInfo(const NUVAPOEndpointInfo& record, int32_t selectorFilter);
  HRESULT SetOpModeByName(BSTR name);

  const CNUVAPOSystem& System() const noexcept { return *m_system; }
  const NUVAPOEndpointInfo& Record() const noexcept { return m_record; }
  // SetConfig loads it anew, so a child keeps its own copy of what it needs.
  const NUVAPOConfigurationFile& Configuration() const noexcept { return m_configuration; }

  HRESULT STDMETHODCALLTYPE get_FriendlyName(BSTR* name) noexcept override;
  HRESULT STDMETHODCALLTYPE get_ConfigFile(BSTR* path) noexcept override;
  HRESULT STDMETHODCALLTYPE get_RegistryPath(BSTR* path) noexcept override;
  HRESULT STDMETHODCALLTYPE GetOpModeEnumerator(INUVAPOOpModeEnumerator** out) noexcept override;
  HRESULT STDMETHODCALLTYPE SetDefault() noexcept override;
  HRESULT STDMETHODCALLTYPE put_OpMode(INUVOperatingMode* mode) noexcept override;
  HRESULT STDMETHODCALLTYPE get_OpMode(INUVOperatingMode** out) noexcept override;
  HRESULT STDMETHODCALLTYPE GetConfig(NUVAPOEndpointConfig* config) noexcept override;
  HRESULT STDMETHODCALLTYPE SetConfig(NUVAPOEndpointConfig config) noexcept override;
  HRESULT STDMETHODCALLTYPE GetQCDSPInterface(INUVAPOQCDSP** out) noexcept override;
  HRESULT STDMETHODCALLTYPE get_config_enum(INUVAPOConfigEnumerator** out) noexcept override;
  HRESULT STDMETHODCALLTYPE get_AnalysisData(IAnalysisData** out) noexcept override;
  HRESULT STDMETHODCALLTYPE get_EndpointProp(ZELAPOEndpointProperty property, ULONG* value) noexcept override;
  HRESULT STDMETHODCALLTYPE get_HeadsetConnected(LONG* connected) noexcept override;
  HRESULT STDMETHODCALLTYPE GetIntelInterface(IZELAPOIntelDSP** out) noexcept override;

 private:
  // Windows cannot tell whether headphones are in the jack, so each codec vendor has a detector that reads that
  // vendor's own registry values (HeadsetDetection.cpp). A detector returns true when it has answered.
  struct HeadsetDetection {
    bool (CNUVCOMEndpointInfo::*detector)(LONG& connected, HeadsetDetection& detection) const;
    bool vendorChecked = false;
    bool vendorMatches = false;
  };

  bool IsConexantConnected(LONG& connected, HeadsetDetection& detection) const;
  bool IsIDTConnected(LONG& connected, HeadsetDetection& detection) const;
  bool IsRealtekConnected(LONG& connected, HeadsetDetection& detection) const;
  // Makes the vendor test unless it has been made or the key is not open.
  static bool IsVendor(const CRegKey& properties, std::wstring_view vendor, HeadsetDetection& detection);
  static bool ContainsVendorID(const CRegKey& properties, std::wstring_view vendor);
  std::wstring GetRenderKeyPath() const;

  NUVAPOEndpointInfo m_record;
  NUVAPOModeSelector m_modeSelector;
  NUVAPOConfigurationFile m_configuration;
  std::array<HeadsetDetection, 3> m_detectors{{{&CNUVCOMEndpointInfo::IsConexantConnected},
                                               {&CNUVCOMEndpointInfo::IsIDTConnected},
                                               {&CNUVCOMEndpointInfo::IsRealtekConnected}}};
  CComPtr<CNUVAPOSystem> m_system;
};
