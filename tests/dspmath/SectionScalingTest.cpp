#include <cmath>
#include <vector>

#include <gmock/gmock.h>

#include "dspmath/SectionScaling.h"

namespace {

using testing::ElementsAre;

DspStatus Scale(std::vector<float>& cascade) {
  const size_t sections = cascade.size() / 5;
  std::vector<float> scratch(5 * sections + 384, NAN);
  return ScaleSectionsByL1Norm(cascade, sections, scratch);
}

TEST(SectionScaling, DividesEachNumeratorByTheGrowthOfTheNorm) {
  // The responses are 1 + 1/2 + 1/4 + ... = 2, and that through {1, 2, 1} = 8.
  std::vector<float> cascade = {1, 0, 0, 0.5f, 0, 1, 2, 1, 0, 0, 1};
  ASSERT_EQ(Scale(cascade), DspStatus::kOk);
  EXPECT_THAT(cascade, testing::Pointwise(testing::FloatEq(),
                                          std::vector<float>{0.5f, 0, 0, 0.5f, 0, 0.25f, 0.5f, 0.25f, 0, 0, 8}));
}

TEST(SectionScaling, GuardsAStateThatIsLargerThanTheOutput) {
  // The second section undoes the first, so its output sums to 1; but its state is 3/4 of an input that sums to 4.
  std::vector<float> cascade = {1, 0, 0, 0.75f, 0, 1, -0.75f, 0, 0, 0, 1};
  ASSERT_EQ(Scale(cascade), DspStatus::kOk);
  EXPECT_FLOAT_EQ(cascade.back(), 3);

  // The differences of that input sum to 2, but the second state holds it whole.
  cascade = {1, 0, 0, 0.75f, 0, 0, -1, 1, 0, 0, 1};
  ASSERT_EQ(Scale(cascade), DspStatus::kOk);
  EXPECT_FLOAT_EQ(cascade.back(), 4);
}

TEST(SectionScaling, SumsElevenBlocksOfAResponseThatIsFaintFromTheStart) {
  std::vector<float> cascade = {0x1p-50f, 0, 0, 1, 0, 1};
  ASSERT_EQ(Scale(cascade), DspStatus::kOk);
  EXPECT_EQ(cascade.back(), 11 * 128 * 0x1p-50f);
}

TEST(SectionScaling, WaitsForASlowResponse) {
  std::vector<float> cascade = {1, 0, 0, 1 - 0x1p-16f, 0, 1};  // dies away in about 14000 blocks
  ASSERT_EQ(Scale(cascade), DspStatus::kOk);
  EXPECT_NEAR(cascade.back(), 65536, 65);
}

TEST(SectionScaling, LeavesACascadeThatItCannotScale) {
  const std::vector<float> cascades[] = {
      {1, 0, 0, 1.5f, 0, 1},              // grows
      {1, 0, 0, -1, 0, 1},                // rings for ever
      {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // silent behind its first section
  };
  for (const auto& original : cascades) {
    auto cascade = original;
    EXPECT_EQ(Scale(cascade), DspStatus::kBadArgument);
    EXPECT_EQ(cascade, original);
  }
}

TEST(SectionScaling, RefusesShortSpans) {
  std::vector<float> cascade = {2, 0, 0, 0, 0, 1};
  std::vector<float> scratch(389);
  EXPECT_EQ(ScaleSectionsByL1Norm(std::span(cascade).first(5), 1, scratch), DspStatus::kBadArgument);
  EXPECT_EQ(ScaleSectionsByL1Norm(cascade, 1, std::span(scratch).first(388)), DspStatus::kBadArgument);
  EXPECT_THAT(cascade, ElementsAre(2, 0, 0, 0, 0, 1));
}

}  // namespace
