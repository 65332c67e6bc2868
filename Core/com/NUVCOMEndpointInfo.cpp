#include "com/NUVCOMEndpointInfo.h"

#include "analysis/AnalysisData.h"
#include "com/NUVAPOConfigEnumerator.h"
#include "com/NUVAPOOpModeEnumerator.h"
#include "intel/ZELAPOIntelDSP.h"
#include "platform/CComBSTR.h"
#include "qualcomm/NUVAPOQCDSP.h"
#include "settings/DebugLog.h"
#include "settings/TextConversion.h"

namespace {

void CreateSettingsKey(const std::wstring& path) noexcept {
  constexpr REGSAM kAccess =
      KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY | KEY_WOW64_64KEY;
  DWORD disposition = 0;
  const LSTATUS status = CRegKey().Create(HKEY_LOCAL_MACHINE, path, kAccess, &disposition);
  DebugPrintW("CNUVCOMEndpointInfo::SetInfo", L"CNUVCOMEndpointInfo::SetInfo reg key creation: 0x%x, %d\n", status,
              disposition);
}

// "Not found" tells a client that the user's mode is gone, so it is the answer only when every mode has been seen.
HRESULT FindMode(INUVAPOOpModeEnumerator& modes, std::wstring_view wanted, INUVOperatingMode** out) noexcept {
  HRESULT miss = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  for (;;) {
    CComPtr<INUVOperatingMode> mode;
    if (const HRESULT next = modes.Next(mode.Put()); next != S_OK) return FAILED(next) ? next : miss;
    CComBSTR name;
    if (const HRESULT named = mode->get_Name(name.Put()); FAILED(named)) {
      miss = named;
    } else if (WStringEqualsBSTR(wanted, name.Get())) {
      *out = mode.Detach();
      return S_OK;
    }
  }
}

}  // namespace

ConfigStatus CNUVCOMEndpointInfo::SetInfo(const NUVAPOEndpointInfo& record, int32_t selectorFilter) {
  m_record = record;
  if (!m_record.settingsKeyPath.empty()) CreateSettingsKey(m_record.settingsKeyPath);
  if (m_record.configPath.empty()) return ConfigStatus::kNoDocument;
  const ConfigStatus status = m_configuration.Load(m_record.configPath, selectorFilter, ApoLocation::kPreBlue);
  if (status == ConfigStatus::kLoaded) m_modeSelector.Init(m_record, m_configuration.GetDefaultModeKey());
  return status;
}

HRESULT CNUVCOMEndpointInfo::SetOpModeByName(BSTR name) {
  constexpr const char* kLabel = "CNUVCOMEndpointInfo::SetOpModeByName";
  if (SysStringLen(name) == 0) {
    DebugPrintW(kLabel, L"Error: called with bad mode\n");
    return E_INVALIDARG;
  }
  DebugPrintA(kLabel, "OK: called with [%S] mode\n", name);
  for (const auto& mode : m_configuration.GetOperatingModes()) {
    const NUVAPOOperatingModeKey& key = mode->GetKey();
    if (WStringEqualsBSTR(key.ToKeyText(), name)) return m_modeSelector.SetCurrentMode(key) ? S_OK : E_FAIL;
  }
  return E_FAIL;
}

HRESULT CNUVCOMEndpointInfo::get_FriendlyName(BSTR* name) noexcept {
  return WStringToBSTR(m_record.friendlyName, name);
}

HRESULT CNUVCOMEndpointInfo::get_ConfigFile(BSTR* path) noexcept { return WStringToBSTR(m_record.configPath, path); }

HRESULT CNUVCOMEndpointInfo::get_RegistryPath(BSTR* path) noexcept {
  return WStringToBSTR(m_record.settingsKeyPath, path);
}

HRESULT CNUVCOMEndpointInfo::GetOpModeEnumerator(INUVAPOOpModeEnumerator** out) noexcept {
  if (!out) return E_POINTER;
  return HandOutNew<CNUVAPOOpModeEnumerator>(out, *this);
}

HRESULT CNUVCOMEndpointInfo::SetDefault() noexcept {
  return Guarded([&] { return m_modeSelector.SetCurrentMode(m_configuration.GetDefaultModeKey()) ? S_OK : E_FAIL; });
}

HRESULT CNUVCOMEndpointInfo::put_OpMode(INUVOperatingMode* mode) noexcept {
  if (!mode) {
    DebugPrintW("CNUVCOMEndpointInfo::put_OpMode", L"Error: called with NULL mode\n");
    return E_POINTER;
  }
  return Guarded([&] {
    CComBSTR name;
    const HRESULT result = mode->get_Name(name.Put());
    return FAILED(result) ? result : SetOpModeByName(name.Get());
  });
}

HRESULT CNUVCOMEndpointInfo::get_OpMode(INUVOperatingMode** out) noexcept {
  if (!out) return E_POINTER;
  return Guarded([&] {
    CComPtr<INUVAPOOpModeEnumerator> modes;
    const HRESULT result = GetOpModeEnumerator(modes.Put());
    if (FAILED(result)) return result;

    NUVAPOOperatingModeKey current;
    m_modeSelector.GetCurrentMode(current);  // With nothing stored it still gives the default mode.
    return FindMode(*modes, current.ToKeyText(), out);
  });
}

HRESULT CNUVCOMEndpointInfo::GetConfig(NUVAPOEndpointConfig* config) noexcept {
  if (!config) return E_POINTER;
  *config = static_cast<NUVAPOEndpointConfig>(m_configuration.GetSelectorFilter());
  return S_OK;
}

HRESULT CNUVCOMEndpointInfo::SetConfig(NUVAPOEndpointConfig config) noexcept {
  const auto filter = static_cast<int32_t>(config);
  if (filter < 0 || filter >= kNUVAPO_EPCfg_Count) return E_INVALIDARG;
  return Guarded([&] { return SetInfo(m_record, filter) == ConfigStatus::kLoaded ? S_OK : E_FAIL; });
}

HRESULT CNUVCOMEndpointInfo::GetQCDSPInterface(INUVAPOQCDSP** out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  return HandOutNew<CNUVAPOQCDSP>(out, this, m_record);
}

HRESULT CNUVCOMEndpointInfo::get_config_enum(INUVAPOConfigEnumerator** out) noexcept {
  if (!out) {
    DebugPrintW("CNUVCOMEndpointInfo::get_config_enum",
                L"CNUVCOMEndpointInfo::get_config_enum called with NULL pointer.");
    return E_POINTER;
  }
  return HandOutNew<CNUVAPOConfigEnumerator>(out, this);
}

HRESULT CNUVCOMEndpointInfo::get_AnalysisData(IAnalysisData** out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  return HandOutNew<CAnalysisData>(out, this, m_record);
}

HRESULT CNUVCOMEndpointInfo::get_EndpointProp(ZELAPOEndpointProperty property, ULONG* value) noexcept {
  if (!value) return E_POINTER;
  if (static_cast<uint32_t>(property) != kZELAPO_EPProp_Type) return E_INVALIDARG;
  *value = m_record.flow == NUVAPOEndpointInfo::kCapture ? 1 : 0;
  return S_OK;
}

HRESULT CNUVCOMEndpointInfo::GetIntelInterface(IZELAPOIntelDSP** out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  CComPtr<CZELAPOIntelDSP> dsp;
  const HRESULT result = CZELAPOIntelDSP::CreateIntelDriverClient(*this, m_record, dsp);
  return FAILED(result) ? result : dsp.QueryInterface(out);
}
