// One channel's parametric-EQ controls, such as "AT3D-PEQ Left Band 0 Gain". `technology` is what their names and the
// names of their options begin with, and `channel` is "Left" or "Right".
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "dspmath/BiquadBands.h"
#include "intel/controls/ControlValueMap.h"

namespace ZELAPOIntelDSP_Utils {

// Bands are numbered from 0 and end before the first that has no Enable control. The value of that does not count.
size_t CountPeqBands(const ControlValueMap& map, std::string_view technology, std::string_view channel);

// Raises an IntelException for a band that lacks its frequency, Q factor or gain. A band without a known type gets one
// that no designer takes, which fails the whole channel.
std::vector<BiquadBand> ReadPeqBands(const ControlValueMap& map, std::string_view technology, std::string_view channel);

}  // namespace ZELAPOIntelDSP_Utils
