#include "intel/ZELAPOIntelDSP.h"

#include <mmdeviceapi.h>

#include <utility>

#include "config/NUVAPOEndpointInfo.h"
#include "intel/controls/IntelLog.h"
#include "platform/CComBSTR.h"
#include "settings/SystemLookup.h"

namespace {

constexpr wchar_t kChangeEventName[] = L"Global\\DSPZELControlChangeEvent";
constexpr std::wstring_view kBroadwellModuleName = L"OpalSn01";
constexpr char kConstructLabel[] = "CZELAPOIntelDSP::FinalConstruct";

}  // namespace

HRESULT CZELAPOIntelDSP::CreateIntelDriverClient(INUVEndpointInfo& owner, const NUVAPOEndpointInfo& record,
                                                 CComPtr<CZELAPOIntelDSP>& out) noexcept {
  constexpr char kLabel[] = "CZELAPOIntelDSP::CreateIntelDriverClient";
  HRESULT result = CreateComObject(out);
  if (SUCCEEDED(result)) result = Guarded([&] { return out->InitForEndpoint(owner, record.deviceId); });
  if (FAILED(result)) {
    out.Reset();
    DebugPrintA(IntelSite(kLabel), "Error, failed to access Intel driver/module. \n");
  }
  DebugPrintA(IntelSite(kLabel), "status=0x%x, %s\n", result, SUCCEEDED(result) ? "OK" : "FAILED");
  return result;
}

// A Skylake DSP gets two attempts, and the second decides.
HRESULT CZELAPOIntelDSP::InitForEndpoint(INUVEndpointInfo& owner, std::wstring deviceId) {
  put_dspDeviceId(deviceId.data());
  m_owner = &owner;
  return m_dspKind == IntelDspKind::kBroadwell ? S_OK : InitSkylakeDsp(std::move(deviceId));
}

HRESULT CZELAPOIntelDSP::FinalConstruct() noexcept {
  return Guarded([&] {
    DebugPrintA(IntelSite(kConstructLabel), "APO VERSION: %s\n", kApoVersion);
    OpenChangeEvent();

    const HRESULT result = InitBroadwellDsp();
    if (SUCCEEDED(result)) return result;
    DebugPrintW(IntelSite(kConstructLabel), L"Warning: Failed to open Broadwell driver, status=0x%x\n", result);
    DebugPrintW(IntelSite(kConstructLabel), L"Trying to open Skylate driver using default endpoint, status=0x%x\n",
                result);
    return InitDefaultSkylakeDsp();
  });
}

void CZELAPOIntelDSP::OpenChangeEvent() noexcept {
  m_changeEvent.reset(OpenEventW(EVENT_ALL_ACCESS, FALSE, kChangeEventName));
  if (m_changeEvent) return;
  const DWORD error = GetLastError();
  DebugPrintA(IntelSite(kConstructLabel), "OpenEvent() failed DWORD: %d, HRESULT: 0x%x\n", error,
              HRESULT_FROM_WIN32(error));
}

// S_FALSE for a Broadwell DSP that runs somebody else's module.
HRESULT CZELAPOIntelDSP::InitBroadwellDsp() {
  SharedDrivers drivers;
  HRESULT result = drivers.OpenBroadwell();
  if (FAILED(result)) return result;

  m_dspKind = IntelDspKind::kBroadwell;
  CComBSTR name;
  CComBSTR version;
  result = GetModuleInfo(name.Put(), version.Put());
  if (SUCCEEDED(result) && name.Text() != kBroadwellModuleName) result = S_FALSE;
  if (result != S_OK) m_dspKind = IntelDspKind::kNone;
  return result;
}

HRESULT CZELAPOIntelDSP::InitDefaultSkylakeDsp() {
  CComPtr<IMMDeviceEnumerator> enumerator;
  HRESULT result = CreateDeviceEnumerator(enumerator);
  if (FAILED(result)) return result;

  CComPtr<IMMDevice> device;
  result = enumerator->GetDefaultAudioEndpoint(eRender, eMultimedia, device.Put());
  if (!device) return S_FALSE;

  wchar_t* text = nullptr;
  if (FAILED(device->GetId(&text)) || !text) return result;
  const UniqueTaskMemory<wchar_t> deviceId(text);

  result = InitSkylakeDsp(deviceId.get());
  return FAILED(result) ? S_FALSE : result;
}

HRESULT CZELAPOIntelDSP::InitSkylakeDsp(std::wstring deviceId) {
  constexpr char kLabel[] = "CZELAPOIntelDSP::InitSkylakeDsp";
  const HRESULT result = SharedDrivers().OpenSkylake(deviceId, m_changeEvent.get());
  m_deviceId = std::move(deviceId);
  if (FAILED(result)) {
    DebugPrintW(IntelSite(kLabel), L"WARNING: Failed to open access to Skylake DSP, endpoint: %s, hr=0x%x\n",
                m_deviceId.c_str(), result);
    m_dspKind = IntelDspKind::kNone;
    return E_FAIL;
  }
  DebugPrintW(IntelSite(kLabel), L"OK: Opened access to Skylake DSP, endpoint: %s, hr=0x%x\n", m_deviceId.c_str(),
              result);
  m_dspKind = IntelDspKind::kSkylake;
  return result;
}

HRESULT CZELAPOIntelDSP::put_dspDeviceId(LPWSTR deviceId) noexcept {
  if (!deviceId) return E_POINTER;
  if (m_dspKind == IntelDspKind::kBroadwell) return S_OK;
  return Guarded([&] { return InitSkylakeDsp(deviceId); });
}

ZELAPOIntelDriverInterface_SKL& CZELAPOIntelDSP::Skylake(SharedDrivers& drivers) const {
  return drivers.Skylake(m_deviceId, m_changeEvent.get());
}

void CZELAPOIntelDSP::SetZELDSPControlChangeEvent() const noexcept {
  if (!m_changeEvent) return;
  DebugPrintA(IntelSite("CZELAPOIntelDSP::SetZELDSPControlChangeEvent"), "setting DSP change event\n");
  SetEvent(m_changeEvent.get());
}
