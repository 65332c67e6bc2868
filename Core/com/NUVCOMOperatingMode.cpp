#include "com/NUVCOMOperatingMode.h"

#include <algorithm>

#include "com/NUVAPOControlEnumerator.h"
#include "settings/DebugLog.h"
#include "settings/TextConversion.h"

namespace {

constexpr const char* kGetValueLabel = "CNUVOperatingMode::GetValue";
constexpr bool kClearFirst = true;

// The index of the last option of that name, or else the value as a number.
long OptionIndexOrNumber(const NUVKTLValue& value, const NUVKTLNameList& optionNames) {
  const auto found = std::find(optionNames.rbegin(), optionNames.rend(), value.GetString());
  return found == optionNames.rend() ? value.GetInt() : optionNames.rend() - found - 1;
}

}  // namespace

HRESULT CNUVOperatingMode::Create(CNUVCOMEndpointInfo& endpoint, std::shared_ptr<const NUVAPOOperatingMode> mode,
                                  CComPtr<CNUVOperatingMode>& out) noexcept {
  return Guarded([&] {
    CComPtr<CNUVOperatingMode> object;
    const HRESULT result = CreateComObject(object);
    if (SUCCEEDED(result)) object->Init(endpoint, std::move(mode));
    out = std::move(object);
    return result;
  });
}

HRESULT CNUVOperatingMode::Init(CNUVCOMEndpointInfo& endpoint, std::shared_ptr<const NUVAPOOperatingMode> mode) {
  DebugPrintW("CNUVOperatingMode::Init", L"CNUVOperatingMode::Init\n");
  m_endpoint = &endpoint;
  SetOpMode(std::move(mode));

  m_publicSettings.Init(endpoint.Record(), *m_mode);
  m_publicSettings.ReadControls(m_publicValues, kClearFirst);
  if (!m_globalSettings.Init(endpoint.Record())) return E_ACCESSDENIED;
  return m_globalSettings.ReadControls(m_globalValues, kClearFirst) ? S_OK : E_FAIL;
}

void CNUVOperatingMode::SetOpMode(std::shared_ptr<const NUVAPOOperatingMode> mode) {
  DebugPrintW("CNUVOperatingMode::SetOpMode", L"op mode: %s\n", mode->GetKey().ToKeyText().c_str());
  m_mode = std::move(mode);
}

bool CNUVOperatingMode::GetValue(NUVKTLValue& request) const {
  const NUVKTLValue* live = m_publicValues.FindConst(request.name);
  if (!live) return false;
  const long number = live->GetInt();
  DebugPrintW(kGetValueLabel, L" %s: %d\n", request.GetWName().c_str(), number);
  request.value = number;
  return true;
}

bool CNUVOperatingMode::GetValueByName(NUVKTLValue& request, const NUVKTLNameList& optionNames) const {
  const NUVKTLValue* live = m_publicValues.FindConst(request.name);
  if (!live) {
    DebugPrintW(kGetValueLabel, L"%s not found\n", request.GetWName().c_str());
    return false;
  }
  request.value = OptionIndexOrNumber(*live, optionNames);
  DebugPrintW(kGetValueLabel, L"%s returning %d\n", request.GetWName().c_str(), request.GetInt());
  return true;
}

bool CNUVOperatingMode::SetStrValue(const NUVKTLValue& value) { return Store(value.name, value.GetString()); }

bool CNUVOperatingMode::SetValue(const NUVKTLValue& value) { return Store(value.name, long{value.GetInt()}); }

bool CNUVOperatingMode::SetValueByName(const NUVKTLValue& value, const NUVKTLNameList& optionNames) {
  return optionNames.Contains(value.GetString()) ? SetStrValue(value) : SetValue(value);
}

bool CNUVOperatingMode::Store(std::string_view name, boost::any value) {
  NUVKTLValue* live = m_publicValues.Find(name);
  if (!live) return false;
  live->value = std::move(value);
  return m_publicSettings.WriteControl(*live);
}

HRESULT CNUVOperatingMode::get_NUVAPOControlEnumerator(NUVAPOControlType type,
                                                       INUVAPOControlEnumerator** out) noexcept {
  const auto kind = static_cast<uint32_t>(type);
  if (out) *out = nullptr;
  if (kind >= kNUVAPO_Cont_NumControls) return E_INVALIDARG;  // Also for a null out-pointer.
  if (!out) return E_POINTER;
  return Guarded([&] {
    // After a request for the defaults, every control of this object reads its default until the next request.
    if (kind == kNUVAPO_Cont_Default) {
      m_publicSettings.ReadControlsWithDefaults(m_publicValues, kClearFirst);
    } else {
      m_publicSettings.ReadControls(m_publicValues, kClearFirst);
    }
    return HandOutNew<CNUVAPOControlEnumerator>(out, kind, *this);
  });
}

HRESULT CNUVOperatingMode::get_Name(BSTR* name) noexcept {
  if (!name) return E_POINTER;
  *name = nullptr;  // Forming the text may run out of memory too.
  return Guarded([&] { return WStringToBSTR(m_mode->GetKey().ToKeyText(), name); });
}

HRESULT CNUVOperatingMode::RestoreDefaults() noexcept {
  return Guarded([&] {
    const bool stored = m_publicSettings.WriteControls(m_mode->GetAllControls());
    m_publicSettings.ReadControls(m_publicValues, kClearFirst);
    return stored ? S_OK : E_FAIL;
  });
}

HRESULT CNUVOperatingMode::get_APOEnable(LONG* enabled) noexcept {
  constexpr const char* kLabel = "CNUVOperatingMode::get_APOEnable";
  if (!enabled) return E_POINTER;
  return Guarded([&] {
    const NUVKTLValue* flag = m_globalValues.FindConst(kProcessEnableControl);
    if (!flag) {
      DebugPrintW(kLabel, L"CNUVOperatingMode::get_APOEnable can't find the control!\n");
      return E_FAIL;
    }
    *enabled = flag->GetInt() != 0;
    DebugPrintW(kLabel, L"CNUVOperatingMode::get_APOEnable returning %d\n", *enabled);
    return S_OK;
  });
}

HRESULT CNUVOperatingMode::put_APOEnable(LONG value) noexcept {
  return Guarded([&] {
    const bool stored = m_globalSettings.WriteControl({kProcessEnableControl, value});
    DebugPrintW("CNUVOperatingMode::put_APOEnable", L"put_APOEnable: %d, %d\n", value, stored);
    m_globalSettings.ReadControls(m_globalValues, kClearFirst);
    return stored ? S_OK : E_FAIL;
  });
}
