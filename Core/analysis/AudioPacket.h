// A view of one packet of captured audio.
#pragma once

#include <cstddef>
#include <span>

struct AudioPacket {
  size_t Frames() const { return samples.size() / channels; }
  float Sample(size_t frame, size_t channel) const { return samples[frame * channels + channel]; }

  std::span<const float> samples;  // Interleaved by channel.
  size_t channels = 1;             // Never 0.
};
