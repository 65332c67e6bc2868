/*
 * Answers a client's profile queries by combining the stored configuration name and sample rate
 * with the index it passes. The setters change that state, and a look-up narrows the name, asks
 * the manager and copies the answer into a BSTR that goes out in the record.
 */
#include "hpeq/CoHpeq.h"

#include "settings/TextConversion.h"

HRESULT CCoHpeq::get_HPEQInfo(unsigned int index, HpeqType* rec) noexcept {
  if (!rec) return E_POINTER;
  return Guarded([&] {
    const std::string configName = WStringToString(m_configName.Text());
    // A name that does not narrow comes out empty, and the empty name matches every configuration.
    if (configName.empty() && !m_configName.Text().empty()) return E_FAIL;
    // The name must be that of a configuration, not of its .morva file.
    if (configName.find(".morva") != std::string::npos) return E_FAIL;

    const char* text = nullptr;
    const int32_t status =
        m_manager.GetHeadphoneNameByIndex(configName.c_str(), m_sampleRate, static_cast<int32_t>(index), &text);
    if (status != kProfileFound || TextOf(text).empty()) return E_FAIL;

    BSTR name = nullptr;
    const HRESULT result = StringToBSTR(text, &name);
    if (SUCCEEDED(result)) *rec = {name, index};
    return result;
  });
}

HRESULT CCoHpeq::put_SampleRate(ZELAPOSampleRate rate) noexcept {
  const auto hertz = static_cast<int32_t>(rate);
  if (hertz != SAMPLE_RATE_44100 && hertz != SAMPLE_RATE_48000) return E_INVALIDARG;
  m_sampleRate = hertz;
  return S_OK;
}

HRESULT CCoHpeq::put_MorvaName(BSTR name) noexcept {
  // SysStringLen gives zero for null too, so neither a null nor an empty name replaces the current
  // one.
  return SysStringLen(name) == 0 ? E_INVALIDARG : SetConfigName(name);
}

HRESULT CCoHpeq::SetConfigName(const wchar_t* name) noexcept {
  // When the allocation fails the former name is already gone.
  m_configName = CComBSTR(name);
  return m_configName.Get() ? S_OK : E_OUTOFMEMORY;
}
