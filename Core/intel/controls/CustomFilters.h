// The two filters that either DSP needs beside its control blocks when a frequency is none of its built-in ones.
// Frequencies are in hertz. A design that fails is logged and leaves zeros.
#pragma once

#include <array>
#include <cstdint>

namespace ZELAPOIntelDSP_Utils {

inline constexpr int32_t kDspSampleRate = 48000;

using SpeakerFilterWords = std::array<int32_t, 24>;
using SpaceHPFWords = std::array<int32_t, 8>;  // one second-order section, then shift and gain

// For Broadwell: when only the all-pass fails, the resonators' words stay.
SpeakerFilterWords DesignCustomSpeakerFilter(int32_t audioSize, int32_t analysisSize);
// For Skylake: a whole filter, or all zeros.
SpeakerFilterWords DesignWholeSpeakerFilter(int32_t audioSize, int32_t analysisSize);

SpaceHPFWords DesignCustomSpaceHPF(int32_t cutoff);

}  // namespace ZELAPOIntelDSP_Utils
