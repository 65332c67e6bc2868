// The processing chains of one operating mode: which technology processes run for which channel layouts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/NUVKTLValueList.h"

// A channel mask has one bit for each layout.
constexpr int32_t kNoChannelLayout = 0;
constexpr int32_t kAnyChannelLayout = -1;

// The first layout whose name occurs in the token. Null counts as empty.
int32_t ChannelMaskFromName(const wchar_t* token);
// All layouts of a list that ';' or ',' separates.
int32_t ParseChannelMaskList(std::wstring_view text);

struct NUVAPOProcessRef {
  std::string techId;
  std::string instanceId;
  std::string hook;
};

struct NUVAPOChainEntry {
  int32_t inputMask = kAnyChannelLayout;
  int32_t outputMask = kAnyChannelLayout;
  bool isRender = true;
  std::vector<NUVAPOProcessRef> processes;
  NUVKTLValueList controls;
};

class NUVAPOChainDefinition {
 public:
  NUVAPOChainDefinition() = default;
  explicit NUVAPOChainDefinition(std::vector<NUVAPOChainEntry> chains) noexcept : m_chains(std::move(chains)) {}

  // The first chain that shares a layout with each mask. Asking for no layout or for any finds nothing.
  bool FindChain(int32_t inputMask, int32_t outputMask, NUVAPOChainEntry& out, bool isRender) const;

 private:
  std::vector<NUVAPOChainEntry> m_chains;
};
