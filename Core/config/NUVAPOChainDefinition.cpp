#include "config/NUVAPOChainDefinition.h"

#include <algorithm>

#include "platform/Text.h"

namespace {

struct ChannelLayout {
  std::wstring_view name;
  int32_t mask;
};

constexpr ChannelLayout kLayouts[] = {
    {L"Mono", 1},         {L"Stereo", 2},         {L"5.1 Surround", 4},
    {L"7.1 Surround", 8}, {L"11.1 Surround", 16}, {L"Any", kAnyChannelLayout},
};

bool IsSpecific(int32_t mask) { return mask != kNoChannelLayout && mask != kAnyChannelLayout; }

}  // namespace

int32_t ChannelMaskFromName(const wchar_t* token) {
  for (const auto& [name, mask] : kLayouts) {
    if (TextOf(token).find(name) != std::wstring_view::npos) return mask;
  }
  return kNoChannelLayout;
}

int32_t ParseChannelMaskList(std::wstring_view text) {
  int32_t mask = kNoChannelLayout;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find_first_of(L";,", start), text.size());
    mask |= ChannelMaskFromName(std::wstring(text.substr(start, end - start)).c_str());
    start = end + 1;
  }
  return mask;
}

bool NUVAPOChainDefinition::FindChain(int32_t inputMask, int32_t outputMask, NUVAPOChainEntry& out,
                                      bool isRender) const {
  if (!IsSpecific(inputMask) || !IsSpecific(outputMask)) return false;
  const auto found = std::ranges::find_if(m_chains, [&](const NUVAPOChainEntry& chain) {
    return (chain.inputMask & inputMask) && (chain.outputMask & outputMask) && chain.isRender == isRender;
  });
  if (found == m_chains.end()) return false;
  out = *found;
  return true;
}
