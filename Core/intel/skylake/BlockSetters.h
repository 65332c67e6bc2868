// Turn a mode's controls into the twelve control blocks, one setter for each. A setter records its block in the sent
// image, checks its ranges, sends it and prints a status line.
//
// The result is the status of the setter's last request, or E_FAIL when it made none or a range check failed. A
// control that is missing and has no fallback ends the setter with a log line; only std::bad_alloc leaves one.
#pragma once

#include "intel/controls/ControlValueMap.h"
#include "intel/skylake/AT3DParameterImage.h"
#include "intel/skylake/ZELAPOIntelDriverInterface_SKL.h"

namespace ZELAPOIntelDSP_SKL {

using BlockSetter = HRESULT(ZELAPOIntelDriverInterface_SKL& driver, AT3DParameterImage& sent,
                            const ControlValueMap& controls, bool setDefault);

BlockSetter SetAT3DControls;  // Sends the sample rate too.
BlockSetter SetAT3DLwisHDControls;
BlockSetter SetAT3DCommonControls;  // Sends the custom speaker filter first, when the audio size asks for it.
BlockSetter SetAT3DRC3DControls;    // Sends the custom space high-pass first, when the cutoff asks for it.
BlockSetter SetAT3DWRHPControls;
BlockSetter SetAT3DGEQControls;
BlockSetter SetAT3DAEQControls;
BlockSetter SetAT3DHdLmtControls;
BlockSetter SetAT3DAdvGainControls;

// A mode need not have these controls: without them the DSP keeps its block, or gets a default when it has none.
BlockSetter SetAT3DVoxluceControls;
BlockSetter SetAT3DToneControls;
BlockSetter SetAT3DMvolControls;

}  // namespace ZELAPOIntelDSP_SKL
