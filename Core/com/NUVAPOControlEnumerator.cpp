#include "com/NUVAPOControlEnumerator.h"

#include "com/NUVAPOCOMControl.h"
#include "settings/TextConversion.h"

namespace {

const NUVKTLValueList* ControlsOfType(const NUVAPOOperatingMode& mode, uint32_t type) noexcept {
  switch (type) {
    case kNUVAPO_Cont_Public:
      return &mode.GetPublicControls();
    case kNUVAPO_Cont_Private:
      return &mode.GetPrivateControls();
    case kNUVAPO_Cont_Default:
      return &mode.GetAllControls();
    default:
      return nullptr;
  }
}

}  // namespace

HRESULT CNUVAPOControlEnumerator::Create(uint32_t type, CNUVOperatingMode& mode,
                                         CComPtr<CNUVAPOControlEnumerator>& out) noexcept {
  return CreateAndInit(out, type, mode);
}

HRESULT CNUVAPOControlEnumerator::Init(uint32_t type, CNUVOperatingMode& mode) noexcept {
  m_mode = &mode;
  m_controls = ControlsOfType(mode.Mode(), type);
  if (!m_controls) return E_INVALIDARG;
  m_cursor = m_controls->begin();
  return S_OK;
}

HRESULT CNUVAPOControlEnumerator::Next(INUVAPOControl** out) noexcept {
  if (!out) return E_POINTER;
  if (m_cursor == m_controls->end()) return S_FALSE;
  const HRESULT result = HandOutNew<CNUVAPOCOMControl>(out, *m_mode, m_cursor->second);
  if (SUCCEEDED(result)) ++m_cursor;
  return result;
}

HRESULT CNUVAPOControlEnumerator::GetControlFromName(BSTR name, INUVAPOControl** out) noexcept {
  if (!name || !out) return E_POINTER;
  *out = nullptr;
  return Guarded([&] {
    // A name that cannot be narrowed becomes the empty one, which no control has.
    const NUVKTLValue* control = m_controls->FindConst(WStringToString(name));
    return control ? HandOutNew<CNUVAPOCOMControl>(out, *m_mode, *control) : HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  });
}
