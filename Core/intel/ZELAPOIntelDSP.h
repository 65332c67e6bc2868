// The COM object through which a client drives the post-processing module in an Intel DSP. It finds out at its
// creation which DSP the machine has, and leaves the blocks and requests to the folder of that platform.
//
// ZELAPOIntelDSP.cpp has the creation, IntelQueries.cpp versions and single properties, IntelPush.cpp whole modes.
#pragma once

#include <qmcnt32.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "intel/SharedDrivers.h"
#include "intel/controls/ControlValueMap.h"
#include "intel/controls/IntelControlList.h"
#include "platform/CComPtr.h"
#include "platform/ComObject.h"
#include "platform/Handles.h"

struct NUVAPOEndpointInfo;

enum class IntelDspKind : int32_t { kBroadwell = 0, kSkylake = 1, kNone = 2 };

class CZELAPOIntelDSP final
    : public ComObject<PlainCount, IZELAPOIntelDSP4, IZELAPOIntelDSP3, IZELAPOIntelDSP2, IZELAPOIntelDSP>,
      private IntelControlList {
 public:
  // The object for an endpoint, which it keeps alive. E_FAIL when the endpoint has no DSP.
  static HRESULT CreateIntelDriverClient(INUVEndpointInfo& owner, const NUVAPOEndpointInfo& record,
                                         CComPtr<CZELAPOIntelDSP>& out) noexcept;

  CZELAPOIntelDSP() noexcept : ComObject("CZELAPOIntelDSP") {}
  // Tries Broadwell, then Skylake behind the default endpoint. S_FALSE leaves an object without a DSP.
  HRESULT FinalConstruct() noexcept;

  // IZELAPOIntelDSP
  HRESULT STDMETHODCALLTYPE GetAPIVersion(unsigned char* version, unsigned char* features) noexcept override;
  HRESULT STDMETHODCALLTYPE GetModuleInfo(BSTR* name, BSTR* version) noexcept override;
  HRESULT STDMETHODCALLTYPE ProcessConfigFile(BSTR fileName, BSTR* errorText, LONG setDefault) noexcept override;
  HRESULT STDMETHODCALLTYPE WriteControls(INUVOperatingMode* mode, BSTR techName, LONG setDefault) noexcept override;

  // IZELAPOIntelDSP2
  HRESULT STDMETHODCALLTYPE put_APOEnable(LONG enable, LONG setDefault) noexcept override;
  HRESULT STDMETHODCALLTYPE get_Property(BSTR name, LONG setDefault, VARIANT* value) noexcept override;
  HRESULT STDMETHODCALLTYPE put_Property(BSTR name, LONG setDefault, VARIANT value) noexcept override;
  HRESULT STDMETHODCALLTYPE SetPEQ(ZELChannel channel, SAFEARRAY* gainsInDb, SAFEARRAY* q, SAFEARRAY* frequencies,
                                   LONG setDefault) noexcept override;

  // IZELAPOIntelDSP3
  HRESULT STDMETHODCALLTYPE put_dspDeviceId(LPWSTR deviceId) noexcept override;

  // IZELAPOIntelDSP4
  HRESULT STDMETHODCALLTYPE get_ApoVersion(BSTR* version) noexcept override;

 private:
  static constexpr char kApoVersion[] = "3.5.10.0";

  HRESULT InitForEndpoint(INUVEndpointInfo& owner, std::wstring deviceId);
  void OpenChangeEvent() noexcept;
  HRESULT InitBroadwellDsp();
  HRESULT InitDefaultSkylakeDsp();
  HRESULT InitSkylakeDsp(std::wstring deviceId);
  ZELAPOIntelDriverInterface_SKL& Skylake(SharedDrivers& drivers) const;
  void SetZELDSPControlChangeEvent() const noexcept;

  HRESULT ReadModuleInfo(std::string& name, std::string& version) const;
  HRESULT PrintModuleStatus(uint8_t& enabled) const;
  HRESULT get_Property_BRW(const wchar_t* name, bool setDefault, VARIANT& value) const;
  HRESULT get_Property_SKL(const wchar_t* name, bool setDefault, VARIANT& value) const;
  HRESULT put_Property_BRW(const wchar_t* name, bool setDefault, const VARIANT& value);
  HRESULT put_Property_SKL(const wchar_t* name, bool setDefault, const VARIANT& value);

  HRESULT SetControlParams(const ControlValueMap& map, bool setDefault) const;
  HRESULT PushMode(INUVOperatingMode& mode, std::wstring_view techName, bool setDefault);

  IntelDspKind m_dspKind = IntelDspKind::kNone;
  CComPtr<INUVEndpointInfo> m_owner;  // Empty when a client created the object itself.
  UniqueHandle m_changeEvent;         // Empty when the processing side has not created it.
  std::wstring m_deviceId;            // The endpoint of the Skylake DSP.
};
