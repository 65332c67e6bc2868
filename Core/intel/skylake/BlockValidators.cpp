/*
 * Checks the fields of a filled control block before it is sent. Each function hands groups of
 * fields to Require together with their common range. Nothing is clamped or corrected: a check
 * either returns with the block untouched or logs the offending value and raises.
 */
#include "intel/skylake/BlockValidators.h"

#include <initializer_list>
#include <limits>

#include "intel/controls/IntelLog.h"
#include "intel/controls/MappingTables.h"
#include "platform/Guarded.h"

namespace ZELAPOIntelDSP_SKL {
namespace {

// Both ends are allowed values. A range given only its low end has no upper limit.
struct Range {
  int32_t low;
  int32_t high = std::numeric_limits<int32_t>::max();
};

constexpr Range kEnable{0, 1};
constexpr Range kNotNegative{0};

// The block argument only supplies the type whose kName goes into the log. Fields of 16 bits widen
// to int32_t with their sign, so a level word of 0x8000 is seen as -32768 and fails kNotNegative.
template <typename Block>
void Require(const Block&, Range range, std::initializer_list<int32_t> fields) {
  for (const int32_t field : fields) {
    if (field >= range.low && field <= range.high) continue;
    DebugPrintA(IntelSite("ZELAPOIntelDSP_SKL::ValidateBlock"), "Error: [%s] %d is outside %d..%d\n", Block::kName,
                field, range.low, range.high);
    throw CAtlException(E_FAIL);
  }
}

}  // namespace

void ValidateAT3DControls(const At3dBlock& b) {
  Require(b, kEnable, {b.processEnable, b.hpfEnable});
  Require(b, kNotNegative, {b.headroomGain, b.bypassGain});
  Require(b, {0, At3dBlock::kLastMainTech}, {b.mainTech});
}

void ValidateAT3DLwisHDControls(const LwisHdBlock& b) {
  Require(b, kEnable, {b.enable});
  Require(b, kNotNegative, {b.lkfs, b.levelIntensity});
}

void ValidateAT3DVoxluceControls(const VoxlucentBlock& b) {
  // The ends are one half and three times 0x20000000.
  constexpr Range kHalfToThreefold{0x10000000, 0x60000000};
  Require(b, kEnable, {b.enable});
  Require(b, kNotNegative, {b.clarityGain});
  Require(b, kHalfToThreefold, {b.processGain});
}

void ValidateAT3DCommonControls(const CommonBlock& b) {
  Require(b, kEnable, {b.lvhdEnable, b.splitAnalysisEnable, b.levelIndependentEnable, b.definitionEnable});
  Require(b, kNotNegative, {b.lvhdLevel, b.compressorLevel, b.bassClarityLevel, b.definitionLevel});
  // Codes 0 to 8 are the listed sizes, and kCustomFrequency (9) is the highest code allowed.
  Require(b, {0, ZELAPOIntelDSP_Utils::kCustomFrequency}, {b.speakerAudioSize, b.speakerAnalysisSize});
  Require(b, {0, 2}, {b.lvhdMode});
}

void ValidateAT3DRC3DControls(const Rc3dBlock& b) {
  Require(b, kEnable, {b.sgEnable, b.spaceHpfEnable, b.surroundBoostEnable});
  Require(b, kNotNegative,
          {b.sgLevel, b.quadrasonicLevel, b.spaceLevel, b.centerLevel, b.focusLevel, b.spaceHpfCutoff});
}

void ValidateAT3DWRHPControls(const WrhpBlock& b) {
  Require(b, kEnable, {b.decoderEnable, b.sgEnable});
  // Rejects 0, while both kWRDecoderCinema (1) and kWRDecoderMusic (4) pass.
  Require(b, {1}, {b.decoderMode});
  Require(b, kNotNegative, {b.sgLevel});
}

void ValidateAT3DGEQControls(const GeqBlock& b) {
  Require(b, kEnable, {b.enable});
  // One call for each band, so the first bad gain ends the loop.
  for (const int16_t gain : b.bandGains) Require(b, {GeqBlock::kMinGain, GeqBlock::kMaxGain}, {gain});
}

void ValidateAT3DToneControls(const ToneBlock& b) {
  Require(b, kEnable, {b.enable});
  Require(b, {-12, 12}, {b.bassGain, b.trebleGain});
}

void ValidateAT3DAEQControls(const AeqBlock& b) {
  Require(b, kEnable, {b.enable});
  Require(b, kNotNegative, {b.bypassGain});
}

void ValidateAT3DMvolControls(const MasterVolumeBlock& b) {
  Require(b, kEnable, {b.enable, b.muteEnable});
  Require(b, {0, 100}, {b.volumeStep});
  Require(b, {-10, 10}, {b.balance});
}

void ValidateAT3DHdLmtControls(const HardLimiterBlock& b) {
  Require(b, kEnable, {b.enable, b.anticlipEnable});
  Require(b, kNotNegative, {b.outputGain, b.anticlipLevel});
  // Applies whether or not the limiter is enabled: a delay of 0 fails even in a block that is
  // switched off.
  Require(b, {60, 240}, {b.delayLength});
}

void ValidateAT3DAdvGainControls(const AdvGainBlock& b) {
  // Zero passes for each of these fields, and there is no upper limit.
  Require(b, kNotNegative,
          {b.wuxhdInputGain, b.qshdInputGain, b.rc3dInputGain, b.wrhpInputGain, b.lvhdInputGain, b.geqInputGain,
           b.toneInputGain, b.aeqInputGain, b.lvhdReferenceOffset, b.hardLimiterBoostOffset});
}

}  // namespace ZELAPOIntelDSP_SKL
