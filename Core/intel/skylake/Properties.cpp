/*
 * Writes a single named property to the DSP. WriteProperty finds the name in a constant table,
 * checks the type of the value, wraps the request in a PropertyWrite and calls the row's writer.
 * Plain rows use Field, which pairs a block member with a converter and leaves the handling of the
 * block to PropertyWrite's Change; rows with more to do name a special writer. Standard exceptions
 * from a writer end up as an HRESULT.
 */
#include "intel/skylake/Properties.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "intel/controls/FieldSetters.h"
#include "intel/skylake/CompoundProperties.h"
#include "intel/skylake/PropertyWrite.h"
#include "platform/Guarded.h"
#include "platform/Text.h"

namespace ZELAPOIntelDSP_SKL {

using namespace ZELAPOIntelDSP_Utils;

namespace {

// From a property's value to a field.

void Enable(const PropertyWrite& write, int32_t& field) { field = write.Enable(); }
void Integer(const PropertyWrite& write, int32_t& field) { field = write.Number(); }
void Percent(const PropertyWrite& write, int16_t& field) { field = write.Percent(); }

// The format counts integer bits with the sign, so a 16-bit field with kQ13, which is 3, keeps 13
// fraction bits and 0 dB is 8192. A row must name the format its field is declared with; the
// compiler cannot check that.
template <int32_t format>
void Gain(const PropertyWrite& write, int16_t& field) {
  DbToFixed16(write.Number(), field, kStepsPerDb, format);
}

// The same for 32-bit fields: kQ26 is 6, and 32 - 6 leaves 26 fraction bits.
template <int32_t format>
void Gain32(const PropertyWrite& write, int32_t& field) {
  DbToFixed32(write.Number(), field, kStepsPerDb, format);
}

// Through the control list and the field setter that a push uses.
template <auto setter, auto... arguments>
void Listed(const PropertyWrite& write, int32_t& field) {
  // The setter looks the value up by name in the control list, so the list has to hold the new
  // value before the setter runs.
  write.Remember();
  setter(write.name, write.Controls(), field, arguments...);
}

// The writers of the plain properties.

template <typename Block, typename Word>
HRESULT WriteField(const PropertyWrite& write, Word Block::*field, void (*convert)(const PropertyWrite&, Word&)) {
  // Block is deduced from the member pointer, so the block that Change works on is the one that
  // owns the field. Word ties the converter to the field's width, and a 16-bit converter on a
  // 32-bit field does not compile.
  return write.Change<Block>([&](Block& block) { convert(write, block.*field); });
}

// Makes one plain function for each pair of field and converter, which is what lets the constant
// table store it as a pointer with no state of its own.
template <auto field, auto convert>
HRESULT Field(const PropertyWrite& write) {
  return WriteField(write, field, convert);
}

// A band's gain never becomes the DSP's default.
template <int32_t band>
HRESULT GeqBand(const PropertyWrite& write) {
  // Passes the number on without converting it here. The index follows the order of bandGains, so
  // 0 is 100 Hz and 4 is 10 kHz.
  return SetGEQBandGain(write.driver, band, static_cast<int16_t>(write.Number()), false);
}

// What a property takes, and how that shows in the log.
enum class Input {
  kInteger,
  kLoggedInteger,
  kLoggedEnable,      // as 0 or 1
  kLoggedEnableText,  // as "Disable" or "Enable"
  kIntegerOrText,     // Its writer checks the type, once it has read the block.
};
using enum Input;

// These describe a failed read of the block. They travel unchanged from the table row into
// PropertyWrite, and nothing here looks inside them.
constexpr FailedRead kAborts;
constexpr FailedRead kStatus{.givesStatus = true};
constexpr FailedRead kSilentStatus{.format = nullptr, .givesStatus = true};
constexpr FailedRead kAsLwisHd{.format = "Error: [%s] set failed. DSP GetParameter() failed."};
constexpr FailedRead kAsLvhdLevel{"AT3D-LVHD Level", "MSG: [%s] set aborted. DSP GetParameter() failed."};
constexpr FailedRead kAsAnalysisSize{"AT3D-LVHD Speaker Analysis Size"};
constexpr FailedRead kAsAdvGain{"Advance Gain Controls"};

// A row that gives only a name and a writer takes the defaults: kAborts for a failed read, and an
// integer value that LogValue does not print.
struct Property {
  const char* name;
  PropertyWriter* writer;
  FailedRead failedRead = kAborts;
  Input input = kInteger;
};

// The search runs from the top and stops at the first match, so a second row with the same name
// would not be reached. A new plain property needs its member, a converter of the same width and,
// for a gain, the format from the member's comment.
constexpr Property kProperties[] = {
    {"AT3D-Process Enable", WriteProcessEnable, kSilentStatus, kLoggedEnableText},
    {"AT3D-Headroom Gain", Field<&At3dBlock::headroomGain, Gain<kQ15>>, kSilentStatus, kLoggedInteger},
    {"AT3D-Bypass Gain", Field<&At3dBlock::bypassGain, Gain<kQ15>>, kSilentStatus, kLoggedInteger},
    {"AT3D-HPF Enable", Field<&At3dBlock::hpfEnable, Enable>, kSilentStatus, kLoggedEnable},
    {"AT3D-Main Tech", Field<&At3dBlock::mainTech, Listed<SetMainTechStr_AT3D>>, kSilentStatus, kIntegerOrText},

    {"AT3D-LwisHD Enable", Field<&LwisHdBlock::enable, Enable>, kAsLwisHd},
    {"AT3D-LwisHD LKFS", Field<&LwisHdBlock::lkfs, Gain<kQ15>>, kAsLwisHd},
    {"AT3D-LwisHD Level Intensity",
     Field<&LwisHdBlock::levelIntensity, Listed<SetLwisHDLevelIntensity, kStepsPerDb, kQ31>>, kAsLwisHd},

    {"AT3D-Voxlucent Enable", Field<&VoxlucentBlock::enable, Enable>, kSilentStatus, kLoggedEnable},
    {"AT3D-Voxlucent Clarity Gain", Field<&VoxlucentBlock::clarityGain, Gain<kQ15>>, kSilentStatus, kLoggedInteger},
    {"AT3D-Voxlucent Process Gain", Field<&VoxlucentBlock::processGain, Gain32<kQ29>>, kSilentStatus, kLoggedInteger},

    {"AT3D-LVHD Enable", Field<&CommonBlock::lvhdEnable, Enable>, kStatus},
    {"AT3D-LVHD Split Analysis Enable", Field<&CommonBlock::splitAnalysisEnable, Enable>, kStatus},
    {"AT3D-LVHD Level Independent Enable", Field<&CommonBlock::levelIndependentEnable, Enable>, kStatus},
    {"AT3D-Definition Enable", Field<&CommonBlock::definitionEnable, Enable>, kStatus},
    {"AT3D-LVHD Compressor Level", Field<&CommonBlock::compressorLevel, Percent>},
    {"AT3D-LVHD Bass Clarity Level", Field<&CommonBlock::bassClarityLevel, Percent>},
    {"AT3D-LVHD Mode", Field<&CommonBlock::lvhdMode, Listed<SetLVHDMode>>, kStatus, kIntegerOrText},
    {"AT3D-LVHD Speaker Audio Size", WriteSpeakerAudioSize, kAborts, kIntegerOrText},
    {"AT3D-LVHD Speaker Analysis Size", WriteSpeakerAnalysisSize, kAborts, kIntegerOrText},
    {"AT3D-LVHD Speaker Analysis Custom Size", WriteCustomSpeakerSize, kAsAnalysisSize},
    {"AT3D-LVHD Speaker Audio Custom Size", WriteCustomSpeakerSize, kAsAnalysisSize},
    {"AT3D-LVHD Level", WriteLvhdLevel},
    {"AT3D-LVHD Max Level", WriteLvhdLevelFactor, kAsLvhdLevel},
    {"AT3D-LVHD Boost Enable", WriteLvhdBoostEnable, kAsLvhdLevel},
    {"AT3D-LVHD Boost Split", WriteLvhdLevelFactor, kAsLvhdLevel},
    {"AT3D-Definition Level", WriteDefinitionLevel},
    {"AT3D-Definition Max Level", WriteDefinitionMaxLevel, {"AT3D-Definition Level"}},

    {"AT3D-SpeechGlimmer Enable", Field<&Rc3dBlock::sgEnable, Enable>},
    {"AT3D-RC3D Surround Boost Enable", Field<&Rc3dBlock::surroundBoostEnable, Enable>},
    {"AT3D-Space HPF Enable", Field<&Rc3dBlock::spaceHpfEnable, Enable>},
    {"AT3D-SpeechGlimmer Level", Field<&Rc3dBlock::sgLevel, Percent>},
    {"AT3D-WUXHD NUV3D Space Level", Field<&Rc3dBlock::spaceLevel, Percent>, {"Y3D-WUXHD NUV3D Space Level"}},
    {"AT3D-WUXHD NUV3D Center Level", Field<&Rc3dBlock::centerLevel, Percent>},
    {"AT3D-WUXHD Focus Level", Field<&Rc3dBlock::focusLevel, Percent>},
    {"AT3D-Quadrasonic Level", Field<&Rc3dBlock::quadrasonicLevel, Percent>},
    {"AT3D-Space HPF Cutoff Freq", WriteSpaceHpfCutoff, kAborts, kIntegerOrText},
    {"AT3D-Space HPF Custom Freq", WriteSpaceHpfCutoff},

    {"AT3D-WRHP WR Decoder Enable", Field<&WrhpBlock::decoderEnable, Enable>},
    {"AT3D-WRHP SpeechGlimmer Enable", Field<&WrhpBlock::sgEnable, Enable>},
    {"AT3D-WRHP SpeechGlimmer Level", Field<&WrhpBlock::sgLevel, Percent>},
    {"AT3D-WRHP WR Decoder Mode", Field<&WrhpBlock::decoderMode, Listed<SetWRHPDecoderMode>>, kAborts, kIntegerOrText},

    {"AT3D-Tone Enable", Field<&ToneBlock::enable, Enable>},
    {"AT3D-Bass Gain", Field<&ToneBlock::bassGain, Integer>},
    {"AT3D-Treble Gain", Field<&ToneBlock::trebleGain, Integer>},

    {"AT3D-Master Volume Enable", Field<&MasterVolumeBlock::enable, Enable>},
    {"AT3D-Master Volume Output Mute Enable", Field<&MasterVolumeBlock::muteEnable, Enable>},
    {"AT3D-Master Volume Volume Step", Field<&MasterVolumeBlock::volumeStep, Integer>},
    {"AT3D-Master Volume L/R Balance", Field<&MasterVolumeBlock::balance, Integer>},

    {"AT3D-Hard Limiter Enable", Field<&HardLimiterBlock::enable, Enable>},
    {"AT3D-Hard Limiter Anticlip Enable", Field<&HardLimiterBlock::anticlipEnable, Enable>},
    {"AT3D-Hard Limiter Anticlip Level", Field<&HardLimiterBlock::anticlipLevel, Percent>},
    {"AT3D-Hard Limiter Output Gain", Field<&HardLimiterBlock::outputGain, Gain<kQ13>>},

    {"AT3D-AEQ Enable", Field<&AeqBlock::enable, Enable>},
    {"AT3D-AEQ Bypass Gain", Field<&AeqBlock::bypassGain, Gain<kQ15>>},

    {"AT3D-SG Enable", WriteSgEnable},
    {"AT3D-SG Level", WriteSgLevel},
    {"AT3D-SG Max Level", WriteSgMaxLevel},

    {"AT3D-GEQ Enable", Field<&GeqBlock::enable, Enable>},
    {"AT3D-GEQ 100Hz Gain", GeqBand<0>},
    {"AT3D-GEQ 300Hz Gain", GeqBand<1>},
    {"AT3D-GEQ 1kHz Gain", GeqBand<2>},
    {"AT3D-GEQ 3kHz Gain", GeqBand<3>},
    {"AT3D-GEQ 10kHz Gain", GeqBand<4>},

    {"AT3D-Hard Limiter Boost Offset", Field<&AdvGainBlock::hardLimiterBoostOffset, Gain32<kQ26>>},
    {"AT3D-WUXHD Input Gain", Field<&AdvGainBlock::wuxhdInputGain, Gain<kQ15>>, kAsAdvGain},
    {"AT3D-QSHD Input Gain", Field<&AdvGainBlock::qshdInputGain, Gain<kQ15>>, kAsAdvGain},
    {"AT3D-RC3D Input Gain", Field<&AdvGainBlock::rc3dInputGain, Gain<kQ15>>, kAsAdvGain},
    {"AT3D-WRHP Input Gain", Field<&AdvGainBlock::wrhpInputGain, Gain<kQ15>>, kAsAdvGain},
    {"AT3D-LVHD Input Gain", Field<&AdvGainBlock::lvhdInputGain, Gain<kQ15>>, kAsAdvGain},
    {"AT3D-GEQ Input Gain", Field<&AdvGainBlock::geqInputGain, Gain<kQ15>>, kAsAdvGain},
    {"AT3D-Tone Input Gain", Field<&AdvGainBlock::toneInputGain, Gain<kQ15>>, kAsAdvGain},
    {"AT3D-AEQ Input Gain", Field<&AdvGainBlock::aeqInputGain, Gain<kQ15>>, kAsAdvGain},
    {"AT3D-LVHD Reference Offset", Field<&AdvGainBlock::lvhdReferenceOffset, Gain<kQ12>>, kAsAdvGain},
};

// Compares character by character, wide against narrow, which works because the names are plain
// ASCII. Case counts, and so does length, so AT3D-LVHD does not match AT3D-LVHD Level. Returns
// null when no row fits.
const Property* FindProperty(std::wstring_view name) {
  const auto found = std::ranges::find_if(
      kProperties, [&](const Property& row) { return std::ranges::equal(name, std::string_view(row.name)); });
  return found == std::end(kProperties) ? nullptr : found;
}

// One branch at most runs. kIntegerOrText has none, since its value has not been checked yet and
// may be text.
void LogValue(const PropertyWrite& write, Input input) {
  if (input == kLoggedInteger) DebugPrintA(write.Site(), "%s : %d\n", write.name, write.Number());
  if (input == kLoggedEnable) DebugPrintA(write.Site(), "%s : %d\n", write.name, write.Enable());
  if (input == kLoggedEnableText) {
    DebugPrintA(write.Site(), "%s : %s\n", write.name, write.Enable() ? "Enable" : "Disable");
  }
}

}  // namespace

HRESULT WriteProperty(ZELAPOIntelDriverInterface_SKL& driver, IntelControlList& controls, const wchar_t* name,
                      bool setDefault, const VARIANT& value) {
  DebugPrintA(PropertyWrite::Site(), "[%S]\n", name ? name : L"");
  const Property* property = FindProperty(TextOf(name));
  // An unknown name is answered before the value is looked at, so it gives E_NOTIMPL whatever the
  // type.
  if (!property) return E_NOTIMPL;
  // Past this check the integer converters and LogValue can count on an integer. Rows with
  // kIntegerOrText go through with any type, and their writer does the check.
  if (property->input != kIntegerOrText && !IsInteger(value)) return E_INVALIDARG;

  // Takes the name from the table and not from the caller: it is the narrow form, and it lasts as
  // long as the program.
  const PropertyWrite write{driver, controls, property->name, value, setDefault, property->failedRead};
  LogValue(write, property->input);
  try {
    // A CAtlException gives its own status code, while other standard exceptions are logged and
    // give E_ABORT.
    return property->writer(write);
  } catch (const CAtlException& exception) {
    return exception.Result();
  } catch (const std::exception& exception) {
    DebugPrintW(write.Site(), L"Error: %S\n", exception.what());
    return E_ABORT;
  }
}

}  // namespace ZELAPOIntelDSP_SKL
