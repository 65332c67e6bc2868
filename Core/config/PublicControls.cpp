/*
 * Walks the enumerator of a mode's public controls and hands each name and value to the visitor.
 */
#include "config/PublicControls.h"

#include "platform/CComBSTR.h"
#include "platform/CComPtr.h"

HRESULT ForEachPublicControl(INUVOperatingMode& mode, const PublicControlVisitor& visit) {
  CComPtr<INUVAPOControlEnumerator> controls;
  const HRESULT result = mode.get_NUVAPOControlEnumerator(kNUVAPO_Cont_Public, controls.Put());
  if (FAILED(result) || !controls) return result;

  for (;;) {
    CComPtr<INUVAPOControl> control;
    const HRESULT next = controls->Next(control.Put());
    if (FAILED(next)) return next;
    // A success code other than S_OK, such as S_FALSE, ends the walk normally, as does a null
    // control.
    if (next != S_OK || !control) return result;

    CComBSTR name;
    if (control->get_DisplayValue(name.Put()) == E_OUTOFMEMORY) return E_OUTOFMEMORY;
    long value = 0;
    const HRESULT read = control->get_Value(&value);
    if (FAILED(read) && !name.Text().empty()) return read;
    visit(name.Text(), value);
  }
}
