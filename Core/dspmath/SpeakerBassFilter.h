// The filters with which a DSP's bass enhancement is tuned to a speaker's lowest frequency, in hertz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "dspmath/Cascade.h"
#include "dspmath/DspStatus.h"
#include "dspmath/WorkBuffer.h"

inline constexpr size_t kSpeakerResonatorCount = 8;  // floats, or words, for one speaker frequency
inline constexpr size_t kSpeakerBlockWordCount = 2 * kSpeakerResonatorCount + BlockWordCount(1);
inline constexpr size_t kSpeakerWorkBufferSize = WorkBufferSize(1);

// Writes b and a of a one-pole low-pass, and then gain, a1 and a2 of each of two resonators.
void DesignSpeakerResonators(int32_t sampleRate, std::span<float, kSpeakerResonatorCount> coefficients,
                             double frequency);

// Writes the block:
//    0..7   the resonator set of the first frequency: the one-pole filter in Q31, the resonators in Q30
//    8..15  the same for the second frequency
//   16..23  a packed all-pass section that follows the first frequency
// When the all-pass cannot be designed the result is kBadArgument and only words 0 to 15 are written. When a span is
// too small, none is.
DspStatus DesignSpeakerBassFilter(float firstFrequency, float secondFrequency, int32_t sampleRate,
                                  std::span<int32_t> block, std::span<std::byte> work);
