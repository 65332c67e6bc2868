// The designers and the transform run where allocating is not allowed, so this program counts every allocation.
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <gmock/gmock.h>

#include "dspmath/BiquadBands.h"
#include "dspmath/Butterworth.h"
#include "dspmath/FftRegistry.h"
#include "dspmath/FftTransform.h"
#include "dspmath/SpeakerBassFilter.h"

namespace {

std::atomic<int> g_allocations = 0;

}  // namespace

void* operator new(size_t bytes) {
  ++g_allocations;
  if (void* memory = std::malloc(bytes > 0 ? bytes : 1)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace {

TEST(NoAllocation, InTheDesignersAndTheTransform) {
  constexpr int32_t kRate = 48000;
  std::vector<float> cascade(CascadeFloatCount(5));
  std::vector<int32_t> block32(BlockWordCount(5));
  std::vector<int16_t> block16(BlockWordCount(5));
  std::vector<int32_t> speaker(kSpeakerBlockWordCount);
  std::vector<std::byte> work(WorkBufferSize(5));
  const BiquadBand bands[] = {{BandType::kLowShelf, 200, 1, 6}, {BandType::kPeaking, 4000, 4, 12}};
  std::vector<std::byte> setups(FftGetSetupSize(1024) + FftGetSetupSize(480));
  const FftSetup* setup1024 = FftBuildSetup(std::span(setups).first(FftGetSetupSize(1024)), {1024, 1});
  const FftSetup* setup480 = FftBuildSetup(std::span(setups).subspan(FftGetSetupSize(1024)), {480, 1});
  ASSERT_TRUE(setup1024 && setup480);
  std::vector<float> samples(1024, 0.5f);
  std::vector<DspStatus> results;
  results.reserve(6);

  const int before = g_allocations;
  results.push_back(DesignButterworthLowPass(5, kRate, 1000, cascade));
  results.push_back(DesignButterworthHighPass(4, kRate, 1000, cascade));
  results.push_back(DesignButterworthInt32(1000, 5, kRate, ButterworthType::kHighPass, block32, work));
  results.push_back(DesignButterworthInt16(1000, 5, kRate, ButterworthType::kLowPass, block16, work));
  results.push_back(DesignBiquadBandsInt32({bands, kRate}, block32, work));
  results.push_back(DesignSpeakerBassFilter(185, 165, kRate, speaker, work));
  FftRealTransform(*setup1024, samples, samples);
  FftRealTransform(*setup480, std::span(samples).first(480), std::span(samples).last(480));
  const int during = g_allocations - before;
  void* probe = ::operator new(1);
  const int probed = g_allocations - before - during;
  ::operator delete(probe);

  EXPECT_EQ(during, 0);
  EXPECT_EQ(probed, 1) << "The count sees an allocation.";
  EXPECT_THAT(results, testing::Each(DspStatus::kOk));
  EXPECT_EQ(samples[0], 0.5f) << "The transform ran.";
}

}  // namespace
