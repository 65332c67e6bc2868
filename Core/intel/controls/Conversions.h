// From the numbers of controls to the words of a parameter block. `intBits` counts the integer bits with the sign: a
// 16-bit word with one of them is Q15. Words are rounded half away from zero and saturated.
#pragma once

#include <cstdint>

namespace ZELAPOIntelDSP_Utils {

inline constexpr int32_t kStepsPerDb = 10;  // Decibel controls hold tenths.

void ToFixed16(double x, int32_t intBits, int16_t& word);
void ToFixed32(double x, int32_t intBits, int32_t& word);

// The amplitude factor of a level given in 1/stepsPerDb dB.
float DbToFactor(int32_t level, int32_t stepsPerDb);
void DbToFixed16(int32_t level, int16_t& word, int32_t stepsPerDb, int32_t intBits);
void DbToFixed32(int32_t level, int32_t& word, int32_t stepsPerDb, int32_t intBits);

constexpr float PercentToFraction(int32_t percent) { return static_cast<float>(percent) / 100.0f; }

}  // namespace ZELAPOIntelDSP_Utils
