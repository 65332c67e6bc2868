#include <vector>

#include <gmock/gmock.h>

#include "dspmath/Butterworth.h"
#include "tests/dspmath/Response.h"

namespace {

using enum ButterworthType;
using testing::Each;
using testing::ElementsAre;

// Buffers of exactly the sizes asked for, the work buffer dirty and at the worst alignment.
template <typename Word>
std::vector<Word> Design(ButterworthType type, int32_t order, float cutoff) {
  std::vector<Word> block(BlockWordCount(SectionCount(order)));
  std::vector<std::byte> memory(1 + WorkBufferSize(SectionCount(order)), std::byte{0xFF});
  const auto work = std::span(memory).subspan(1);
  if constexpr (sizeof(Word) == 4) {
    EXPECT_EQ(DesignButterworthInt32(cutoff, order, kRate, type, block, work), DspStatus::kOk);
  } else {
    EXPECT_EQ(DesignButterworthInt16(cutoff, order, kRate, type, block, work), DspStatus::kOk);
  }
  return block;
}

TEST(Butterworth, IsExactToTheWord) {
  EXPECT_THAT(Design<int32_t>(kHighPass, 2, 360),
              ElementsAre(2, 438373536, -876747072, 438373536, 2075951104, -1004516480, 3, 1271902848));
  EXPECT_THAT(Design<int16_t>(kHighPass, 2, 360), ElementsAre(2, 6689, -13378, 6689, 31677, -15328, 3, 19408));
  // These words also depend on the order of the sections, and on that of each sum of three floats.
  EXPECT_THAT(Design<int32_t>(kLowPass, 5, 2000),
              ElementsAre(1, 249830768, 249830768, 0, 1647822208, 0,                //
                          2, 9990639, 19981278, 9990639, 1920693760, -914706688,    //
                          2, 18325548, 36651096, 18325548, 1715171840, -701934656,  //
                          2, 1502652800));
}

TEST(Butterworth, FollowsTheTextbookResponse) {
  for (const ButterworthType type : {kLowPass, kHighPass}) {
    for (int32_t order = 1; order <= 10; ++order) {
      for (const float cutoff : {100.0f, 1000.0f, 15000.0f}) {
        SCOPED_TRACE(testing::Message() << "type " << int(type) << ", order " << order << ", " << cutoff << " Hz");
        const auto block = Design<int32_t>(type, order, cutoff);
        for (const double ratio : {0.1, 0.5, 0.8, 1.0, 1.25, 1.5, 10.0, 100.0}) {
          const double frequency = cutoff * ratio;
          if (frequency >= kRate / 2) continue;
          const double exponent = type == kLowPass ? 2 * order : -2 * order;
          const double expected = -10 * std::log10(1 + std::pow(Warped(frequency, cutoff), exponent));
          if (expected < -60) continue;
          EXPECT_NEAR(Decibels(Response(block, frequency)), expected, 0.03) << frequency << " Hz";
        }
      }
    }
  }
}

TEST(Butterworth, BeginsAnOddOrderWithItsFirstOrderSection) {
  // At a quarter of the sample rate the poles of order 3 are 0 and +-i / sqrt(3).
  std::vector<float> cascade(11);
  const auto about = [](std::vector<float> floats) { return testing::Pointwise(testing::FloatNear(1e-6f), floats); };
  ASSERT_EQ(DesignButterworthLowPass(3, kRate, 12000, cascade), DspStatus::kOk);
  EXPECT_THAT(cascade, about({0.5f, 0.5f, 0, 0, 0, 1 / 3.0f, 2 / 3.0f, 1 / 3.0f, 0, -1 / 3.0f, 1}));
  ASSERT_EQ(DesignButterworthHighPass(3, kRate, 12000, cascade), DspStatus::kOk);
  EXPECT_THAT(cascade, about({0.5f, -0.5f, 0, 0, 0, 1 / 3.0f, -2 / 3.0f, 1 / 3.0f, 0, -1 / 3.0f, 1}));
}

TEST(Butterworth, KeepsTheZerosExactInSixteenBits) {
  for (const auto& [type, sign] : {std::pair{kLowPass, 1}, {kHighPass, -1}}) {
    for (const float cutoff : {300.0f, 1000.0f, 5000.0f}) {
      const auto block = Design<int16_t>(type, 7, cutoff);
      EXPECT_EQ(block[2], sign * block[1]);
      for (const size_t b0 : {7u, 13u, 19u}) EXPECT_EQ(block[b0 + 1], 2 * sign * block[b0]) << cutoff;
    }
  }
}

TEST(Butterworth, SaturatesADoubledWordInsteadOfFlippingItsSign) {
  const auto block = Design<int16_t>(kLowPass, 2, 12847.35f);  // b0 rounds up to a quarter
  ASSERT_EQ(block[1], 16384);
  EXPECT_EQ(block[2], 32767);
}

TEST(Butterworth, PassesEverythingAtOrderZeroOrAboveZeroHertz) {
  EXPECT_THAT(Design<int32_t>(kHighPass, 0, 360), ElementsAre(2, 1 << 30));
  EXPECT_THAT(Design<int16_t>(kHighPass, 2, 0), ElementsAre(3, 8192, -16384, 8192, 16384, -8192, 2, 16384));
}

TEST(Butterworth, LeavesTheBlockUntouchedWhenItRefuses) {
  const struct {
    const char* what;
    ButterworthType type = kHighPass;
    int32_t order = 2;
    float cutoff = 360;
    int32_t rate = kRate;
    size_t words = 8;
    size_t bytes = 1587;
  } cases[] = {
      {.what = "unknown type", .type = ButterworthType{2}},
      {.what = "negative order", .order = -1},
      {.what = "sizes that wrap to those of one section in 32 bits", .order = (1 << 30) + 2},
      {.what = "largest order", .order = INT32_MAX},
      {.what = "half the rate", .cutoff = 24000},
      {.what = "half an odd rate, rounded down", .cutoff = 23999, .rate = 47999},
      {.what = "unstable", .cutoff = -1000},
      {.what = "not a number", .cutoff = NAN},
      {.what = "no response", .type = kLowPass, .cutoff = 0},
      {.what = "short block", .words = 7},
      {.what = "short work buffer", .bytes = 1586},
  };
  for (const auto& [what, type, order, cutoff, rate, words, bytes] : cases) {
    SCOPED_TRACE(what);
    std::vector<int32_t> block32(words, kUntouched);
    std::vector<int16_t> block16(words, kUntouched);
    std::vector<std::byte> work(bytes);
    EXPECT_EQ(DesignButterworthInt32(cutoff, order, rate, type, block32, work), DspStatus::kBadArgument);
    EXPECT_EQ(DesignButterworthInt16(cutoff, order, rate, type, block16, work), DspStatus::kBadArgument);
    EXPECT_THAT(block32, Each(kUntouched));
    EXPECT_THAT(block16, Each(kUntouched));
  }
}

TEST(Butterworth, LeavesTheCascadeUntouchedWhenItRefuses) {
  std::vector<float> cascade(6, kUntouched);
  EXPECT_EQ(DesignButterworthLowPass(2, 47999, 23999, cascade), DspStatus::kBadArgument);
  EXPECT_EQ(DesignButterworthLowPass(-1, kRate, 360, cascade), DspStatus::kBadArgument);
  EXPECT_EQ(DesignButterworthHighPass(3, kRate, 360, cascade), DspStatus::kBadArgument);
  EXPECT_THAT(cascade, Each(kUntouched));
}

}  // namespace
