// Decimation in time, in place, on half-complex spectra throughout: a real signal's spectrum is symmetric, so each
// butterfly gives two bins, k and its mirror image.
#include "dspmath/FftTransform.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numbers>
#include <utility>

namespace {

// One bin, or one twiddle factor: cosine - i sine.
struct Phasor {
  float cosine = 0;
  float sine = 0;
};

constexpr Phasor operator*(Phasor a, Phasor b) {
  return {a.cosine * b.cosine - a.sine * b.sine, a.sine * b.cosine + a.cosine * b.sine};
}

// By the Taylor series, which has reached double precision after these terms for angles up to pi / 2.
constexpr Phasor UnitPhasor(double angle) {
  double cosine = 1;
  double sine = 1;
  for (int n = 22; n > 0; n -= 2) {
    cosine = 1 - cosine * angle * angle / (n * (n - 1));
    sine = 1 - sine * angle * angle / (n * (n + 1));
  }
  return {static_cast<float>(cosine), static_cast<float>(sine * angle)};
}

// The factor of bin k in the pass that makes spectra of length L is at L/4 + k, for k below L/4.
constexpr auto kTwiddles = [] {
  std::array<Phasor, kFftMaxSize / 2> twiddles{};
  for (size_t quarter = 4; quarter < twiddles.size(); quarter *= 2) {
    const double step = std::numbers::pi / 2 / static_cast<double>(quarter);
    for (size_t k = 0; k < quarter; ++k) twiddles[quarter + k] = UnitPhasor(step * static_cast<double>(k));
  }
  return twiddles;
}();

void ReverseBitOrder(const int16_t* swapList, float* x) {
  const int16_t* pair = swapList + 2;
  for (int left = swapList[0]; left > 0; --left, pair += 2) std::swap(x[pair[0]], x[pair[1]]);
}

// The spectrum of eight samples in bit-reversed order, scaled.
void Transform8(float* x, float scale) {
  const auto sumAndDifference = [&](size_t i) {
    const float a = x[i] * scale;
    const float b = x[i + 1] * scale;
    return std::pair{a + b, a - b};
  };
  const auto [sum0, difference0] = sumAndDifference(0);
  const auto [sum1, difference1] = sumAndDifference(2);
  const auto [sum2, difference2] = sumAndDifference(4);
  const auto [sum3, difference3] = sumAndDifference(6);

  constexpr float kRootHalf = std::numbers::sqrt2_v<float> / 2;
  const Phasor odd = {(difference2 - difference3) * kRootHalf, (difference2 + difference3) * kRootHalf};
  x[0] = (sum0 + sum1) + (sum2 + sum3);
  x[1] = difference0 + odd.cosine;
  x[2] = sum0 - sum1;
  x[3] = difference0 - odd.cosine;
  x[4] = (sum0 + sum1) - (sum2 + sum3);
  x[5] = odd.sine - difference1;
  x[6] = sum2 - sum3;
  x[7] = odd.sine + difference1;
}

// Makes one spectrum of those of the even and of the odd samples, which fill the two halves of x. The bins at a
// quarter and at three quarters of the length are in place already.
void MergeHalves(float* x, size_t length) {
  const size_t half = length / 2;
  const size_t quarter = length / 4;
  const float evenMean = x[0];
  x[0] = evenMean + x[half];
  x[half] = evenMean - x[half];
  for (size_t k = 1; k < quarter; ++k) {
    const Phasor even = {x[k], x[half - k]};
    const Phasor odd = Phasor{x[half + k], x[length - k]} * kTwiddles[quarter + k];
    x[k] = even.cosine + odd.cosine;
    x[length - k] = odd.sine + even.sine;
    x[half - k] = even.cosine - odd.cosine;
    x[half + k] = odd.sine - even.sine;
  }
}

// Scaling by a power of two is exact, so the first pass does all of it for the others.
void TransformPowerOfTwo(const int16_t* swapList, std::span<float> x) {
  const float scale = 1 / static_cast<float>(x.size());
  ReverseBitOrder(swapList, x.data());
  for (size_t start = 0; start < x.size(); start += 8) Transform8(&x[start], scale);
  for (size_t length = 16; length <= x.size(); length *= 2) {
    for (size_t start = 0; start < x.size(); start += length) MergeHalves(&x[start], length);
  }
}

// Any bin of a half-complex spectrum, which repeats with its length.
Phasor BinOf(std::span<const float> spectrum, size_t k) {
  k %= spectrum.size();
  const size_t mirror = spectrum.size() - k;
  if (k == 0 || k == mirror) return {spectrum[k], 0};
  return k < mirror ? Phasor{spectrum[k], spectrum[mirror]} : Phasor{spectrum[mirror], -spectrum[k]};
}

// The factor for `step` of the `size` steps round the circle, from the cosines of its upper half.
Phasor TwiddleOf(const float* cosines, size_t size, size_t step) {
  const auto cosine = [&](size_t k) { return cosines[std::min(k % size, size - k % size)]; };
  return {cosine(step), cosine(step + 3 * size / 4)};
}

// Deals the samples out to an odd number of power-of-two transforms, and sums each bin over them.
void TransformMixed(const FftSetup& setup, std::span<float> x) {
  const size_t size = x.size();
  const size_t base = FftBaseSize(size);
  const size_t parts = size / base;
  std::array<float, kFftMaxMixedSize> spectra;
  const auto spectrum = [&](size_t part) { return std::span(spectra).subspan(part * base, base); };

  for (size_t n = 0; n < size; ++n) spectrum(n % parts)[n / parts] = x[n];
  for (size_t part = 0; part < parts; ++part) TransformPowerOfTwo(setup.swapList, spectrum(part));

  const float scale = 1 / static_cast<float>(parts);
  for (size_t k = 0; k <= size / 2; ++k) {
    Phasor sum;
    for (size_t part = 0; part < parts; ++part) {
      const Phasor term = BinOf(spectrum(part), k) * TwiddleOf(setup.extra, size, part * k);
      sum = {sum.cosine + term.cosine, sum.sine + term.sine};
    }
    x[k] = sum.cosine * scale;
    if (k != 0 && k != size / 2) x[size - k] = sum.sine * scale;
  }
}

}  // namespace

void FftRealTransform(const FftSetup& setup, std::span<const float> in, std::span<float> out) {
  const auto size = static_cast<size_t>(setup.size);
  if (size == 0 || in.size() < size || out.size() < size) return;
  if (in.data() != out.data()) std::memmove(out.data(), in.data(), size * sizeof(float));

  if (FftGetSetupSize(setup.size) == 0) return;
  if (FftBaseSize(size) == size) {
    TransformPowerOfTwo(setup.swapList, out.first(size));
  } else {
    TransformMixed(setup, out.first(size));
  }
}
