// The setters of the blocks that hold mixed levels and custom filters: bass, speaker surround and headphone surround.
#include "intel/controls/CustomFilters.h"
#include "intel/controls/FieldSetters.h"
#include "intel/skylake/BlockSender.h"
#include "intel/skylake/BlockSetters.h"
#include "intel/skylake/MixedLevels.h"

namespace ZELAPOIntelDSP_SKL {

using namespace ZELAPOIntelDSP_Utils;

namespace {

// Each level is first tried as a mix with its maximum. When a control for that is missing, the
// level alone goes into the same field on the same scale, without maximum or boost. The two are
// tried apart, so a missing definition maximum does not undo the LVHD mix.
void ReadLvhdAndDefinitionLevels(const DebugLogSite& site, const ControlValueMap& controls, CommonBlock& block) {
  if (!TryControls(site, L"MSG: LVHD Max Level is not found %S\n", [&] {
        // The field is assigned only after the maximum and the boost are worked in, so a missing
        // control leaves it untouched for the fallback.
        block.lvhdLevel = ToQ15(WithLvhdBoost(ScaledLevel(kLvhdLevel, controls), site, controls));
      })) {
    SetPercentValue(kLvhdLevel.level, controls, block.lvhdLevel, kQ15);
  }
  if (!TryControls(site, L"MSG: Definition Max Level is not found %S\n",
                   [&] { block.definitionLevel = ToQ15(ScaledLevel(kDefinitionLevel, controls)); })) {
    SetPercentValue(kDefinitionLevel.level, controls, block.definitionLevel, kQ15);
  }
}

// The two custom sizes make one filter, so both are read although the audio size alone decides
// whether it is sent.
AT3DLVSpeakerFilterBlock ReadSpeakerFilter(const ControlValueMap& controls) {
  int32_t audioSize = 0;
  int32_t analysisSize = 0;
  SetIntegerValue("AT3D-LVHD Speaker Audio Custom Size", controls, audioSize);
  SetIntegerValue("AT3D-LVHD Speaker Analysis Custom Size", controls, analysisSize);
  return {DesignWholeSpeakerFilter(audioSize, analysisSize)};
}

struct SgMessages {
  const wchar_t* noControls;
  const wchar_t* noMaxLevel;
};

// The speech glimmer controls that serve both surround blocks. False for a mode that has separate ones for each.
template <typename Block>
bool ReadSharedSg(const DebugLogSite& site, const SgMessages& messages, const ControlValueMap& controls, Block& block) {
  // The outer attempt covers the switch and the level, the inner one only the maximum. A mode
  // without a maximum still gives true and keeps the plain level. After false the switch may
  // already be stored, so the caller has to write both fields again.
  return TryControls(site, messages.noControls, [&] {
    SetBoolField("AT3D-SG Enable", controls, block.sgEnable);
    // Written before the maximum is tried, because this value stays when there is none.
    SetPercentValue(kSgLevel.level, controls, block.sgLevel, kQ15);
    TryControls(site, messages.noMaxLevel, [&] { block.sgLevel = ToQ15(ScaledLevel(kSgLevel, controls)); });
  });
}

void ReadRc3dSg(const DebugLogSite& site, const ControlValueMap& controls, Rc3dBlock& block) {
  if (ReadSharedSg(site, {L"MSG: %S\n", L"MSG: AT3D SG Max Level is not found %S\n"}, controls, block)) {
    // The shared controls bring no separate focus level, so it follows the speech glimmer level,
    // copied after any maximum has been mixed in.
    block.focusLevel = block.sgLevel;
    return;
  }
  SetBoolField("AT3D-SpeechGlimmer Enable", controls, block.sgEnable);
  SetPercentValue("AT3D-SpeechGlimmer Level", controls, block.sgLevel, kQ15);
  SetPercentValue("AT3D-WUXHD Focus Level", controls, block.focusLevel, kQ15);
}

// Tries the same shared controls as ReadRc3dSg, so one set of them drives speech glimmer in both
// blocks.
void ReadWrhpSg(const DebugLogSite& site, const ControlValueMap& controls, WrhpBlock& block) {
  constexpr SgMessages kMessages{L"MSG:AT3D SG Level is not found %S\n", L"MSG:AT3D SG Max Level is not found %S\n"};
  if (ReadSharedSg(site, kMessages, controls, block)) return;
  SetBoolField("AT3D-WRHP SpeechGlimmer Enable", controls, block.sgEnable);
  SetPercentValue("AT3D-WRHP SpeechGlimmer Level", controls, block.sgLevel, kQ15);
}

// The named option is tried first, then the custom frequency, both into the same field. The caller
// compares that field with kCustomFrequency, so this has to run before it decides about a custom
// filter.
void ReadSpaceHpf(const DebugLogSite& site, const ControlValueMap& controls, Rc3dBlock& block) {
  SetBoolField("AT3D-Space HPF Enable", controls, block.spaceHpfEnable);
  if (!TryControls(site, L"MSG: AT3D-Space HPF Cutoff Freq is not found %S\n",
                   [&] { SetQSHDSpaceHPF("AT3D-Space HPF Cutoff Freq", controls, block.spaceHpfCutoff); })) {
    SetQSHDSpaceHPF("AT3D-Space HPF Custom Freq", controls, block.spaceHpfCutoff);
  }
}

}  // namespace

HRESULT SetAT3DCommonControls(ZELAPOIntelDriverInterface_SKL& driver, AT3DParameterImage& sent,
                              const ControlValueMap& controls, bool setDefault) {
  BlockSender sender("ZELAPOIntelDSP_SKL::SetAT3DCommonControls", driver, setDefault);
  return sender.Run([&] {
    CommonBlock block;
    SetBoolField("AT3D-LVHD Enable", controls, block.lvhdEnable);
    SetBoolField("AT3D-LVHD Split Analysis Enable", controls, block.splitAnalysisEnable);
    SetBoolField("AT3D-LVHD Level Independent Enable", controls, block.levelIndependentEnable);
    SetBoolField("AT3D-Definition Enable", controls, block.definitionEnable);
    SetPercentValue("AT3D-LVHD Compressor Level", controls, block.compressorLevel, kQ15);
    SetPercentValue("AT3D-LVHD Bass Clarity Level", controls, block.bassClarityLevel, kQ15);
    ReadLvhdAndDefinitionLevels(sender.Site(), controls, block);
    SetLVHDMode("AT3D-LVHD Mode", controls, block.lvhdMode);
    SetLVSizeStr("AT3D-LVHD Speaker Audio Size", controls, block.speakerAudioSize);
    SetLVSizeStr("AT3D-LVHD Speaker Analysis Size", controls, block.speakerAnalysisSize);
    // The block is about to select the custom size, so its filter has to go out first.
    if (block.speakerAudioSize == kCustomFrequency) sender.SendUnreported(ReadSpeakerFilter(controls));
    sender.RecordAndSend(block, sent.common);
  });
}

HRESULT SetAT3DRC3DControls(ZELAPOIntelDriverInterface_SKL& driver, AT3DParameterImage& sent,
                            const ControlValueMap& controls, bool setDefault) {
  BlockSender sender("ZELAPOIntelDSP_SKL::SetAT3DRC3DControls", driver, setDefault);
  return sender.Run([&] {
    Rc3dBlock block;
    SetPercentValue("AT3D-WUXHD NUV3D Space Level", controls, block.spaceLevel, kQ15);
    SetPercentValue("AT3D-WUXHD NUV3D Center Level", controls, block.centerLevel, kQ15);
    SetPercentValue("AT3D-Quadrasonic Level", controls, block.quadrasonicLevel, kQ15);
    ReadRc3dSg(sender.Site(), controls, block);
    ReadSpaceHpf(sender.Site(), controls, block);
    // The field holds only the selection, so the frequency itself is read again as a whole number
    // for the design. The filter goes out ahead of the block that selects it.
    if (block.spaceHpfCutoff == kCustomFrequency) {
      int32_t cutoff = 0;
      SetIntegerValue("AT3D-Space HPF Custom Freq", controls, cutoff);
      sender.SendUnreported(AT3DSpaceHPFBlock{DesignCustomSpaceHPF(cutoff)});
      // Set before the boost control is read: if that read ends the run, the image holds kNotSent
      // and not the value of an earlier call.
      sent.rc3d.surroundBoostEnable = kNotSent;
    }
    SetBoolField("AT3D-RC3D Surround Boost Enable", controls, block.surroundBoostEnable);
    sender.RecordAndSend(block, sent.rc3d);
  });
}

HRESULT SetAT3DWRHPControls(ZELAPOIntelDriverInterface_SKL& driver, AT3DParameterImage& sent,
                            const ControlValueMap& controls, bool setDefault) {
  BlockSender sender("ZELAPOIntelDSP_SKL::SetAT3DWRHPControls", driver, setDefault);
  return sender.Run([&] {
    WrhpBlock block;
    SetBoolField("AT3D-WRHP WR Decoder Enable", controls, block.decoderEnable);
    SetWRHPDecoderMode("AT3D-WRHP WR Decoder Mode", controls, block.decoderMode);
    ReadWrhpSg(sender.Site(), controls, block);
    // Nothing is sent before this point, so a control that ends the run earlier leaves both the
    // DSP and the image as they were.
    sender.RecordAndSend(block, sent.wrhp);
  });
}

}  // namespace ZELAPOIntelDSP_SKL
