#include "com/NUVEndpointEnumerator.h"

#include "com/NUVCOMEndpointInfo.h"
#include "config/NUVAPOConfigurationFile.h"
#include "config/NUVAPOEndpointTools.h"
#include "platform/Text.h"
#include "settings/DebugLog.h"
#include "settings/SystemLookup.h"

namespace {

bool CantLoadConfigFile(const NUVAPOEndpointInfo& endpoint) {
  constexpr const char* kLabel = "`anonymous-namespace'::CantLoadConfigFile";
  if (endpoint.configPath.empty()) {
    DebugPrintW(kLabel, L"No config file specified.\n");
    return true;
  }
  const ConfigStatus status =
      NUVAPOConfigurationFile().Load(endpoint.configPath, kNUVAPO_EPCfg_None, ApoLocation::kPreBlue);
  DebugPrintW(kLabel, L"Load code: %d\n", static_cast<int>(status));
  return status != ConfigStatus::kLoaded;
}

}  // namespace

HRESULT CNUVEndpointEnumerator::CreateEnumerator(CNUVAPOSystem& system, CComPtr<CNUVEndpointEnumerator>& out) noexcept {
  const HRESULT result = CreateComObject(out, system);
  DebugPrintW("CNUVEndpointEnumerator::CreateEnumerator",
              L"CNUVEndpointEnumerator::CreateEnumerator status 0x%x, e: 0x%p\n", result, out.Get());
  return result;
}

HRESULT CNUVEndpointEnumerator::FinalConstruct() {
  constexpr const char* kLabel = "CNUVEndpointEnumerator::FinalConstruct";
  NUVAPOEndpointTools tools;
  tools.EnumerateEndpoints(m_endpoints);
  DebugPrintW(kLabel, L"CNUVEndpointEnumerator found %d endpoints\n", m_endpoints.size());
  std::erase_if(m_endpoints, CantLoadConfigFile);
  DebugPrintW(kLabel, L"CNUVEndpointEnumerator: %d endpoints remaining after checking config file.",
              m_endpoints.size());
  return S_OK;
}

HRESULT CNUVEndpointEnumerator::Next(INUVEndpointInfo** out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (m_cursor == m_endpoints.size()) return S_FALSE;
  return Guarded([&] { return HandOut(m_endpoints[m_cursor++], out); });
}

HRESULT CNUVEndpointEnumerator::Reset() noexcept {
  m_cursor = 0;
  return S_OK;
}

HRESULT CNUVEndpointEnumerator::GetEndpointFromDevice(BSTR deviceId, INUVEndpointInfo** out) noexcept {
  if (!deviceId || !out) return E_POINTER;
  *out = nullptr;
  return Guarded([&] {
    for (const NUVAPOEndpointInfo& record : m_endpoints) {
      // Empty for a device that cannot say its id now, which is no id that a client can name.
      const std::wstring id = GetDeviceId(record.device.Get());
      if (!id.empty() && EqualsNoCase(id, deviceId)) return HandOut(record, out);
    }
    return E_INVALIDARG;
  });
}

HRESULT CNUVEndpointEnumerator::HandOut(const NUVAPOEndpointInfo& record, INUVEndpointInfo** out) const {
  CComPtr<CNUVCOMEndpointInfo> endpoint;
  const HRESULT result = CNUVCOMEndpointInfo::Create(*m_system, endpoint);
  if (FAILED(result)) return result;
  if (endpoint->SetInfo(record, kNUVAPO_EPCfg_None) != ConfigStatus::kLoaded) return E_FAIL;
  return endpoint.QueryInterface(out);
}
