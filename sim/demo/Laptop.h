// The machine of the demo: speakers that play a tone, a headphone jack, and a technology library that describes their
// controls.
#pragma once

#include "sim/Machine.h"

namespace sim {

void SetUpLaptop(Machine& machine);

}  // namespace sim
