/*
 * Clamps the maximum and the split as they are set, then blends them with the level on request.
 */
#include "intel/controls/LevelMix.h"

#include <algorithm>

namespace ZELAPOIntelDSP_Utils {

void LevelMix::SetScale(float maxLevel) noexcept { m_maxLevel = std::clamp(maxLevel, 0.1f, 1.0f); }

void LevelMix::SetWeight(float boostSplit) noexcept { m_boostSplit = std::clamp(boostSplit, 0.0f, 1.0f); }

float LevelMix::Result() const noexcept {
  // At a split of 1 the upper part has no width, and the boost formula below would return the
  // maximum at any level.
  if (m_boostSplit >= 1) return m_maxLevel * m_level;
  // With a maximum of 0.8, a split of 0.25 and a level of 0.5, the split lies at 0.2; the result
  // is 0.1 without the boost and 0.5 with it.
  const float split = m_maxLevel * m_boostSplit;
  return m_boostEnable ? (m_maxLevel - split) * m_level + split : m_level * split;
}

}  // namespace ZELAPOIntelDSP_Utils
