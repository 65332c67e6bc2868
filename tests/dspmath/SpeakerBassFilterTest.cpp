#include <array>
#include <vector>

#include <gmock/gmock.h>

#include "dspmath/SpeakerBassFilter.h"
#include "tests/dspmath/Response.h"

namespace {

using testing::Each;
using testing::ElementsAre;

struct SpeakerBassFilter : testing::Test {
  DspStatus Design(float first, float second) { return DesignSpeakerBassFilter(first, second, kRate, block, work); }

  std::vector<int32_t> block = std::vector<int32_t>(24, kUntouched);
  std::vector<std::byte> work = std::vector<std::byte>(1587);
};

TEST_F(SpeakerBassFilter, IsExactToTheWord) {
  ASSERT_EQ(Design(185, 165), DspStatus::kOk);
  EXPECT_THAT(
      block, ElementsAre(25751478, 2095980672, -4661823, 2134411776, -1061308544, -33733708, 2112158976, -1040315072,
                         22997346, 2101488896, -4160442, 2135879296, -1062645696, -30138042, 2116107520, -1043878016, 2,
                         288205312, -595477568, 308678336, 2071376896, -1002526144, 3, 1867512832));
}

TEST_F(SpeakerBassFilter, ChangesItsTuningAt275Hertz) {
  struct Peak {
    double frequency, gainDb, q;
  };
  const struct {
    float speaker;
    Peak peaks[2];
    double allPass;
  } cases[] = {
      {274.9f, {{277.649, -2.5, 2.1}, {481.075, 6.1, 1.34}}, 779.3415},
      {275.0f, {{288.75, 1.5, 1.77}, {435.75, 5.4, 1.82}}, 751.275},
  };
  for (const auto& [speaker, peaks, allPass] : cases) {
    SCOPED_TRACE(speaker);
    ASSERT_EQ(Design(speaker, 100), DspStatus::kOk);
    const int32_t* words = &block[2];
    for (const auto& [frequency, gainDb, q] : peaks) {
      const int32_t resonator[] = {2, words[0], 0, -words[0], words[1], words[2], 2, 1 << 30};
      EXPECT_NEAR(Decibels(Response(resonator, frequency)), gainDb, 0.001);
      EXPECT_NEAR(-Radians(frequency) / std::log(std::ldexp(-words[2], -30)), q, 0.001);
      words += 3;
    }
    EXPECT_NEAR(std::abs(Response(std::span(block).last(8), allPass) + 1.0), 0, 0.001);  // half a turn
  }
}

TEST_F(SpeakerBassFilter, KeepsTheResonatorsWhenTheAllPassFails) {
  EXPECT_EQ(Design(14000, 165), DspStatus::kBadArgument);
  EXPECT_THAT(std::vector(&block[0], &block[16]), Each(testing::Ne(kUntouched)));
  EXPECT_EQ(block[8], 22997346);
  EXPECT_THAT(std::vector(block.begin() + 16, block.end()), Each(kUntouched));
}

TEST_F(SpeakerBassFilter, GivesResonatorsAtZeroHertzNoGain) {
  ASSERT_EQ(Design(185, 0), DspStatus::kOk);  // The gains are 0 / 0.
  EXPECT_THAT(std::vector(&block[8], &block[16]),
              ElementsAre(0, INT32_MAX, 0, INT32_MAX, -(1 << 30), 0, INT32_MAX, -(1 << 30)));
}

TEST_F(SpeakerBassFilter, WritesNothingWhenASpanIsTooSmall) {
  EXPECT_EQ(DesignSpeakerBassFilter(185, 165, kRate, std::span(block).first(23), work), DspStatus::kBadArgument);
  EXPECT_EQ(DesignSpeakerBassFilter(185, 165, kRate, block, std::span(work).first(1586)), DspStatus::kBadArgument);
  EXPECT_THAT(block, Each(kUntouched));
}

}  // namespace
