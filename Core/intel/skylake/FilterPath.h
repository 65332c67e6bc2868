// From a mode's controls to the coefficients of the high-pass filter (HPF) and of the two channels' equalisers (AEQ).
#pragma once

#include "intel/controls/ControlValueMap.h"
#include "intel/skylake/ZELAPOIntelDriverInterface_SKL.h"

namespace ZELAPOIntelDSP_SKL {

// Writes both filter blocks: the preset that "AT3D-Custom Filter Type" names or, without that control, filters designed
// from the HPF and PEQ controls. A filter whose controls are missing is sent as off. The blocks always become the DSP's
// defaults, whatever setDefault says. Never throws.
HRESULT SetAT3DHPFAEQControls(ZELAPOIntelDriverInterface_SKL& driver, const ControlValueMap& controls, bool setDefault);

}  // namespace ZELAPOIntelDSP_SKL
