/*
 * Carries out property writes that depend on other controls or reach more than one block. A new
 * level is mixed with its related controls, SG settings go to both the WRHP and the RC3D block,
 * and custom sizes and cutoffs send a filter along with the changed block. The new value has to
 * enter the control list, mostly through Remember, before Controls() is called, or the mix would
 * work with the old one.
 */
#include "intel/skylake/CompoundProperties.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "intel/controls/CustomFilters.h"
#include "intel/controls/FieldSetters.h"
#include "intel/skylake/MixedLevels.h"
#include "intel/skylake/ModuleStatus.h"
#include "intel/skylake/OptionalControls.h"
#include "platform/Guarded.h"

namespace ZELAPOIntelDSP_SKL {

using namespace ZELAPOIntelDSP_Utils;

namespace {

// These are control names as well as property names: WriteCustomSpeakerSize compares the written
// name with the first to learn which size it was given.
constexpr const char* kCustomAudioSize = "AT3D-LVHD Speaker Audio Custom Size";
constexpr const char* kCustomAnalysisSize = "AT3D-LVHD Speaker Analysis Custom Size";

// Both requests have already been made when this runs. It only chooses the result, and the first
// argument wins when both failed.
HRESULT FirstFailure(HRESULT first, HRESULT second) { return FAILED(first) ? first : second; }

int16_t ScaledWord(const LevelControls& names, const PropertyWrite& write) {
  return ToQ15(ScaledLevel(names, write.Controls(), write.name));
}

// Writes the field twice from one mix: first without the boost for the range check, then with it.
// If the check raises, the block is left with the unboosted level.
void MixLvhdLevel(const PropertyWrite& write, CommonBlock& block) {
  const ControlValueMap controls = write.Controls();
  const LevelMix mix = ScaledLevel(kLvhdLevel, controls, write.name);
  block.lvhdLevel = ToQ15(mix);
  ValidateBlock(block);  // Before the boost can lift a negative level into range.
  block.lvhdLevel = ToQ15(WithLvhdBoost(mix, write.Site(), controls, write.name));
}

// Has no plain percentage to fall back on, unlike WriteLvhdLevel, because the property written
// here is a factor or a switch and not the level.
HRESULT RemixLvhdLevel(const PropertyWrite& write) {
  return write.Change<CommonBlock>([&](CommonBlock& block) { MixLvhdLevel(write, block); });
}

// One word goes to three fields: the SG level of both blocks and the focus level of RC3D. The RC3D
// write is tried even when the WRHP write failed.
HRESULT WriteSgLevelWord(const PropertyWrite& write, int16_t level) {
  const HRESULT wrhp = write.ReportedAs("AT3D-WRHP SpeechGlimmer Level").Change<WrhpBlock>([&](WrhpBlock& block) {
    block.sgLevel = level;
  });
  const HRESULT rc3d =
      write.ReportedAs("AT3D-WUXHD Focus Level and RC3D Speech glimmer").Change<Rc3dBlock>([&](Rc3dBlock& block) {
        block.sgLevel = block.focusLevel = level;
      });
  return FirstFailure(wrhp, rc3d);
}

// Keeps an absent control apart from one that holds 0.
std::optional<int32_t> FindInteger(const char* name, const ControlValueMap& controls) {
  if (!ControlExists(name, controls)) return std::nullopt;
  int32_t value = 0;
  SetIntegerValue(name, controls, value);
  return value;
}

// The write of the block that follows decides the result.
void SendSpeakerFilter(const PropertyWrite& write, int32_t audioSize, int32_t analysisSize) {
  // One filter is designed from both sizes, so a change of either size needs the other as well.
  const AT3DLVSpeakerFilterBlock filter{DesignWholeSpeakerFilter(audioSize, analysisSize)};
  write.driver.WriteBlock(filter, write.setDefault);
}

HRESULT WriteSpeakerSize(const PropertyWrite& write, int32_t CommonBlock::*size, const char* customSize) {
  return write.Change<CommonBlock>([&](CommonBlock& block) {
    // Runs inside the callback, so the control list keeps its old value if Change never gets as
    // far as calling it.
    write.Remember();
    const ControlValueMap controls = write.Controls();
    SetLVSizeStr(write.name, controls, block.*size);
    if (block.*size != kCustomFrequency) return;

    const auto audio = FindInteger(kCustomAudioSize, controls);
    const auto analysis = audio ? FindInteger(kCustomAnalysisSize, controls) : std::nullopt;
    // Without both custom sizes no filter is sent, but the field keeps the custom code.
    if (!audio || !analysis) return DebugPrintA(write.Site(), "MSG: %s is not available", customSize);
    SendSpeakerFilter(write, *audio, *analysis);
  });
}

}  // namespace

HRESULT WriteProcessEnable(const PropertyWrite& write) {
  const HRESULT result = write.Change<At3dBlock>([&](At3dBlock& block) { block.processEnable = write.Enable(); });
  // Follows the block write whether or not that succeeded; the result is that of the block write
  // alone.
  SetPPModuleStatus(write.driver, write.Enable() != 0, write.setDefault);
  return result;
}

HRESULT WriteLvhdLevel(const PropertyWrite& write) {
  write.Remember();
  // The plain percentage goes in first and must pass the check by itself. The mix then replaces
  // it, and if the mix lacks a control, the percentage stays. TryControls deals only with missing
  // controls, so a failed range check inside the mix still ends the write.
  return write.Change<CommonBlock>([&](CommonBlock& block) {
    block.lvhdLevel = write.Percent();
    ValidateBlock(block);
    TryControls(write.Site(), L"MSG: AT3D-LVHD Max Level is not found %S\n", [&] { MixLvhdLevel(write, block); });
  });
}

HRESULT WriteLvhdLevelFactor(const PropertyWrite& write) {
  write.Remember();
  return RemixLvhdLevel(write);
}

HRESULT WriteLvhdBoostEnable(const PropertyWrite& write) {
  // As 0 or 1: the next mix would take any other number, VARIANT_TRUE for one, for no boost control at all.
  write.controlList.SetControlValue({write.name, write.Enable()});
  return RemixLvhdLevel(write);
}

HRESULT WriteDefinitionLevel(const PropertyWrite& write) {
  write.Remember();
  return write.Change<CommonBlock>([&](CommonBlock& block) {
    block.definitionLevel = write.Percent();
    ValidateBlock(block);
    // The field is assigned only after the mix is complete, so a missing maximum leaves the plain
    // percentage in place.
    TryControls(write.Site(), L"Error: Definition Max Level is not found %S\n",
                [&] { block.definitionLevel = ScaledWord(kDefinitionLevel, write); });
  });
}

HRESULT WriteDefinitionMaxLevel(const PropertyWrite& write) {
  write.Remember();
  // The value written is the maximum and not the level, so the level is worked out again from the
  // controls alone.
  return write.ChangeUnchecked<CommonBlock>(
      [&](CommonBlock& block) { block.definitionLevel = ScaledWord(kDefinitionLevel, write); });
}

HRESULT WriteSgEnable(const PropertyWrite& write) {
  // Generic because the two blocks are different types that share only the field name.
  const auto setEnable = [&](auto& block) { block.sgEnable = write.Enable(); };
  const HRESULT rc3d = write.Change<Rc3dBlock>(setEnable);
  const HRESULT wrhp = write.ReportedAs("AT3D-WRHP AT3D-SG Enable").Change<WrhpBlock>(setEnable);
  return FirstFailure(rc3d, wrhp);
}

HRESULT WriteSgLevel(const PropertyWrite& write) {
  write.Remember();
  int16_t level = write.Percent();
  // The word is worked out once, before either block is touched, so both get the same level. If a
  // control is missing, `level` still holds the plain percentage.
  TryControls(write.Site(), L"Error: SG Max Level is not found %S\n", [&] { level = ScaledWord(kSgLevel, write); });
  return WriteSgLevelWord(write, level);
}

HRESULT WriteSgMaxLevel(const PropertyWrite& write) {
  write.Remember();
  return WriteSgLevelWord(write, ScaledWord(kSgLevel, write));
}

HRESULT WriteSpeakerAudioSize(const PropertyWrite& write) {
  return WriteSpeakerSize(write, &CommonBlock::speakerAudioSize, kCustomAudioSize);
}

HRESULT WriteSpeakerAnalysisSize(const PropertyWrite& write) {
  return WriteSpeakerSize(write, &CommonBlock::speakerAnalysisSize, kCustomAnalysisSize);
}

// Either custom size switches both size fields to the custom code, since the one filter covers
// both.
HRESULT WriteCustomSpeakerSize(const PropertyWrite& write) {
  write.Remember();
  return write.Change<CommonBlock>([&](CommonBlock& block) {
    block.speakerAudioSize = block.speakerAnalysisSize = kCustomFrequency;
    const ControlValueMap controls = write.Controls();
    const bool isAudio = std::string_view(write.name) == kCustomAudioSize;
    int32_t own = 0;
    SetIntegerValue(write.name, controls, own);
    const auto listed = FindInteger(isAudio ? kCustomAnalysisSize : kCustomAudioSize, controls);
    if (!listed) DebugPrintA(write.Site(), "MSG: %s = %s.", kCustomAudioSize, kCustomAnalysisSize);
    // Without the other size, the written one serves for both: an audio size of 180 alone gives a
    // filter for 180 and 180, and with an analysis size of 220 one for 180 and 220.
    const int32_t other = listed.value_or(own);
    SendSpeakerFilter(write, isAudio ? own : other, isAudio ? other : own);
  });
}

HRESULT WriteSpaceHpfCutoff(const PropertyWrite& write) {
  return write.Change<Rc3dBlock>([&](Rc3dBlock& block) {
    write.Remember();
    const ControlValueMap controls = write.Controls();
    SetQSHDSpaceHPF(write.name, controls, block.spaceHpfCutoff);
    if (block.spaceHpfCutoff != kCustomFrequency) return;

    // The filter is sent from inside the callback, ahead of the changed block. A missing frequency
    // is only logged, and the cutoff keeps its custom code.
    TryControls(write.Site(), L"MSG: AT3D-Space HPF Custom Freq is not found %S\n", [&] {
      int32_t cutoff = 0;
      SetIntegerValue("AT3D-Space HPF Custom Freq", controls, cutoff);
      write.driver.WriteBlock(AT3DSpaceHPFBlock{DesignCustomSpaceHPF(cutoff)}, write.setDefault);
    });
  });
}

HRESULT SetGEQBandGain(ZELAPOIntelDriverInterface_SKL& driver, int32_t band, int16_t gain, bool setDefault) noexcept {
  constexpr const char* kFunction = "ZELAPOIntelDSP_SKL::SetGEQBandGain";
  // The cast turns a negative band into a huge number, so one comparison covers both ends.
  if (static_cast<size_t>(band) >= GeqBlock::kBandCount) return E_INVALIDARG;
  return Guarded([&] {
    GeqBlock block;
    // All bands travel in one block, so the others must be read first to be sent back unchanged.
    const HRESULT status = driver.ReadWholeBlock(block, setDefault);
    if (FAILED(status)) {
      DebugPrintA(IntelSite(kFunction), "Error: [GEQ Band %d] set aborted due to DSP GetParameter() failed.", band);
      return status;
    }
    // A reference into the block, so the conversion and the clamp below change the block itself.
    int16_t& word = block.bandGains[static_cast<size_t>(band)];
    DebugPrintA(IntelSite(kFunction), "cur GEQControls.bgain[%d] = %d (0x%x) \n", band, word, word);
    DbToFixed16(gain, word, kStepsPerDb, kQ12);
    // A gain beyond the limits is moved to the nearest one, so this band cannot fail the check
    // below. That check covers all bands, so an out-of-range word read back for another band still
    // stops the write.
    word = std::clamp(word, GeqBlock::kMinGain, GeqBlock::kMaxGain);
    DebugPrintA(IntelSite(kFunction), "new GEQControls.bgain[%d] = %d (0x%x) \n", band, word, word);
    ValidateAT3DGEQControls(block);
    return driver.WriteBlock(block, setDefault);
  });
}

}  // namespace ZELAPOIntelDSP_SKL
