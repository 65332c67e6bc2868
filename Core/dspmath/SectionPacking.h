// Packs a float cascade into the block of fixed-point words that a DSP runs (see Cascade.h).
#pragma once

#include <cstdint>
#include <span>

#include "dspmath/Cascade.h"
#include "dspmath/DspStatus.h"

// Write the BlockWordCount(SectionCount(order)) words of the block. A negative order or a span that is too small gives
// kBadArgument and writes nothing.
DspStatus PackSectionsInt32(int32_t order, std::span<const float> cascade, std::span<int32_t> block);
DspStatus PackSectionsInt16(int32_t order, std::span<const float> cascade, std::span<int16_t> block);

float CeilFloat(float value);
