// The records of the built-in headphone-EQ tables and their parameter blocks.
//
// The blocks hold no measured responses: behind its header, every filter is a unit impulse. The module never reads
// them, and together they come to 745 KiB, so a record keeps only the header and computes its block when asked.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WireBlock.h"

// Sixteen bytes that no two blocks share.
struct InBuiltBlockId {
  enum class Kind : uint32_t { kPreset = 1, kEq = 2 };

  Kind kind;
  uint32_t configuration;
  int32_t sampleRate;
  int32_t index;
};

// Followed by one InBuiltChannelFilter per channel.
struct InBuiltPresetHeader {
  InBuiltBlockId id;
  uint32_t channelMask;
  int32_t channelCount;
  int32_t filterLength = 1024;
  int32_t sampleRate;
  int32_t level;  // Q15
  int32_t tuning;
};
static_assert(kIsWireBlock<InBuiltPresetHeader, 40>);

struct InBuiltChannelFilter {
  int16_t words[2050] = {INT16_MAX};  // Q15
};
static_assert(sizeof(InBuiltChannelFilter) == 4100);

struct InBuiltEqHeader {
  static constexpr int16_t kFractionBits = 14;

  InBuiltBlockId id;
  int32_t sampleRate;
  int32_t coefficientCount = 128;
  int16_t fractionBits[2] = {kFractionBits, kFractionBits};
};

struct InBuiltEqBlock {
  InBuiltEqHeader header;
  int32_t coefficients[128] = {1 << InBuiltEqHeader::kFractionBits};
};
static_assert(kIsWireBlock<InBuiltEqBlock, 540>);

struct InBuiltPresetRecord {
  int32_t index;
  const char* name;
  uint32_t channelMask;
  uint32_t blobSize;
  InBuiltPresetHeader header;

  std::vector<uint8_t> Blob() const;
};

struct InBuiltEqRecord {
  int32_t index;
  const char* name;
  uint32_t blobSize;
  InBuiltEqHeader header;

  std::vector<uint8_t> Blob() const;
};
