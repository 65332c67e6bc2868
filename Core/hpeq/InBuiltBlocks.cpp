/*
 * Builds a record's parameter block on demand as a fresh byte vector that the caller owns: the
 * stored header first, then default-initialised filters or coefficients.
 */
#include "hpeq/InBuiltBlocks.h"

#include <cstring>

std::vector<uint8_t> InBuiltPresetRecord::Blob() const {
  const InBuiltChannelFilter filter;
  // With six channels this is 40 + 6 * 4100 = 24640 bytes.
  std::vector<uint8_t> blob(sizeof(header) + static_cast<size_t>(header.channelCount) * sizeof(filter));
  std::memcpy(blob.data(), &header, sizeof(header));
  for (size_t offset = sizeof(header); offset < blob.size(); offset += sizeof(filter)) {
    std::memcpy(&blob[offset], &filter, sizeof(filter));
  }
  return blob;
}

std::vector<uint8_t> InBuiltEqRecord::Blob() const {
  const InBuiltEqBlock block = {header};
  const auto* bytes = reinterpret_cast<const uint8_t*>(&block);
  return {bytes, bytes + sizeof(block)};
}
