// The fixed-size parameter blocks of the Skylake post-processing module, byte for byte as its driver reads them.
// An enable is 0 or 1; Qn is a fixed-point word with n fraction bits, and a gain is a linear factor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "intel/controls/CustomFilters.h"
#include "platform/WireBlock.h"

namespace ZELAPOIntelDSP_SKL {

// The integer bits of each format, sign included, which is how the field setters are told a format.
inline constexpr int32_t kQ15 = 1;
inline constexpr int32_t kQ13 = 3;
inline constexpr int32_t kQ12 = 4;
inline constexpr int32_t kQ31 = 1;
inline constexpr int32_t kQ29 = 3;
inline constexpr int32_t kQ26 = 6;

struct At3dBlock {
  static constexpr uint32_t kId = 0x10014401;
  static constexpr const char* kName = "ZEL_PARAM_ATLTON3D_AT3D_CONTROLS_STU";
  static constexpr int32_t kLastMainTech = 5;
  int32_t processEnable = 0;
  int16_t headroomGain = 0;  // Q15
  int16_t bypassGain = 0;    // Q15
  int32_t mainTech = 0;      // 0 none, 1 WUXHD, 2 QSHD, 3 RC3D, 4 WRHP, 5 LVHD
  int32_t hpfEnable = 0;
};
static_assert(kIsWireBlock<At3dBlock, 16>);

struct LwisHdBlock {
  static constexpr uint32_t kId = 0x10014402;
  static constexpr const char* kName = "ZEL_PARAM_ATLTON3D_LWISHD_CONTROLS_STU";
  int32_t enable = 0;
  int16_t lkfs = 0;  // Q15
  int16_t reserved = 0;
  int32_t levelIntensity = 0;  // Q31
};
static_assert(kIsWireBlock<LwisHdBlock, 12>);

struct VoxlucentBlock {
  static constexpr uint32_t kId = 0x10014403;
  static constexpr const char* kName = "ZEL_PARAM_ATLTON3D_VXLC_CONTROLS_STU";
  int32_t enable = 0;
  int16_t clarityGain = 0;  // Q15
  int16_t reserved = 0;
  int32_t processGain = 0;  // Q29
};
static_assert(kIsWireBlock<VoxlucentBlock, 12>);

struct CommonBlock {
  static constexpr uint32_t kId = 0x10014404;
  static constexpr const char* kName = "ZEL_PARAM_ATLTON3D_COMMONCONTROLS_CONTROLS_STU";
  int32_t lvhdEnable = 0;
  int16_t lvhdLevel = 0;  // Q15
  int16_t reserved1 = 0;
  int32_t speakerAudioSize = 0;     // 0 (40 Hz) to 8 (400 Hz), or kCustomFrequency
  int32_t speakerAnalysisSize = 0;  // likewise
  int32_t splitAnalysisEnable = 0;
  int32_t levelIndependentEnable = 0;
  int32_t lvhdMode = 0;          // 0 mono, 1 stereo
  int16_t compressorLevel = 0;   // Q15
  int16_t bassClarityLevel = 0;  // Q15
  int32_t definitionEnable = 0;
  int16_t definitionLevel = 0;  // Q15
  int16_t reserved2 = 0;
};
static_assert(kIsWireBlock<CommonBlock, 40>);

struct Rc3dBlock {
  static constexpr uint32_t kId = 0x10014405;
  static constexpr const char* kName = "ZEL_PARAM_ATLTON3D_RC3D_CONTROLS_STU";
  int32_t sgEnable = 0;
  int16_t sgLevel = 0;           // Q15
  int16_t quadrasonicLevel = 0;  // Q15
  int16_t spaceLevel = 0;        // Q15
  int16_t centerLevel = 0;       // Q15
  int16_t focusLevel = 0;        // Q15
  int16_t reserved = 0;
  int32_t spaceHpfEnable = 0;
  int32_t spaceHpfCutoff = 0;  // 0 (80 Hz) to 8 (800 Hz), or kCustomFrequency
  int32_t surroundBoostEnable = 0;
};
static_assert(kIsWireBlock<Rc3dBlock, 28>);

struct WrhpBlock {
  static constexpr uint32_t kId = 0x10014406;
  static constexpr const char* kName = "ZEL_PARAM_ATLTON3D_WRHP_CONTROLS_STU";
  int32_t decoderEnable = 0;
  int32_t decoderMode = 0;  // 1 cinema, 4 music
  int32_t sgEnable = 0;
  int16_t sgLevel = 0;  // Q15
  int16_t reserved = 0;
};
static_assert(kIsWireBlock<WrhpBlock, 16>);

struct GeqBlock {
  static constexpr uint32_t kId = 0x10014407;
  static constexpr const char* kName = "ZEL_PARAM_ATLTON3D_GEQ_CONTROLS_STU";
  static constexpr size_t kBandCount = 5;
  static constexpr int16_t kMinGain = 725;    // -15 dB
  static constexpr int16_t kMaxGain = 23060;  // +15 dB
  int32_t enable = 0;
  std::array<int16_t, kBandCount> bandGains{};  // Q12; 100 Hz, 300 Hz, 1 kHz, 3 kHz, 10 kHz
  int16_t reserved = 0;
};
static_assert(kIsWireBlock<GeqBlock, 16>);

struct ToneBlock {
  static constexpr uint32_t kId = 0x10014408;
  static constexpr const char* kName = "ZEL_PARAM_ATLTON3D_TONE_CONTROLS_CONTROLS_STU";
  int32_t enable = 0;
  int32_t bassGain = 0;    // steps from -12 to 12
  int32_t trebleGain = 0;  // likewise
};
static_assert(kIsWireBlock<ToneBlock, 12>);

struct AeqBlock {
  static constexpr uint32_t kId = 0x10014409;
  static constexpr const char* kName = "ZEL_PARAM_ATLTON3D_AEQ_CONTROLS_STU";
  int32_t enable = 0;
  int16_t bypassGain = 0;  // Q15
  int16_t reserved = 0;
};
static_assert(kIsWireBlock<AeqBlock, 8>);

struct MasterVolumeBlock {
  static constexpr uint32_t kId = 0x1001440A;
  static constexpr const char* kName = "ZEL_PARAM_ATLTON3D_MVOL_CONTROLS_STU";
  int32_t enable = 0;
  int32_t volumeStep = 0;  // 0 to 100
  int32_t balance = 0;     // -10 to 10
  int32_t muteEnable = 0;
};
static_assert(kIsWireBlock<MasterVolumeBlock, 16>);

struct HardLimiterBlock {
  static constexpr uint32_t kId = 0x1001440B;
  static constexpr const char* kName = "ZEL_PARAM_ATLTON3D_HARDLIMITER_CONTROLS_STU";
  int32_t enable = 0;
  int16_t outputGain = 0;  // Q13
  int16_t reserved1 = 0;
  int32_t delayLength = 0;  // 60 to 240
  int32_t anticlipEnable = 0;
  int16_t anticlipLevel = 0;  // Q15
  int16_t reserved2 = 0;
};
static_assert(kIsWireBlock<HardLimiterBlock, 20>);

struct AdvGainBlock {
  static constexpr uint32_t kId = 0x1001440C;
  static constexpr const char* kName = "ZEL_PARAM_ATLTON3D_ADVGAIN_CONTROLS_STU";
  int16_t firstWord = 0;               // No control feeds it.
  int16_t wuxhdInputGain = 0;          // Q15
  int16_t qshdInputGain = 0;           // Q15
  int16_t rc3dInputGain = 0;           // Q15
  int16_t wrhpInputGain = 0;           // Q15
  int16_t lvhdInputGain = 0;           // Q15
  int16_t geqInputGain = 0;            // Q15
  int16_t toneInputGain = 0;           // Q15
  int16_t aeqInputGain = 0;            // Q15
  int16_t lvhdReferenceOffset = 0;     // Q12
  int32_t hardLimiterBoostOffset = 0;  // Q26
};
static_assert(kIsWireBlock<AdvGainBlock, 24>);

struct AT3DLVSpeakerFilterBlock {
  static constexpr uint32_t kId = 0x1001440F;
  ZELAPOIntelDSP_Utils::SpeakerFilterWords words{};
};
static_assert(kIsWireBlock<AT3DLVSpeakerFilterBlock, 96>);

struct AT3DSpaceHPFBlock {
  static constexpr uint32_t kId = 0x10014410;
  ZELAPOIntelDSP_Utils::SpaceHPFWords words{};
};
static_assert(kIsWireBlock<AT3DSpaceHPFBlock, 32>);

struct CommonConfigBlock {
  static constexpr uint32_t kId = 0x10014411;
  static constexpr const char* kName = "ZEL_PARAM_ATLTON3D_COMMON_CNFG_CONTROLS_STU";
  uint32_t sampleRate = ZELAPOIntelDSP_Utils::kDspSampleRate;
};
static_assert(kIsWireBlock<CommonConfigBlock, 4>);

}  // namespace ZELAPOIntelDSP_SKL
