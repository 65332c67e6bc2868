// Butterworth low-pass and high-pass cascades of any order. Frequencies are in hertz.
//
// Each designer gives kBadArgument and leaves its output untouched for a negative order, a cutoff at or above half the
// sample rate, or a span that is too small. Order 0 is a cascade of no sections.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "dspmath/Cascade.h"
#include "dspmath/DspStatus.h"
#include "dspmath/WorkBuffer.h"

enum class ButterworthType : int32_t { kLowPass = 0, kHighPass = 1 };

// Write CascadeFloatCount(SectionCount(order)) floats. An odd order begins with its first-order section.
DspStatus DesignButterworthLowPass(int32_t order, int32_t sampleRate, float cutoff, std::span<float> cascade);
DspStatus DesignButterworthHighPass(int32_t order, int32_t sampleRate, float cutoff, std::span<float> cascade);

// Write BlockWordCount(SectionCount(order)) words, using WorkBufferSize(SectionCount(order)) bytes. An unknown type and
// a design that cannot be scaled (see ScaleSectionsByL1Norm) are bad arguments too.
DspStatus DesignButterworthInt32(float cutoff, int32_t order, int32_t sampleRate, ButterworthType type,
                                 std::span<int32_t> block, std::span<std::byte> work);
DspStatus DesignButterworthInt16(float cutoff, int32_t order, int32_t sampleRate, ButterworthType type,
                                 std::span<int16_t> block, std::span<std::byte> work);
