// Reads and changes single controls of a Broadwell DSP by name.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include "intel/broadwell/NUVAPOIntelDriverInterface_BRW.h"
#include "intel/controls/IntelControlList.h"

namespace ZELAPOIntelDSP_BRW {

// A VT_I4: an enable as 0 or 1, a level as its Q15 word. E_NOTIMPL for an unknown or null name and for a read that
// does not go through, E_FAIL for one that the DSP refuses.
HRESULT GetProperty(const NUVAPOIntelDriverInterface_BRW& driver, const wchar_t* name, bool setDefault, VARIANT& value);

// E_INVALIDARG for a value of the wrong type, E_FAIL when the DSP does not accept a read or a write, and S_OK, with
// nothing sent, for an unknown or null name. A text is also stored in `controls`. Throws what the field setters throw.
HRESULT PutProperty(const NUVAPOIntelDriverInterface_BRW& driver, IntelControlList& controls, const wchar_t* name,
                    bool setDefault, const VARIANT& value);

// S_OK, or E_FAIL when the DSP does not accept it.
HRESULT SetProcessEnable(const NUVAPOIntelDriverInterface_BRW& driver, bool enable, bool setDefault);

}  // namespace ZELAPOIntelDSP_BRW
