// Everything here is double arithmetic, rounded to float once. The parentheses fix the last bits of the packed words.
#include "dspmath/BiquadBands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "dspmath/FixedPoint.h"
#include "dspmath/SectionPacking.h"
#include "dspmath/SectionScaling.h"

namespace {

// What the formulas of all band types are made of.
struct Terms {
  // The members are initialised in the order of their declaration, and later ones use earlier
  // ones, so that order must stay. Low and high pass take their q from the gain and ignore band.q:
  // level 1 gives q 1.
  Terms(const BiquadBand& band, int32_t sampleRate)
      : level(DbToLinear(band.gainDb)),
        rootLevel(std::sqrt(level)),
        q(band.type == BandType::kLowPass || band.type == BandType::kHighPass ? level : band.q),
        w0((band.frequency * (2 * std::numbers::pi)) / sampleRate),
        c(std::cos(w0)),
        alpha(std::sin(w0) / (q * 2)) {}

  double level;
  double rootLevel;
  double q;
  double w0;  // radians per sample
  double c;
  double alpha;
};

// The feedback terms a1 and a2 are stored with their sign turned, so a section adds them: y = b0*x
// + b1*x1 + b2*x2 + a1*y1 + a2*y2.
BiquadSection Rounded(double b0, double b1, double b2, double a1, double a2) {
  return {static_cast<float>(b0), static_cast<float>(b1), static_cast<float>(b2), static_cast<float>(a1),
          static_cast<float>(a2)};
}

// Taking cut as 1 for a boost and as the level for a cut makes the two exact inverses: with level
// 4, b0 is (4k + 1) / (k + 1), and with level 1/4 it is (k + 1) / (4k + 1). At level 1 the zeros
// cancel the poles and the signal passes unchanged.
BiquadSection SymmetricPeaking(const Terms& x) {
  const double cut = std::min(x.level, 1.0);
  const double k = std::tan(x.w0 / (x.q * 3));
  const double e = 1 / (k + cut);
  const double a1 = x.c * ((e * 2) * cut);
  return Rounded((k * x.level + cut) * e, -a1, (cut - k * x.level) * e, a1, (k - cut) * e);
}

// A high shelf is a low shelf mirrored about a quarter of the sample rate: the cosine, b1 and a1 change their sign.
BiquadSection Shelf(const Terms& x, double sign) {
  constexpr double kSteepest = 0.0081;  // keeps the root real however large the slope
  const double s = x.rootLevel;
  // Here q is the slope of the shelf. A steep one can turn the sum negative: q 4 and level 16 give
  // -0.75 * 17 + 8 = -4.75, which is raised to 0.0081 before the root is taken.
  const double slopeTerm = std::max(((1 / x.q) - 1) * (x.level + 1) + s * 2, kSteepest);
  // The factor q * 2 undoes the division in x.alpha and leaves the sine of w0.
  const double alpha = x.alpha * (std::sqrt(slopeTerm) * (x.q * 2));
  const double c = x.c * sign;
  const double p = s + 1;
  const double m = s - 1;
  const double e = 1 / ((p + m * c) + alpha);
  return Rounded(((p - m * c) + alpha) * (e * s), (m - p * c) * ((e * 2 * sign) * s), ((p - m * c) - alpha) * (e * s),
                 (p * c + m) * (e * 2 * sign), -(((p + m * c) - alpha) * e));
}

BiquadSection LowShelf(const Terms& x) { return Shelf(x, 1); }
BiquadSection HighShelf(const Terms& x) { return Shelf(x, -1); }

// The pole pair that the remaining types share; t normalises a0 to 1.
struct Poles {
  // t must be declared first, because a1 and a2 are computed from it.
  Poles(double alpha, double c) : t(1 / (alpha + 1)), a1((t * 2) * c), a2(-((1 - alpha) * t)) {}

  BiquadSection Under(double b0, double b1, double b2) const { return Rounded(b0, b1, b2, a1, a2); }

  double t;
  double a1;
  double a2;
};

// The gain at 0 Hz is 1 whatever the level, which has served as q and shapes only the resonance.
BiquadSection LowPass(const Terms& x) {
  const Poles poles(x.alpha, x.c);
  const double u = (1 - x.c) * poles.t;
  return poles.Under(u * 0.5, u, u * 0.5);
}

// The mirror of LowPass: the gain is 1 at half the sample rate and zero at 0 Hz.
BiquadSection HighPass(const Terms& x) {
  const Poles poles(x.alpha, x.c);
  const double u = (x.c + 1) * poles.t;
  return poles.Under(u * 0.5, -u, u * 0.5);
}

// The gain at the band's frequency is the level itself.
BiquadSection BandPass(const Terms& x) {
  const Poles poles(x.alpha, x.c);
  const double b0 = (poles.t * x.alpha) * x.level;
  return poles.Under(b0, 0, -b0);
}

// The numerator is the denominator reversed and scaled, so every frequency gets the gain level and
// only the phase varies.
BiquadSection AllPass(const Terms& x) {
  const Poles poles(x.alpha, x.c);
  return poles.Under(-poles.a2 * x.level, -poles.a1 * x.level, x.level);
}

BiquadSection Notch(const Terms& x) {
  const Poles poles(x.alpha, x.c);
  return poles.Under(poles.t, -poles.a1, poles.t);
}

// Dividing alpha by the root of the level and multiplying it back by the level splits the gain
// evenly between poles and zeros: level 4 gives alpha / 2 and alpha * 2, whose ratio is the gain
// of 4 at the centre.
BiquadSection Peaking(const Terms& x) {
  const double alpha = x.alpha / x.rootLevel;
  const Poles poles(alpha, x.c);
  const double boost = alpha * x.level;
  return poles.Under((boost + 1) * poles.t, -poles.a1, (1 - boost) * poles.t);
}

BiquadSection Gain(const Terms& x) { return Rounded(x.level, 0, 0, 0, 0); }

// By BandType.
constexpr std::array kDesigners = {SymmetricPeaking, LowShelf, HighShelf, LowPass, HighPass,
                                   BandPass,         AllPass,  Notch,     Peaking, Gain};

// Turns the polarity through the feedforward terms alone; changing a1 or a2 would move the poles.
BiquadSection Inverted(const BiquadSection& s) { return {-s.b0, -s.b1, -s.b2, s.a1, s.a2}; }

}  // namespace

DspStatus DesignBiquadBands(const BiquadBandSet& set, std::span<float> cascade) {
  if (cascade.size() < CascadeFloatCount(set.bands.size())) return DspStatus::kBadArgument;

  size_t sections = 0;
  for (const BiquadBand& band : set.bands) {
    const auto type = static_cast<size_t>(band.type);
    // Must precede the table lookup, which has no bounds check. Sections of earlier bands stay
    // written in the cascade when a later band is refused.
    if (ReachesNyquist(band.frequency, set.sampleRate) || type >= kDesigners.size()) return DspStatus::kBadArgument;
    const BiquadSection section = kDesigners[type](Terms(band, set.sampleRate));
    WriteSection(cascade, sections++, band.invert ? Inverted(section) : section);
  }
  WriteGain(cascade, sections, 1.0f);
  return DspStatus::kOk;
}

DspStatus DesignBiquadBandsInt32(const BiquadBandSet& set, std::span<int32_t> block, std::span<std::byte> work) {
  const size_t sections = set.bands.size();
  const auto space = DesignWorkspace::In(work, sections);
  // The order matters: scaling works on the cascade that the design has just written, and packing
  // reads the scaled one.
  if (!space || DesignBiquadBands(set, space->cascade) != DspStatus::kOk ||
      ScaleSectionsByL1Norm(space->cascade, sections, space->scratch) != DspStatus::kOk) {
    return DspStatus::kBadArgument;
  }
  // The first argument counts two per section, so three bands pass 6.
  return PackSectionsInt32(static_cast<int32_t>(2 * sections), space->cascade, block);
}
