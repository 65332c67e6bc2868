// Queues the samples of one channel and transforms them in blocks of 1024.
#pragma once

#include <array>
#include <deque>

#include "analysis/AudioPacket.h"
#include "dspmath/FftSetup.h"

class ChannelTransform {
 public:
  static constexpr size_t kBlockSize = 1024;
  using Block = std::array<float, kBlockSize>;

  // In a stream that lacks the channel, the stream's last one stands in. The queue starts with one block of zeros.
  explicit ChannelTransform(size_t channel);

  // Queues the packet and returns the transform of the newest whole block, in the layout of FftRealTransform. Every
  // packet yields one: a queue that holds less than a block is filled up with zeros.
  Block Add(const AudioPacket& packet);

 private:
  size_t m_channel;
  FftSetup m_setup;
  std::deque<float> m_queue;
};
