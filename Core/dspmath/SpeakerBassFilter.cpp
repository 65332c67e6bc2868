// Everything here is double arithmetic, rounded to float once. The parentheses fix the last bits of the packed words.
#include "dspmath/SpeakerBassFilter.h"

#include <array>
#include <cmath>
#include <numbers>

#include "dspmath/BiquadBands.h"
#include "dspmath/FixedPoint.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * kPi;

struct Resonator {
  double frequency;  // Hz
  double gainDb;     // at that frequency
  double q;
};

struct Tuning {
  Resonator lower;
  Resonator upper;
  double allPassFrequency;  // Hz
};

Tuning TuningFor(double f) {
  constexpr double kSmallSpeaker = 275;  // Hz
  if (f < kSmallSpeaker) return {{1.01 * f, -2.5, 2.1}, {1.75 * f, 6.1, 1.34}, f * 2.835};
  return {{1.05 * f, 1.5, 1.77}, {(1.05 * f) + 147, 5.4, 1.82}, (f * 1.701) + 283.5};
}

// Here d and p are the analogue corner and the scaled sample rate of a bilinear transform without
// prewarping. The results satisfy 2b + a = 1, which gives b (1 + z^-1) / (1 - a z^-1) unity gain
// at DC. For 100 Hz at 48000 Hz, b is about 0.00652 and a about 0.98697.
void DesignOnePole(double frequency, double sampleRate, std::span<float, 2> out) {
  constexpr double kThreeDb = 0.6907755278982138;  // ln(10^0.3)
  const double d = frequency * kTwoPi;
  const double p = std::sqrt(std::exp(kThreeDb) - 1) * (sampleRate * 2);
  out[0] = static_cast<float>(d / (d + p));
  out[1] = static_cast<float>((p - d) / (d + p));
}

double Magnitude(double re, double im) { return std::sqrt(re * re + im * im); }

// gain (1 - z^-2) / (1 - a1 z^-1 - a2 z^-2). The gain word depends on the precision of the cosine that it is
// normalised with.
template <typename Cosine>
void DesignResonator(const Resonator& resonator, double sampleRate, std::span<float, 3> out) {
  const auto [frequency, gainDb, q] = resonator;
  const double w = (frequency * kTwoPi) / sampleRate;
  // The root is real only for q above 0.5; the tunings here use 1.34 to 2.1. The frequency must
  // lie strictly between zero and half the sample rate, because the numerator below vanishes at
  // both ends.
  const double poleAngle = std::sqrt(1 - 1 / ((q * 4) * q)) * w;
  const double a1 = std::cos(poleAngle) * (std::exp((frequency * -kPi) / (sampleRate * q)) * 2);
  const double a2 = -std::exp((frequency * -kTwoPi) / (sampleRate * q));

  const double cosW = static_cast<Cosine>(std::cos(w));
  const double sinW = std::sin(w);
  const double cos2W = cosW * cosW - sinW * sinW;
  const double sin2W = 2 * sinW * cosW;
  // Both magnitudes are taken at w after multiplying through by z^2, which has magnitude one on
  // the unit circle and so leaves their ratio unchanged.
  const double denominator = Magnitude((cos2W - cosW * a1) - a2, sin2W - sinW * a1);
  const double numerator = Magnitude(1 - cos2W, sin2W);

  // Dividing by the filter's own response at w makes the gain there exactly gainDb; the minus sign
  // inverts the output.
  out[0] = static_cast<float>(-((denominator * DbToLinear(gainDb)) / numerator));
  out[1] = static_cast<float>(a1);
  out[2] = static_cast<float>(a2);
}

void PackResonators(float frequency, int32_t sampleRate, std::span<int32_t> words) {
  // The one-pole coefficients stay below one in magnitude and fit Q31. A resonator's a1 can come
  // close to 2, so its three words give up one fraction bit for the range of Q30.
  constexpr std::array<int, kSpeakerResonatorCount> kFractionBits = {31, 31, 30, 30, 30, 30, 30, 30};
  std::array<float, kSpeakerResonatorCount> coefficients{};
  DesignSpeakerResonators(sampleRate, coefficients, frequency);
  for (size_t i = 0; i < coefficients.size(); ++i) words[i] = ToFixed<int32_t>(coefficients[i], kFractionBits[i]);
}

}  // namespace

void DesignSpeakerResonators(int32_t sampleRate, std::span<float, kSpeakerResonatorCount> coefficients,
                             double frequency) {
  const Tuning tuning = TuningFor(frequency);
  DesignOnePole(frequency, sampleRate, coefficients.first<2>());
  DesignResonator<float>(tuning.lower, sampleRate, coefficients.subspan<2, 3>());
  DesignResonator<double>(tuning.upper, sampleRate, coefficients.last<3>());
}

DspStatus DesignSpeakerBassFilter(float firstFrequency, float secondFrequency, int32_t sampleRate,
                                  std::span<int32_t> block, std::span<std::byte> work) {
  // Both sizes are checked before the first write, since PackResonators relies on having eight
  // words at each offset.
  if (block.size() < kSpeakerBlockWordCount || work.size() < kSpeakerWorkBufferSize) return DspStatus::kBadArgument;
  PackResonators(firstFrequency, sampleRate, block);
  PackResonators(secondFrequency, sampleRate, block.subspan(kSpeakerResonatorCount));

  const BiquadBand allPass[] = {{.type = BandType::kAllPass,
                                 .frequency = static_cast<float>(TuningFor(firstFrequency).allPassFrequency),
                                 .q = 1}};
  return DesignBiquadBandsInt32({allPass, sampleRate}, block.subspan(2 * kSpeakerResonatorCount), work);
}
