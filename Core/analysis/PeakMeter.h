// The largest absolute sample of each of the first eight channels since the meter was last read.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "analysis/AudioPacket.h"

class PeakMeter {
 public:
  static constexpr size_t kChannels = 8;
  using Peaks = std::array<float, kChannels>;

  void Add(const AudioPacket& packet) noexcept {
    const size_t channels = std::min(packet.channels, kChannels);
    for (size_t frame = 0; frame < packet.Frames(); ++frame) {
      for (size_t channel = 0; channel < channels; ++channel) {
        // In this order of arguments a sample that is not a number leaves the peak alone.
        m_peaks[channel] = std::max(m_peaks[channel], std::abs(packet.Sample(frame, channel)));
      }
    }
  }

  Peaks Take() noexcept { return std::exchange(m_peaks, {}); }

 private:
  Peaks m_peaks{};
};
