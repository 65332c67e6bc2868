// One channel's magnitudes by frequency, as clients read them.
//
// Clients are calibrated to these values, so their peculiarities are part of the interface: a magnitude follows the
// real part of its bin, and so varies with a tone's phase; bin k is listed at the frequency of bin k + 1; and the bin
// width is rounded down to whole hertz, which can carry the last points on into the imaginary parts.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class Spectrum {
 public:
  Spectrum() = default;
  // From an output of FftRealTransform. There are no points when a bin is narrower than 1 Hz.
  Spectrum(std::span<const float> transform, uint32_t sampleRate);

  // The linear magnitude of the nearest point, the upper one of two that are equally near; 0 without points.
  float MagnitudeAt(uint32_t frequency) const noexcept;

 private:
  struct Point {
    double magnitude;
    uint32_t frequency;  // Hz.
  };

  std::vector<Point> m_points;  // In ascending frequency.
};
