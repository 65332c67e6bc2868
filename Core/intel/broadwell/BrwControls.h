// Writes a mode's controls into the global parameters and the control blocks of a Broadwell DSP.
//
// Each writer throws a std::exception for a control that is missing or unusable and for a request that fails. What it
// has sent by then stays sent.
#pragma once

#include <cstdint>

#include "intel/broadwell/NUVAPOIntelDriverInterface_BRW.h"
#include "intel/controls/ControlValueMap.h"

namespace ZELAPOIntelDSP_BRW {

// Parameters 0 to 6, in that order. The requests must go through; the DSP's verdicts are not examined. Non-zero when
// all seven were sent.
int32_t ProcessGlobalControls(const NUVAPOIntelDriverInterface_BRW& driver, const ControlValueMap& map,
                              bool setDefault);

void ProcessLevelwiseControls(const NUVAPOIntelDriverInterface_BRW& driver, const ControlValueMap& map,
                              bool setDefault);

// Sends the custom filters that the controls ask for, then the block. When one of the controls up to the speaker sizes
// is unusable, all of those keep the DSP's values.
void ProcessQSHDControls(const NUVAPOIntelDriverInterface_BRW& driver, const ControlValueMap& map, bool setDefault);

// When any of the limiter's controls is unusable, the DSP's own block is sent back.
void ProcessHLControls(const NUVAPOIntelDriverInterface_BRW& driver, const ControlValueMap& map, bool setDefault);

}  // namespace ZELAPOIntelDSP_BRW
