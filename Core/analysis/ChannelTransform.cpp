#include "analysis/ChannelTransform.h"

#include <algorithm>
#include <new>

#include "dspmath/FftRegistry.h"
#include "dspmath/FftTransform.h"

namespace {

constexpr FftKey kFftKey{ChannelTransform::kBlockSize, 1};
const FftRegistration g_fft(kFftKey);

FftSetup CopyRegisteredSetup() {
  std::array<std::byte, FftGetSetupRecordSize()> memory;
  const FftSetup* setup = nullptr;
  // The setup is missing only when there was no memory for it while the module loaded.
  if (FftGetSetup(setup, memory, nullptr, nullptr, kFftKey) != DspStatus::kOk) throw std::bad_alloc();
  return *setup;
}

}  // namespace

ChannelTransform::ChannelTransform(size_t channel)
    : m_channel(channel), m_setup(CopyRegisteredSetup()), m_queue(kBlockSize) {}

ChannelTransform::Block ChannelTransform::Add(const AudioPacket& packet) {
  const size_t channel = std::min(m_channel, packet.channels - 1);
  for (size_t frame = 0; frame < packet.Frames(); ++frame) m_queue.push_back(packet.Sample(frame, channel));
  if (m_queue.size() < kBlockSize) m_queue.resize(kBlockSize);

  // Nobody would see the transforms of the older blocks.
  const auto blocksEnd = m_queue.end() - static_cast<ptrdiff_t>(m_queue.size() % kBlockSize);
  Block block;
  std::copy(blocksEnd - kBlockSize, blocksEnd, block.begin());
  m_queue.erase(m_queue.begin(), blocksEnd);
  FftRealTransform(m_setup, block, block);
  return block;
}
