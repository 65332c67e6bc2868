// The switch of the post-processing module as a whole.
#pragma once

#include "intel/skylake/ZELAPOIntelDriverInterface_SKL.h"

namespace ZELAPOIntelDSP_SKL {

// Prints a status line and returns the request's status.
HRESULT SetPPModuleStatus(ZELAPOIntelDriverInterface_SKL& driver, bool enable, bool setDefault);

}  // namespace ZELAPOIntelDSP_SKL
