// Changes one control in the Skylake DSP, without a push of the whole mode.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include "intel/controls/IntelControlList.h"
#include "intel/skylake/ZELAPOIntelDriverInterface_SKL.h"

namespace ZELAPOIntelDSP_SKL {

// `controls` is the caller's control list: a property whose field depends on several controls finds the others there,
// and leaves its own value for them. The value is a VT_I4 or VT_I8, or a VT_BSTR for a property with option names.
//
// The result is the driver's status, or:
//   E_NOTIMPL     an unknown or null name
//   E_INVALIDARG  a value of another type
//   E_FAIL        the changed block is out of range
//   E_ABORT       a control that the property needs is not in the list or, for most, the block could not be read
HRESULT WriteProperty(ZELAPOIntelDriverInterface_SKL& driver, IntelControlList& controls, const wchar_t* name,
                      bool setDefault, const VARIANT& value);

}  // namespace ZELAPOIntelDSP_SKL
