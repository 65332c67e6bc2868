#include <functional>
#include <vector>

#include <gmock/gmock.h>

#include "dspmath/BiquadBands.h"
#include "tests/dspmath/Response.h"

namespace {

using enum BandType;
using Complex = std::complex<double>;
using testing::Each;

std::vector<int32_t> Design(const std::vector<BiquadBand>& bands, DspStatus expected = DspStatus::kOk) {
  std::vector<int32_t> block(6 * bands.size() + 2, kUntouched);
  std::vector<std::byte> work(40 * bands.size() + 1547);
  EXPECT_EQ(DesignBiquadBandsInt32({bands, kRate}, block, work), expected);
  return block;
}

TEST(BiquadBands, FollowTheirAnaloguePrototypes) {
  constexpr float kCentre = 3000;
  constexpr float kQ = 0.8f;
  constexpr float kGainDb = 9;
  const double q = kQ;
  const double gain = std::pow(10, kGainDb / 20.0);
  const double root = std::sqrt(gain);
  const auto poly = [](Complex s, double damping) { return s * s + damping * s + 1.0; };
  const auto shelf = [&](Complex s, double damping) {
    return root * (s * s + damping * s + root) / (root * s * s + damping * s + 1.0);
  };
  const double shelfDamping = std::sqrt(root * ((root + 1 / root) * (1 / q - 1) + 2));
  const double width = std::tan(Radians(kCentre) / (3 * q)) * 2 / std::sin(Radians(kCentre));

  const struct {
    BiquadBand band;
    std::function<Complex(Complex)> prototype;
  } cases[] = {
      {{kSymmetricPeaking, kCentre, kQ, kGainDb}, [&](Complex s) { return poly(s, width * gain) / poly(s, width); }},
      {{kSymmetricPeaking, kCentre, kQ, -kGainDb}, [&](Complex s) { return poly(s, width) / poly(s, width * gain); }},
      {{kLowShelf, kCentre, kQ, kGainDb}, [&](Complex s) { return shelf(s, shelfDamping); }},
      {{kHighShelf, kCentre, kQ, kGainDb}, [&](Complex s) { return shelf(1.0 / s, shelfDamping); }},
      {{kLowShelf, kCentre, 100, kGainDb}, [&](Complex s) { return shelf(s, 0.09); }},
      {{kLowPass, kCentre, kQ, kGainDb}, [&](Complex s) { return 1.0 / poly(s, 1 / gain); }},
      {{kHighPass, kCentre, 0, kGainDb}, [&](Complex s) { return s * s / poly(s, 1 / gain); }},
      {{kBandPass, kCentre, kQ, kGainDb}, [&](Complex s) { return gain * s / q / poly(s, 1 / q); }},
      {{kAllPass, kCentre, kQ, kGainDb}, [&](Complex s) { return gain * poly(s, -1 / q) / poly(s, 1 / q); }},
      {{kNotch, kCentre, kQ, kGainDb}, [&](Complex s) { return poly(s, 0) / poly(s, 1 / q); }},
      {{kPeaking, kCentre, kQ, kGainDb}, [&](Complex s) { return poly(s, root / q) / poly(s, 1 / (root * q)); }},
      {{kPeaking, kCentre, kQ, 0, true}, [&](Complex) { return -1.0; }},
      {{kGain, kCentre, 0, kGainDb}, [&](Complex) { return gain; }},
  };
  for (const auto& [band, prototype] : cases) {
    const auto block = Design({band});
    for (const double frequency : {50, 1000, 2500, 3000, 4000, 20000}) {
      const Complex expected = prototype({0, Warped(frequency, kCentre)});
      EXPECT_LT(std::abs(Response(block, frequency) - expected), 1e-4)
          << "type " << int(band.type) << ", Q " << band.q << ", " << band.gainDb << " dB, at " << frequency << " Hz";
    }
  }
}

TEST(BiquadBands, MultiplyTheirResponsesInOneBlock) {
  const std::vector<BiquadBand> bands = {
      {kLowShelf, 200, 1, 6}, {kSymmetricPeaking, 1000, 2, -12}, {kPeaking, 4000, 4, 12}, {kHighShelf, 9000, 1, -3}};
  const auto block = Design(bands);
  for (const double frequency : {50, 1000, 4000, 20000}) {
    Complex product = 1;
    for (const BiquadBand& band : bands) product *= Response(Design({band}), frequency);
    EXPECT_LT(std::abs(Response(block, frequency) - product), 1e-3) << frequency;
  }
  EXPECT_THAT(Design({}), testing::ElementsAre(2, 1 << 30));
}

TEST(BiquadBands, LeaveTheBlockUntouchedWhenOneIsRefused) {
  const BiquadBand refused[] = {
      {BandType{10}, 1000, 1, 0},
      {BandType{-1}, 1000, 1, 0},
      {kGain, 24000, 1, 0},
      {kSymmetricPeaking, 20000, 0.5f, 6},  // unstable
      {kSymmetricPeaking, 1000, 0, 6},      // not a number
      {kLowPass, 0, 1, 0},                  // no response
  };
  for (const BiquadBand& band : refused) {
    SCOPED_TRACE(&band - refused);
    EXPECT_THAT(Design({{kPeaking, 1000, 1, 3}, band}, DspStatus::kBadArgument), Each(kUntouched));
  }
}

TEST(BiquadBands, KeepTheFloatSectionsBeforeARefusedOne) {
  const BiquadBand bands[] = {{kGain, 0, 0, 20}, {kGain, 24000, 0, 0}};
  std::vector<float> cascade(11, -1);
  EXPECT_EQ(DesignBiquadBands({bands, kRate}, std::span(cascade).first(10)), DspStatus::kBadArgument);
  EXPECT_THAT(cascade, Each(-1));
  EXPECT_EQ(DesignBiquadBands({bands, kRate}, cascade), DspStatus::kBadArgument);
  EXPECT_THAT(cascade, testing::ElementsAre(10, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1));
}

}  // namespace
