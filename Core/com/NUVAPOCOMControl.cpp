#include "com/NUVAPOCOMControl.h"

#include <cstring>

#include "platform/Text.h"
#include "settings/DebugLog.h"
#include "settings/TextConversion.h"

namespace {

// Copies bytes, because an enumeration of the interfaces may have to carry a number outside its range.
template <typename Out>
HRESULT HandOutNumber(int32_t number, Out* out) noexcept {
  static_assert(sizeof(Out) == sizeof(number));
  if (!out) return E_POINTER;
  std::memcpy(out, &number, sizeof(number));
  return S_OK;
}

}  // namespace

const NUVKTLControlInfo CNUVAPOCOMControl::kUndescribed;

HRESULT CNUVAPOCOMControl::Create(CNUVOperatingMode& mode, const NUVKTLValue& value,
                                  CComPtr<CNUVAPOCOMControl>& out) noexcept {
  return CreateAndInit(out, mode, value);
}

HRESULT CNUVAPOCOMControl::Init(CNUVOperatingMode& mode, const NUVKTLValue& value) {
  m_OpMode = &mode;
  m_value = value;
  if (const NUVKTLControlInfo* info = mode.Endpoint().System().Catalogue().FindControl(m_value)) m_info = info;
  return S_OK;  // A control that the catalogue lacks keeps the default description.
}

HRESULT CNUVAPOCOMControl::get_DisplayValue(BSTR* name) noexcept { return StringToBSTR(m_info->name, name); }

HRESULT CNUVAPOCOMControl::get_Scale(NUV_KTL_SCALE* scale) noexcept { return HandOutNumber(m_info->scale, scale); }

HRESULT CNUVAPOCOMControl::get_MinValue(LONG* value) noexcept { return HandOutNumber(m_info->minValue, value); }

HRESULT CNUVAPOCOMControl::get_MaxValue(LONG* value) noexcept { return HandOutNumber(m_info->maxValue, value); }

HRESULT CNUVAPOCOMControl::get_Value(LONG* value) noexcept {
  if (!value) return E_POINTER;
  if (!m_OpMode) return E_FAIL;
  return Guarded([&] {
    NUVKTLValue request = m_value;
    const NUVKTLNameList& options = m_info->optionNames;
    if (options.empty() ? m_OpMode->GetValue(request) : m_OpMode->GetValueByName(request, options)) {
      return HandOutNumber(request.GetInt(), value);
    }
    DebugPrintW("CNUVAPOCOMControl::get_Value", L" Error, %S : m_OpMode->GetValue() failed!\n", m_value.name.c_str());
    return E_FAIL;
  });
}

HRESULT CNUVAPOCOMControl::put_Value(LONG value) noexcept {
  if (!m_OpMode) return E_FAIL;
  return Guarded([&] {
    const NUVKTLNameList& options = m_info->optionNames;
    const auto index = static_cast<size_t>(value);
    const bool stored = index < options.size() ? m_OpMode->SetValueByName({m_value.name, options[index]}, options)
                                               : m_OpMode->SetValue({m_value.name, value});
    return stored ? S_OK : E_FAIL;
  });
}

HRESULT CNUVAPOCOMControl::get_StrValue(BSTR* text) noexcept {
  if (!text) return E_POINTER;
  *text = nullptr;  // Forming the text may run out of memory too.
  return Guarded([&] { return WStringToBSTR(m_value.GetWString(), text); });
}

HRESULT CNUVAPOCOMControl::put_StrValue(BSTR text) noexcept {
  if (!m_OpMode) return E_FAIL;
  return Guarded([&] {
    const std::wstring_view wide = TextOf(text);
    if (!wide.empty() && WStringToString(wide).empty()) return E_INVALIDARG;
    NUVKTLValue changed = m_value;
    changed.SetWString(wide);
    return m_OpMode->SetStrValue(changed) ? S_OK : E_FAIL;
  });
}
