#include "intel/broadwell/BrwControls.h"

#include <iterator>
#include <string>

#include "intel/broadwell/BrwCoefficients.h"
#include "intel/broadwell/FailureOf.h"
#include "intel/controls/CustomFilters.h"
#include "intel/controls/FieldSetters.h"
#include "intel/controls/IntelLog.h"

namespace ZELAPOIntelDSP_BRW {
namespace {

using namespace ZELAPOIntelDSP_Utils;
using Driver = NUVAPOIntelDriverInterface_BRW;
using Levelwise = BrwLevelwiseControls;
using Limiter = BrwHardLimiterControls;
using Qshd = BrwQSHDControls;

void SetGain(const char* name, const ControlValueMap& map, int16_t& field) {
  SetDbValue(name, map, field, kStepsPerDb, kBrwFractionIntBits);
}

void SetLevel(const char* name, const ControlValueMap& map, int16_t& field) {
  SetPercentValue(name, map, field, kBrwFractionIntBits);
}

void SetEnableOrMfx(const char* name, const ControlValueMap& map, int32_t& field) {
  if (FailureOf([&] { SetBoolField(name, map, field); }))
    SetBoolField((std::string("MFX:") + name).c_str(), map, field);
}

// The global parameters

struct Global {
  BrwParameter type;
  const char* control;
  bool (*send)(const Global& global, const Driver& driver, const ControlValueMap& map, bool setDefault);
};

template <typename Word, auto kSetter>
bool SendAs(const Global& global, const Driver& driver, const ControlValueMap& map, bool setDefault) {
  Word word = 0;
  kSetter(global.control, map, word);
  int32_t status = 0;
  return driver.SetValue(status, global.type, word, setDefault);
}

constexpr Global kGlobals[] = {
    {BrwParameter::kProcessEnable, "OPALSN-Process Enable", SendAs<int32_t, SetBoolField>},
    {BrwParameter::kInputGain, "OPALSN-QSHD Input Gain", SendAs<int16_t, SetGain>},
    {BrwParameter::kOutputGain, "OPALSN-QSHD Output Gain", SendAs<int16_t, SetGain>},
    {BrwParameter::kBypassGain, "OPALSN-Bypass Gain", SendAs<int16_t, SetGain>},
    {BrwParameter::kHeadroomGain, "OPALSN-Headroom Gain", SendAs<int16_t, SetGain>},
    {BrwParameter::kHpfEnable, "OPALSN-HPF Enable", SendAs<int32_t, SetEnableOrMfx>},
    {BrwParameter::kAeqEnable, "OPALSN-AEQ Enable", SendAs<int32_t, SetBoolField>},
};

// The fields of the blocks. They are read in the order of their rows, and the first that fails names the error.

template <typename Block>
struct Field {
  const char* control;
  void (*read)(const char* control, const ControlValueMap& map, Block& block);
};

template <auto kField, auto kSetter, auto... kFormat, typename Block>
void Into(const char* control, const ControlValueMap& map, Block& block) {
  kSetter(control, map, block.*kField, kFormat...);
}

template <typename Block, size_t kCount>
void ReadFields(const Field<Block> (&fields)[kCount], const ControlValueMap& map, Block& block) {
  for (const Field<Block>& field : fields) field.read(field.control, map, block);
}

constexpr Field<Levelwise> kLevelwiseFields[] = {
    {"OPALSN-LwisHD Enable", Into<&Levelwise::enable, SetBoolField>},
    {"OPALSN-LwisHD Level Intensity",
     Into<&Levelwise::levelIntensity, SetLwisHDLevelIntensity, kStepsPerDb, kBrwFractionIntBits>},
    {"OPALSN-LwisHD LKFS", Into<&Levelwise::lkfs, SetGain>},
};

constexpr Field<Limiter> kLimiterFields[] = {
    {"OPALSN-Hard Limiter Enable", Into<&Limiter::enable, SetBoolField>},
    {"OPALSN-Hard Limiter Output Gain",
     Into<&Limiter::outputGain, SetDbValue, kStepsPerDb, Limiter::kOutputGainIntBits>},
    {"OPALSN-Hard Limiter Boost Gain",
     Into<&Limiter::boostGain, SetDbValue32, kStepsPerDb, Limiter::kBoostGainIntBits>},
    {"OPALSN-Hard Limiter Delay Len", Into<&Limiter::delayLength, SetIntegerValue>},
};

constexpr const char* kAudioSize = "OPALSN-LVHD Speaker Audio Size";
constexpr const char* kAnalysisSize = "OPALSN-LVHD Speaker Analysis Size";
constexpr const char* kSpaceHpfCutoff = "OPALSN-Space HPF Custom Freq";

constexpr Field<Qshd> kRecoverableQshdFields[] = {
    {"OPALSN-QSHD Enable", Into<&Qshd::enable, SetBoolField>},
    {"OPALSN-QSHD Input Mode", Into<&Qshd::inputMode, SetQSHDInputModeControl>},
    {"OPALSN-WUXHDX Focus Enable", Into<&Qshd::focusEnable, SetBoolField>},
    {"OPALSN-WUXHDX Focus Level", Into<&Qshd::focusLevel, SetLevel>},
    {"OPALSN-WUXHDX High Bit Rate Enable", Into<&Qshd::highBitRateEnable, SetBoolField>},
    {"OPALSN-WUXHDX Headphone Enable", Into<&Qshd::headphoneEnable, SetBoolField>},
    {"OPALSN-Surround Enable", Into<&Qshd::surroundEnable, SetBoolField>},
    {"OPALSN-Surround Level", Into<&Qshd::surroundLevel, SetLevel>},
    {kAudioSize, Into<&Qshd::speakerAudioSize, SetLVSizeStr>},
    {kAnalysisSize, Into<&Qshd::speakerAnalysisSize, SetLVSizeStr>},
};

constexpr Field<Qshd> kSpaceHpfFields[] = {
    {"OPALSN-Space HPF Enable", Into<&Qshd::spaceHpfEnable, SetBoolField>},
    {kSpaceHpfCutoff, Into<&Qshd::spaceHpfCutoff, SetQSHDSpaceHPF>},
};

constexpr Field<Qshd> kRemainingQshdFields[] = {
    {"OPALSN-SG Enable", Into<&Qshd::sgEnable, SetBoolField>},
    {"OPALSN-SG Level", Into<&Qshd::sgLevel, SetLevel>},
    {"OPALSN-WUXHDX NUV3D Space Level", Into<&Qshd::spaceLevel, SetLevel>},
    {"OPALSN-WUXHDX NUV3D Center Level", Into<&Qshd::centerLevel, SetLevel>},
    {"OPALSN-WUXHDX NUV3D Mode", Into<&Qshd::nuv3dMode, SetNUV3DMode>},
    {"OPALSN-LVHD Enable", Into<&Qshd::lvhdEnable, SetBoolField>},
    {"OPALSN-LVHD Level", Into<&Qshd::lvhdLevel, SetLevel>},
    {"OPALSN-LVHD Split Analysis Enable", Into<&Qshd::splitAnalysisEnable, SetBoolField>},
    {"OPALSN-LVHD Mode", Into<&Qshd::lvhdMode, SetLVHDMode>},
    {"OPALSN-LVHD Bass Clarity Level", Into<&Qshd::bassClarityLevel, SetLevel>},
    {"OPALSN-Definition Enable", Into<&Qshd::definitionEnable, SetBoolField>},
    {"OPALSN-Definition Level", Into<&Qshd::definitionLevel, SetLevel>},
};

// The custom filters

bool HasCustomSpeakers(const Qshd& block) {
  const bool custom = block.speakerAudioSize == kCustomFrequency;
  if (custom != (block.speakerAnalysisSize == kCustomFrequency)) {
    throw IntelException("QSHD", "Both analysis and audio speaker sizes must both be custom or not custom.");
  }
  return custom;
}

// In hertz. The size control must exist.
int32_t SpeakerFrequency(const char* customSize, const char* size, const ControlValueMap& map) {
  return map.at(ControlExists(customSize, map) ? customSize : size).GetInt();
}

BrwSpeakerFilterBlock SpeakerFilter(const ControlValueMap& map) {
  if (ControlExists("OPALSN-LVHD_Speaker Custom Table", map)) return BuiltInSpeakerFilter();
  return {DesignCustomSpeakerFilter(SpeakerFrequency("OPALSN-LVHD Speaker Audio Custom Size", kAudioSize, map),
                                    SpeakerFrequency("OPALSN-LVHD Speaker Analysis Custom Size", kAnalysisSize, map))};
}

BrwSpaceHPFBlock SpaceHpf(const ControlValueMap& map) {
  if (ControlExists("OPALSN-Space HPF Custom Freq Table", map)) return BuiltInSpaceHpf();
  return {DesignCustomSpaceHPF(map.at(kSpaceHpfCutoff).GetInt())};
}

// A push goes on whatever becomes of these.
template <typename Block>
void SendCustomFilter(const Driver& driver, const Block& block, bool setDefault) {
  int32_t status = 0;
  driver.SetValue(status, Block::kType, block, setDefault);
}

}  // namespace

int32_t ProcessGlobalControls(const Driver& driver, const ControlValueMap& map, bool setDefault) {
  size_t sent = 0;
  for (const Global& global : kGlobals) {
    if (!global.send(global, driver, map, setDefault)) {
      throw IntelException("Global", "Settings of parameters in driver failed.");
    }
    ++sent;
  }
  return sent == std::size(kGlobals);
}

void ProcessLevelwiseControls(const Driver& driver, const ControlValueMap& map, bool setDefault) {
  Levelwise block;
  ReadFields(kLevelwiseFields, map, block);

  int32_t status = 0;
  if (!driver.SetLevelwiseControls(status, block, setDefault) || status != 0) {
    throw IntelException("Levelwise", "Setting of Levelwise controls failed.");
  }
  DebugPrintA(IntelSite("ZELAPOIntelDSP_BRW::ProcessLevelwiseControls"),
              "  Writing Levelwise Controls successful, %d\n", status);
}

void ProcessQSHDControls(const Driver& driver, const ControlValueMap& map, bool setDefault) {
  constexpr const char* kLabel = "ZELAPOIntelDSP_BRW::ProcessQSHDControls";
  constexpr const char* kFailed = "Setting of QSHD controls failed.";
  Qshd block;
  int32_t status = 0;

  const auto failure = FailureOf([&] {
    ReadFields(kRecoverableQshdFields, map, block);
    if (HasCustomSpeakers(block)) SendCustomFilter(driver, SpeakerFilter(map), setDefault);
  });
  if (failure) {
    if (!driver.GetQSHDControls(status, block, setDefault) || status != 0) {
      DebugPrintA(IntelSite(kLabel), "Processing current Operating Mode- QSHD controls error: %s\n", failure->c_str());
      throw IntelException("QSHD", kFailed);
    }
    DebugPrintA(IntelSite(kLabel), "DSP Getting QSHD controls success");
  }

  ReadFields(kSpaceHpfFields, map, block);
  if (block.spaceHpfCutoff == kCustomFrequency) SendCustomFilter(driver, SpaceHpf(map), setDefault);
  ReadFields(kRemainingQshdFields, map, block);

  if (!driver.SetQSHDControls(status, block, setDefault) || status != 0) throw IntelException("QSHD", kFailed);
  DebugPrintA(IntelSite(kLabel), "Writing QSHD Controls successful, %d\n", status);
}

void ProcessHLControls(const Driver& driver, const ControlValueMap& map, bool setDefault) {
  constexpr const char* kLabel = "ZELAPOIntelDSP_BRW::ProcessHLControls";
  Limiter block;
  int32_t status = 0;

  DebugPrintA(IntelSite(kLabel), "Setting Hard Limiter controls (Enable and Output Gain) from VM");
  if (const auto failure = FailureOf([&] { ReadFields(kLimiterFields, map, block); })) {
    if (!driver.GetHardLimiterControls(status, block, setDefault) || status != 0) {
      DebugPrintA(IntelSite(kLabel), "Error: Failed to get Hard Limiter controls from DSP, error: %s\n",
                  failure->c_str());
      throw IntelException("Hard Limiter", "Getting of Hard Limiter controls failed.");
    }
    DebugPrintA(IntelSite(kLabel), "OK: Got Hard Limiter controls from DSP\n");
  }

  if (!driver.SetHardLimiterControls(status, block, setDefault) || status != 0) {
    throw IntelException("Hard Limiter", "Error: Setting of Hard Limiter Controls failed. Verify values in XML.");
  }
  DebugPrintA(IntelSite(kLabel), "OK: Setting HardLimiter Controls was successful, %d\n", status);
}

}  // namespace ZELAPOIntelDSP_BRW
