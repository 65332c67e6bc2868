#include <gtest/gtest.h>

#include "dspmath/FixedPoint.h"

namespace {

TEST(FixedPoint, RoundsHalfAwayFromZeroAndSaturates) {
  const struct {
    double value;
    int16_t word16;
    int32_t word32;
  } cases[] = {
      {0.49, 0, 0},
      {2.5, 3, 3},
      {-2.5, -3, -3},
      {-2.49, -2, -2},
      {32767.5, 32767, 32768},
      {-32768.5, -32768, -32769},
      {2147483647.5, 32767, INT32_MAX},
      {-2147483648.5, -32768, INT32_MIN},
      {INFINITY, 32767, INT32_MAX},
      {-INFINITY, -32768, INT32_MIN},
      {NAN, 0, 0},
  };
  for (const auto& [value, word16, word32] : cases) {
    EXPECT_EQ(RoundAndSaturate<int16_t>(value), word16) << value;
    EXPECT_EQ(RoundAndSaturate<int32_t>(value), word32) << value;
  }
}

TEST(FixedPoint, ScalesWithoutLosingBits) {
  EXPECT_EQ(ToFixed<int16_t>(1.0, 15), 32767);
  EXPECT_EQ(ToFixed<int16_t>(-1.0, 15), -32768);
  EXPECT_EQ(ToFixed<int32_t>(0.3, 32), 1288490189);
  EXPECT_EQ(ToFixed<int32_t>(0.3f, 32), 1288490240);
}

}  // namespace
