#include "analysis/Spectrum.h"

#include <algorithm>
#include <cmath>
#include <iterator>

Spectrum::Spectrum(std::span<const float> transform, uint32_t sampleRate) {
  const auto size = static_cast<uint32_t>(transform.size());
  const uint32_t binWidth = sampleRate / size;
  if (binWidth == 0) return;

  const float rootOfSize = std::sqrt(static_cast<float>(size));
  m_points.reserve(size);
  uint32_t frequency = binWidth;
  for (const float entry : transform) {
    if (frequency >= sampleRate / 2) break;
    m_points.push_back({std::abs(entry) / rootOfSize * static_cast<float>(sampleRate) / 256, frequency});
    frequency += binWidth;
  }
}

float Spectrum::MagnitudeAt(uint32_t frequency) const noexcept {
  if (m_points.empty()) return 0;
  auto nearest = std::ranges::lower_bound(m_points, frequency, {}, &Point::frequency);
  if (nearest == m_points.end()) {
    --nearest;
  } else if (nearest != m_points.begin()) {
    const auto lower = std::prev(nearest);
    if (frequency - lower->frequency < nearest->frequency - frequency) nearest = lower;
  }
  return static_cast<float>(nearest->magnitude);
}
