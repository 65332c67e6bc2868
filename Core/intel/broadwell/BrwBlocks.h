// The parameters of a Broadwell DSP: their type numbers, and the blocks of a fixed size. An enable is 0 or 1.
#pragma once

#include <array>
#include <cstdint>

#include "platform/WireBlock.h"

enum class BrwParameter : uint32_t {
  kProcessEnable = 0,  // int32
  kInputGain = 1,      // int16, Q15
  kOutputGain = 2,     // int16, Q15
  kBypassGain = 3,     // int16, Q15
  kHeadroomGain = 4,   // int16, Q15
  kHpfEnable = 5,      // int32
  kAeqEnable = 6,      // int32
  kLevelwise = 20,
  kQshd = 21,
  kHardLimiter = 22,
  kHpfCoefficients = 24,  // these three grow with their filter; see BrwCoefficients.h
  kPeqLeft = 25,
  kPeqRight = 26,
  kSpeakerFilter = 100,
  kSpaceHpf = 101,
};

// The integer bits, sign included, of a Q15 or Q31 word.
inline constexpr int32_t kBrwFractionIntBits = 1;

struct BrwLevelwiseControls {
  static constexpr BrwParameter kType = BrwParameter::kLevelwise;
  int32_t enable = 0;
  int16_t lkfs = 0;  // Q15
  int16_t reserved = 0;
  int32_t levelIntensity = 0;  // Q31
};
static_assert(kIsWireBlock<BrwLevelwiseControls, 12>);

struct BrwHardLimiterControls {
  static constexpr BrwParameter kType = BrwParameter::kHardLimiter;
  static constexpr int32_t kBoostGainIntBits = 6;
  static constexpr int32_t kOutputGainIntBits = 3;
  int32_t enable = 0;
  int32_t delayLength = 0;
  int32_t boostGain = 0;   // Q6.26
  int16_t outputGain = 0;  // Q3.13
  int16_t reserved = 0;
};
static_assert(kIsWireBlock<BrwHardLimiterControls, 16>);

struct BrwQSHDControls {
  static constexpr BrwParameter kType = BrwParameter::kQshd;
  int32_t enable = 0;
  int32_t inputMode = 0;  // a mask of channels
  int32_t surroundEnable = 0;
  int16_t surroundLevel = 0;  // Q15
  int16_t reserved1 = 0;
  int32_t spaceHpfEnable = 0;
  int32_t spaceHpfCutoff = 0;  // 0 (80 Hz) to 8 (800 Hz), or kCustomFrequency
  int32_t sgEnable = 0;
  int16_t sgLevel = 0;      // Q15
  int16_t spaceLevel = 0;   // Q15
  int16_t centerLevel = 0;  // Q15
  int16_t reserved2 = 0;
  int32_t headphoneEnable = 0;
  int32_t highBitRateEnable = 0;
  int32_t nuv3dMode = 0;  // 0 mono, 1 single speaker, 2 stereo
  int32_t lvhdEnable = 0;
  int16_t lvhdLevel = 0;  // Q15
  int16_t reserved3 = 0;
  int32_t speakerAudioSize = 0;     // 0 (40 Hz) to 8 (400 Hz), or kCustomFrequency
  int32_t speakerAnalysisSize = 0;  // the same
  int32_t splitAnalysisEnable = 0;
  int32_t lvhdMode = 0;          // 0 mono, 1 stereo
  int16_t bassClarityLevel = 0;  // Q15
  int16_t reserved4 = 0;
  int32_t definitionEnable = 0;
  int16_t definitionLevel = 0;  // Q15
  int16_t reserved5 = 0;
  int32_t focusEnable = 0;
  int16_t focusLevel = 0;  // Q15
  int16_t reserved6 = 0;
};
static_assert(kIsWireBlock<BrwQSHDControls, 92>);

struct BrwSpeakerFilterBlock {
  static constexpr BrwParameter kType = BrwParameter::kSpeakerFilter;
  std::array<int32_t, 24> words{};  // see dspmath/SpeakerBassFilter.h
};
static_assert(sizeof(BrwSpeakerFilterBlock) == 96);

struct BrwSpaceHPFBlock {
  static constexpr BrwParameter kType = BrwParameter::kSpaceHpf;
  std::array<int32_t, 8> words{};  // a packed cascade of one section
};
static_assert(sizeof(BrwSpaceHPFBlock) == 32);
