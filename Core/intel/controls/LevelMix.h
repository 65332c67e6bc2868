// Turns a level, its maximum and a boost into the one level that a Skylake block holds. All are fractions of 1.
//
// The split divides the range up to the maximum in two: the level runs through the lower part without the boost and
// through the upper part with it. A split of 1 is no split.
#pragma once

#include <cstdint>

namespace ZELAPOIntelDSP_Utils {

class LevelMix {
 public:
  void SetBase(float level) noexcept { m_level = level; }
  void SetScale(float maxLevel) noexcept;     // kept within 0.1..1
  void SetWeight(float boostSplit) noexcept;  // kept within 0..1
  void SetFlag(int32_t boostEnable) noexcept { m_boostEnable = boostEnable != 0; }

  float Result() const noexcept;

 private:
  float m_level = 0;
  float m_maxLevel = 1;
  float m_boostSplit = 1;
  bool m_boostEnable = false;
};

}  // namespace ZELAPOIntelDSP_Utils
