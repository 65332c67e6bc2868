#include <exception>

#include "intel/ZELAPOIntelDSP.h"
#include "intel/broadwell/BrwFilters.h"
#include "intel/broadwell/BrwProperties.h"
#include "intel/controls/IntelLog.h"
#include "intel/skylake/ModuleStatus.h"
#include "intel/skylake/Properties.h"
#include "intel/skylake/ReadBack.h"
#include "intel/skylake/StatusLine.h"
#include "platform/CComBSTR.h"
#include "settings/TextConversion.h"

using ZELAPOIntelDSP_SKL::PrintToHost;

HRESULT CZELAPOIntelDSP::get_ApoVersion(BSTR* version) noexcept { return StringToBSTR(kApoVersion, version); }

HRESULT CZELAPOIntelDSP::GetAPIVersion(unsigned char* version, unsigned char* features) noexcept {
  if (!version || !features) return E_POINTER;
  return Guarded([&] {
    SharedDrivers drivers;
    bool answered = false;
    HRESULT status = S_OK;
    if (m_dspKind == IntelDspKind::kBroadwell) {
      int32_t verdict = 0;
      answered = drivers.Broadwell().GetAPIVersion(verdict, *version, *features);
      status = verdict;
    } else if (m_dspKind == IntelDspKind::kSkylake) {
      answered = Skylake(drivers).GetAPIVersion(status, *version, *features);
    }
    const HRESULT result = answered ? S_OK : E_FAIL;
    DebugPrintA(IntelSite("CZELAPOIntelDSP::GetAPIVersion"), "APO VERSION: %s, hr=0x%x, status=0x%x\n", kApoVersion,
                result, status);
    return status == S_OK ? result : E_FAIL;
  });
}

HRESULT CZELAPOIntelDSP::GetModuleInfo(BSTR* name, BSTR* version) noexcept {
  if (!name || !version) return E_POINTER;
  return Guarded([&] {
    std::string moduleName;
    std::string moduleVersion;
    const HRESULT result = ReadModuleInfo(moduleName, moduleVersion);
    if (FAILED(result)) return E_FAIL;

    CComBSTR nameText;
    CComBSTR versionText;
    if (FAILED(StringToBSTR(moduleName, nameText.Put())) || FAILED(StringToBSTR(moduleVersion, versionText.Put()))) {
      return E_OUTOFMEMORY;
    }
    *name = nameText.Detach();
    *version = versionText.Detach();
    DebugPrintA(IntelSite("CZELAPOIntelDSP::GetModuleInfo"), "APO VERSION: %s\n", kApoVersion);
    return result;
  });
}

HRESULT CZELAPOIntelDSP::ReadModuleInfo(std::string& name, std::string& version) const {
  if (m_dspKind == IntelDspKind::kNone) return E_FAIL;
  SharedDrivers drivers;
  if (m_dspKind == IntelDspKind::kBroadwell) {
    int32_t status = 0;
    return drivers.Broadwell().GetModuleInfo(status, name, version) && status == 0 ? S_OK : E_FAIL;
  }

  HRESULT status = E_FAIL;
  Skylake(drivers).GetModuleInfo(status, name, version);
  PrintToHost("Intel audio codec module info:\n");
  PrintToHost("    PP Module Name: " + name + "\n");
  PrintToHost("    PP Module Version: " + version + "\n");
  uint8_t enabled = 0;
  const HRESULT result = PrintModuleStatus(enabled);
  return status == S_OK ? result : E_FAIL;
}

HRESULT CZELAPOIntelDSP::PrintModuleStatus(uint8_t& enabled) const {
  SharedDrivers drivers;
  ZELAPOIntelDriverInterface_SKL& driver = Skylake(drivers);
  uint8_t instantiated = 0;
  HRESULT result = driver.IsModuleInstantiated(instantiated);
  PrintToHost("    PP Module Status: ");
  if (FAILED(result) || !instantiated) {
    PrintToHost("Not instantiated\n\n");
    return result;
  }

  driver.GetStatus(result, enabled, false);
  PrintToHost(enabled ? "Enabled\n\n" : "Disabled\n\n");
  if (FAILED(result) || !enabled) return result;
  return ZELAPOIntelDSP_SKL::GetAT3DParameters(driver, drivers.ReadBackImage());
}

HRESULT CZELAPOIntelDSP::put_APOEnable(LONG enable, LONG setDefault) noexcept {
  if (m_dspKind == IntelDspKind::kNone) return E_FAIL;
  return Guarded([&] {
    SharedDrivers drivers;
    return m_dspKind == IntelDspKind::kBroadwell
               ? ZELAPOIntelDSP_BRW::SetProcessEnable(drivers.Broadwell(), enable != 0, setDefault != 0)
               : ZELAPOIntelDSP_SKL::SetProcessEnable(Skylake(drivers), enable, setDefault != 0);
  });
}

HRESULT CZELAPOIntelDSP::get_Property(BSTR name, LONG setDefault, VARIANT* value) noexcept {
  if (!value) return E_POINTER;
  if (m_dspKind == IntelDspKind::kNone) return E_FAIL;
  return Guarded([&] {
    return m_dspKind == IntelDspKind::kBroadwell ? get_Property_BRW(name, setDefault != 0, *value)
                                                 : get_Property_SKL(name, setDefault != 0, *value);
  });
}

HRESULT CZELAPOIntelDSP::get_Property_BRW(const wchar_t* name, bool setDefault, VARIANT& value) const {
  SharedDrivers drivers;
  return ZELAPOIntelDSP_BRW::GetProperty(drivers.Broadwell(), name, setDefault, value);
}

HRESULT CZELAPOIntelDSP::get_Property_SKL(const wchar_t* name, bool setDefault, VARIANT& value) const {
  if (TextOf(name) != L"AT3D-Process Enable") return E_NOTIMPL;
  SharedDrivers drivers;
  bool enabled = false;
  const HRESULT result = ZELAPOIntelDSP_SKL::GetProcessEnable(Skylake(drivers), enabled, setDefault);
  if (FAILED(result)) return result;
  value.vt = VT_I4;
  value.lVal = enabled;
  return result;
}

HRESULT CZELAPOIntelDSP::put_Property(BSTR name, LONG setDefault, VARIANT value) noexcept {
  if (name) SetZELDSPControlChangeEvent();
  if (m_dspKind == IntelDspKind::kNone) return E_FAIL;
  return Guarded([&] {
    try {
      return m_dspKind == IntelDspKind::kBroadwell ? put_Property_BRW(name, setDefault != 0, value)
                                                   : put_Property_SKL(name, setDefault != 0, value);
    } catch (const std::exception&) {
      return E_ABORT;
    }
  });
}

HRESULT CZELAPOIntelDSP::put_Property_BRW(const wchar_t* name, bool setDefault, const VARIANT& value) {
  SharedDrivers drivers;
  return ZELAPOIntelDSP_BRW::PutProperty(drivers.Broadwell(), *this, name, setDefault, value);
}

HRESULT CZELAPOIntelDSP::put_Property_SKL(const wchar_t* name, bool setDefault, const VARIANT& value) {
  SharedDrivers drivers;
  return ZELAPOIntelDSP_SKL::WriteProperty(Skylake(drivers), *this, name, setDefault, value);
}

HRESULT CZELAPOIntelDSP::SetPEQ(ZELChannel channel, SAFEARRAY* gainsInDb, SAFEARRAY* q, SAFEARRAY* frequencies,
                                LONG setDefault) noexcept {
  const auto channelNumber = static_cast<uint32_t>(channel);
  return Guarded([&] {
    // Before the lock: many bands that ring for long take seconds to scale.
    ZELAPOIntelDSP_BRW::ClientPeq peq;
    const HRESULT result = ZELAPOIntelDSP_BRW::DesignClientPeq(channelNumber, gainsInDb, q, frequencies, peq);
    if (FAILED(result)) return result;

    SharedDrivers drivers;
    const auto* driver = m_dspKind == IntelDspKind::kBroadwell ? &drivers.Broadwell() : nullptr;
    return ZELAPOIntelDSP_BRW::SendClientPeq(driver, peq, setDefault != 0);
  });
}
