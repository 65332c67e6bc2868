// The headphone configurations built into the module, one table for each configuration and sample rate.
#pragma once

#include <span>
#include <string_view>

#include "hpeq/InBuiltBlocks.h"
#include "hpeq/ProfileStatus.h"

struct InBuiltConfigDescriptor {
  std::string_view configName;
  std::string_view fileName;  // Of the same configuration as the external manager keeps it.
  std::span<const InBuiltPresetRecord> presets;
  std::span<const InBuiltEqRecord> eqs;
  int32_t sampleRate;
};

class ZELConfigAPOInBuilt {
 public:
  // The first table of that rate whose name contains the given one, so the empty name finds the first; or null.
  static const InBuiltConfigDescriptor* FindConfiguration(std::string_view configName, int32_t sampleRate) noexcept;

  // The name lives as long as the module.
  static int32_t GetHeadphoneNameByIndex(const char* configName, int32_t sampleRate, int32_t index,
                                         const char** name) noexcept;
};
