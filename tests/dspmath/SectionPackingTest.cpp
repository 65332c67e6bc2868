#include <array>
#include <cmath>

#include <gmock/gmock.h>

#include "dspmath/SectionPacking.h"

namespace {

using testing::ElementsAre;

TEST(SectionPacking, ChoosesTheShiftFromTheLargestMagnitude) {
  const struct {
    float value;
    int16_t shift;
    int32_t word32;
    int16_t word16;
  } cases[] = {
      {0, 0, 0, 0},
      {0.001f, 0, 4294968, 66},
      {0.3f, 0, 1288490240, 19661},
      {-0.5f, 1, -(1 << 30), -16384},
      {1, 2, 1 << 30, 16384},
      {1.5f, 2, 1610612736, 24576},
      {0x1.fffep0f, 2, 2147450880, 32767},  // rounds up to 2^15
      {-3, 3, -1610612736, -24576},
      {32, 6, INT32_MAX, 32767},  // the float logarithm misses this power of two, so it gets no extra bit
      {20000, 16, 1310720000, 20000},
      {40000, 17, 1310720000, 0},  // no fraction bits are left
      {3e9f, 33, 0, 0},
      {NAN, 0, 0, 0},
  };
  for (const auto& [value, shift, word32, word16] : cases) {
    SCOPED_TRACE(value);
    const std::array<float, 6> cascade = {0, 0, 0, 0, value, value};
    std::array<int32_t, 8> block32{};
    std::array<int16_t, 8> block16{};
    EXPECT_EQ(PackSectionsInt32(2, cascade, block32), DspStatus::kOk);
    EXPECT_EQ(PackSectionsInt16(1, cascade, block16), DspStatus::kOk);
    EXPECT_THAT(block32, ElementsAre(shift, 0, 0, 0, 0, word32, shift, word32));
    EXPECT_THAT(block16, ElementsAre(shift, 0, 0, 0, 0, word16, shift, word16));
  }
}

TEST(SectionPacking, PacksInfinityAsZeroUnderTheLargestShift) {
  const std::array<float, 6> cascade = {1, INFINITY, 1, 1, 1, 1};
  std::array<int32_t, 8> block{};
  EXPECT_EQ(PackSectionsInt32(2, cascade, block), DspStatus::kOk);
  EXPECT_THAT(block, ElementsAre(INT32_MAX, 0, 0, 0, 0, 0, 2, 1 << 30));
}

TEST(SectionPacking, RefusesANegativeOrderAndAShortCascade) {
  const std::array<float, 6> cascade = {1, 1, 1, 1, 1, 1};
  std::array<int32_t, 14> block{};
  EXPECT_EQ(PackSectionsInt32(-1, cascade, block), DspStatus::kBadArgument);
  EXPECT_EQ(PackSectionsInt32(3, cascade, block), DspStatus::kBadArgument);
  EXPECT_THAT(block, testing::Each(0));
}

}  // namespace
