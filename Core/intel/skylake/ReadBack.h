// Reads the control blocks back from the DSP, and tells whether they are what a push has sent.
#pragma once

#include "intel/skylake/AT3DParameterImage.h"
#include "intel/skylake/ZELAPOIntelDriverInterface_SKL.h"

namespace ZELAPOIntelDSP_SKL {

// Prints a status line for each block. One that cannot be read is left zero; the result is the status of the last.
HRESULT GetAT3DParameters(ZELAPOIntelDriverInterface_SKL& driver, AT3DParameterImage& image);

// S_OK with a status line, or E_FAIL with every differing byte in the log. The common block, the first six words of
// the gain block and the reserved words may differ.
HRESULT VerifyAT3DParameters(const AT3DParameterImage& sent, const AT3DParameterImage& readBack);

}  // namespace ZELAPOIntelDSP_SKL
