// The COM object that lists the headphone-EQ profiles of a configuration. Clients create it directly.
#pragma once

#include <qmcnt32.h>

#include "hpeq/ZELConfigMgr.h"
#include "platform/CComBSTR.h"
#include "platform/ComObject.h"

class CCoHpeq final : public ComObject<PlainCount, IHpeqInfo> {
 public:
  CCoHpeq() : ComObject("CCoHpeq") {}
  HRESULT FinalConstruct() noexcept { return SetConfigName(kDefaultConfigName); }

  // E_FAIL past the last profile. The record is written only on success.
  HRESULT STDMETHODCALLTYPE get_HPEQInfo(unsigned int index, HpeqType* rec) noexcept override;
  HRESULT STDMETHODCALLTYPE put_SampleRate(ZELAPOSampleRate rate) noexcept override;
  HRESULT STDMETHODCALLTYPE put_MorvaName(BSTR name) noexcept override;

 private:
  static constexpr wchar_t kDefaultConfigName[] = L"SPHRv1";

  HRESULT SetConfigName(const wchar_t* name) noexcept;

  int32_t m_sampleRate = SAMPLE_RATE_48000;
  CComBSTR m_configName;
  ZELConfigMgr m_manager;
};
