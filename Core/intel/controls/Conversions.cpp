#include "intel/controls/Conversions.h"

#include <cmath>

#include "dspmath/FixedPoint.h"

namespace ZELAPOIntelDSP_Utils {

void ToFixed16(double x, int32_t intBits, int16_t& word) { word = ToFixed<int16_t>(x, kWordBits<int16_t> - intBits); }

void ToFixed32(double x, int32_t intBits, int32_t& word) { word = ToFixed<int32_t>(x, kWordBits<int32_t> - intBits); }

// The precision of each step shows in the low bits of a 32-bit word, so this is not DbToLinear.
float DbToFactor(int32_t level, int32_t stepsPerDb) {
  const float exponent = static_cast<float>(level) / static_cast<float>(stepsPerDb) / 20.0f;
  return static_cast<float>(std::pow(10.0, double{exponent}));
}

void DbToFixed16(int32_t level, int16_t& word, int32_t stepsPerDb, int32_t intBits) {
  ToFixed16(DbToFactor(level, stepsPerDb), intBits, word);
}

void DbToFixed32(int32_t level, int32_t& word, int32_t stepsPerDb, int32_t intBits) {
  ToFixed32(DbToFactor(level, stepsPerDb), intBits, word);
}

}  // namespace ZELAPOIntelDSP_Utils
