#include "hpeq/InBuiltBlocks.h"

namespace {

template <typename Block>
void Append(std::vector<uint8_t>& blob, const Block& block) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&block);
  blob.insert(blob.end(), bytes, bytes + sizeof(block));
}

}  // namespace

std::vector<uint8_t> InBuiltPresetRecord::Blob() const {
  std::vector<uint8_t> blob;
  Append(blob, header);
  for (int32_t channel = 0; channel < header.channelCount; ++channel) Append(blob, InBuiltChannelFilter{});
  return blob;
}

std::vector<uint8_t> InBuiltEqRecord::Blob() const {
  std::vector<uint8_t> blob;
  Append(blob, InBuiltEqBlock{header});
  return blob;
}
