// The six parameter blocks of the Qualcomm DSP, as its driver reads them, and how they follow from a mode's controls.
// Filters are designed for 48000 Hz; one that cannot be designed leaves its words zero.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "dspmath/Cascade.h"
#include "dspmath/SpeakerBassFilter.h"
#include "platform/WireBlock.h"
#include "qualcomm/QCControlValues.h"

enum class QCFeature : uint8_t {
  kProcess = 0x01,
  kWuxhd = 0x02,
  kWrhp = 0x04,
  kHpf = 0x08,
  kPeq = 0x10,
  kHardLimiter = 0x20,
};

struct QCEnableBlock {
  static constexpr uint32_t kId = 0x10005011;
  uint8_t features = 0;  // QCFeature bits
  std::array<uint8_t, 7> reserved{};
};
static_assert(kIsWireBlock<QCEnableBlock, 8>);

// The bass enhancement, with which both the WUXHD and the WRHP block end.
struct QCLvhd {
  int16_t level = 0;                                                // Q15
  int16_t compressorLevel = 0;                                      // Q15
  std::array<int32_t, 2 * kSpeakerResonatorCount> speakerFilter{};  // For the audio size, then for the analysis size.
};

struct QCWuxhdBlock {
  static constexpr uint32_t kId = 0x10005012;
  uint32_t flags = 0;
  int16_t inputGain = 0;  // Q15, like all gains and levels of this block
  int16_t outputGain = 0;
  int16_t bypassGain = 0;
  int16_t sgLevel = 0;
  int16_t definitionLevel = 0;
  int16_t centerLevel = 0;
  int16_t spaceLevel = 0;
  int16_t reserved = 0;
  int32_t fixedWord = 0x40000000;
  QCLvhd lvhd;
};
static_assert(kIsWireBlock<QCWuxhdBlock, 92>);

struct QCWrhpBlock {
  static constexpr uint32_t kId = 0x10005013;
  uint32_t flags = 0;
  int16_t inputGain = 0;  // Q15, like all gains and levels of this block
  int16_t outputGain = 0;
  int16_t bypassGain = 0;
  int16_t sgLevel = 0;
  int16_t definitionLevel = 0;
  int16_t reserved = 0;
  int32_t fixedWord = 0x10000000;
  QCLvhd lvhd;
};
static_assert(kIsWireBlock<QCWrhpBlock, 88>);

inline constexpr size_t kQCCascadeSections = 4;
using QCCascade = std::array<int32_t, BlockWordCount(kQCCascadeSections)>;

struct QCHpfBlock {
  static constexpr uint32_t kId = 0x10005014;
  int32_t order = 0;
  QCCascade cascade{};
};
static_assert(kIsWireBlock<QCHpfBlock, 108>);

struct QCPeqBlock {
  static constexpr uint32_t kId = 0x10005015;
  uint32_t flags = 0x3;  // Bits 4 to 7 enable the left bands, 8 to 11 the right ones.
  std::array<uint32_t, 2> fixedWords = {0x10001000, 0x1000};
  QCCascade left{};
  QCCascade right{};
};
static_assert(kIsWireBlock<QCPeqBlock, 220>);

struct QCHardLimiterBlock {
  static constexpr uint32_t kId = 0x10005016;
  int16_t inputGain = 0;   // Q13
  int16_t outputGain = 0;  // Q13
  int16_t bypassGain = 0;  // Q15
  int16_t reserved1 = 0;
  int32_t fixedWord1 = 22;
  int32_t boostOffset = 0;  // Q23
  int16_t limitLevel = 0;   // Q15
  int16_t reserved2 = 0;
  int32_t fixedWord2 = 1;
};
static_assert(kIsWireBlock<QCHardLimiterBlock, 24>);

QCWuxhdBlock BuildQCWuxhdBlock(const QCControlValues& controls);
QCWrhpBlock BuildQCWrhpBlock(const QCControlValues& controls);
// Nothing for an order that is negative or does not fit the block.
std::optional<QCHpfBlock> BuildQCHpfBlock(const QCControlValues& controls);
QCPeqBlock BuildQCPeqBlock(const QCControlValues& controls);
QCHardLimiterBlock BuildQCHardLimiterBlock(const QCControlValues& controls);
