#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include <gmock/gmock.h>

#include "dspmath/FftTransform.h"

namespace {

std::vector<float> Noise(size_t count) {
  std::mt19937 generator(1);
  std::uniform_real_distribution<float> sample(-1, 1);
  std::vector<float> samples(count);
  std::ranges::generate(samples, [&] { return sample(generator); });
  return samples;
}

std::vector<double> HalfComplexDft(const std::vector<float>& x) {
  const size_t size = x.size();
  std::vector<double> cosines(size);
  for (size_t n = 0; n < size; ++n) cosines[n] = std::cos(2 * std::numbers::pi * double(n) / double(size));

  std::vector<double> spectrum(size);
  for (size_t i = 0; i < size; ++i) {
    const bool sine = i > size / 2;
    const size_t bin = sine ? size - i : i;
    size_t phase = sine ? 3 * size / 4 : 0;
    double sum = 0;
    for (const float sample : x) {
      sum += sample * cosines[phase];
      phase = (phase + bin) % size;
    }
    spectrum[i] = sum / double(size);
  }
  return spectrum;
}

TEST(FftTransform, MatchesTheDftTo120DecibelsAtEverySize) {
  for (const int32_t size : {32, 64, 128, 256, 512, 1024, 2048, 4096, 160, 240, 320, 480}) {
    // The setup must fit its stated size at the worst alignment.
    std::vector<std::byte> memory(1 + FftGetSetupSize(size), std::byte{0xFF});
    const FftSetup* setup = FftBuildSetup(std::span(memory).subspan(1), {size, 1});
    ASSERT_NE(setup, nullptr) << size;

    const auto in = Noise(size_t(size));
    std::vector<float> out(in.size());
    FftRealTransform(*setup, in, out);

    const auto expected = HalfComplexDft(in);
    double signal = 0;
    double error = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      signal += expected[i] * expected[i];
      error += (out[i] - expected[i]) * (out[i] - expected[i]);
    }
    EXPECT_GE(10 * std::log10(signal / error), 120) << size;
  }
}

struct FftTransform32 : testing::Test {
  std::byte memory[100];
  FftSetup setup = *FftBuildSetup(memory, {32, 0});
  std::vector<float> in = Noise(32);
  std::vector<float> out = std::vector<float>(32);
};

TEST_F(FftTransform32, AllowsTheBuffersToOverlap) {
  FftRealTransform(setup, in, out);
  for (const size_t offset : {0u, 3u, 6u}) {
    std::vector<float> buffer(38);
    std::ranges::copy(in, &buffer[3]);
    const auto target = std::span(buffer).subspan(offset, 32);
    FftRealTransform(setup, std::span(buffer).subspan(3), target);
    EXPECT_THAT(out, testing::ElementsAreArray(target)) << offset;
  }
}

TEST_F(FftTransform32, OnlyCopiesAtAnUnknownSize) {
  setup.size = 16;
  FftRealTransform(setup, in, out);
  std::fill(in.begin() + 16, in.end(), 0.0f);
  EXPECT_EQ(out, in);
}

TEST_F(FftTransform32, WritesNothingWhenABufferIsShort) {
  FftRealTransform(setup, std::span(in).first(31), out);
  FftRealTransform(setup, in, std::span(out).first(31));
  EXPECT_THAT(out, testing::Each(0));
}

}  // namespace
