// The machine of the demo: speakers that play a tone through a Skylake DSP, a headphone jack, and a technology library
// that describes their controls.
#pragma once

#include "sim/Machine.h"
#include "sim/SkylakeDriver.h"

namespace sim {

// Gives the driver of the DSP, which the machine owns.
const SkylakeDriver& SetUpLaptop(Machine& machine);

}  // namespace sim
