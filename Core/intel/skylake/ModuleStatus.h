// Whether a Skylake DSP processes, which takes two switches: the module's own, and the enable in its AT3D block.
#pragma once

#include "intel/skylake/ZELAPOIntelDriverInterface_SKL.h"

namespace ZELAPOIntelDSP_SKL {

// Sets the module's own switch, prints a status line and returns the request's status.
HRESULT SetPPModuleStatus(ZELAPOIntelDriverInterface_SKL& driver, bool enable, bool setDefault);

// Prints each switch on standard output. The result is the status of the last request.
HRESULT GetProcessEnable(ZELAPOIntelDriverInterface_SKL& driver, bool& enabled, bool setDefault);

// The block takes `enable` as it is. S_OK when both switches were set, else E_FAIL; both are tried.
HRESULT SetProcessEnable(ZELAPOIntelDriverInterface_SKL& driver, int32_t enable, bool setDefault);

}  // namespace ZELAPOIntelDSP_SKL
