#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "intel/controls/CustomFilters.h"
#include "intel/controls/FieldSetters.h"
#include "intel/controls/LevelMix.h"
#include "platform/CComBSTR.h"
#include "sim/DebugOutput.h"

using namespace ZELAPOIntelDSP_Utils;
using testing::Each;
using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

constexpr int32_t kUntouched = 77;

using Setter = void(const char*, const ControlValueMap&, int32_t&);

// Every setter in one shape, with a format that its callers use.
template <auto set, auto... format>
void Word16(const char* name, const ControlValueMap& map, int32_t& field) {
  auto word = static_cast<int16_t>(field);
  set(name, map, word, format...);
  field = word;
}
template <auto set, auto... format>
void Word32(const char* name, const ControlValueMap& map, int32_t& field) {
  set(name, map, field, format...);
}
constexpr Setter* kPercent = Word16<SetPercentValue, 1>;
constexpr Setter* kGainQ15 = Word16<SetDbValue, 10, 1>;
constexpr Setter* kGainQ13 = Word16<SetDbValue, 10, 3>;
constexpr Setter* kGainQ26 = Word32<SetDbValue32, 10, 6>;
constexpr Setter* kIntensity = Word32<SetLwisHDLevelIntensity, 10, 1>;
constexpr Setter* kProcessGain = Word32<SetVoxlucentProcessGain, 10>;
constexpr Setter* kBandGain = Word16<SetGainValue_Float, 4096.0f>;

int32_t FieldFrom(Setter* set, const NUVKTLValueList& controls) {
  int32_t field = kUntouched;
  set("C", BuildValueMap(controls), field);
  return field;
}

struct Conversion {
  Setter* set;
  const char* text;
  int32_t field;
};

void ExpectFields(std::initializer_list<Conversion> conversions) {
  int row = 0;
  for (const auto& [set, text, field] : conversions) {
    EXPECT_EQ(FieldFrom(set, {{"C", text}}), field) << "row " << row << ": " << text;
    ++row;
  }
}

TEST(ControlValueMap, KeepsTheFirstListsValueAndMatchesNamesExactly) {
  const ControlValueMap map = BuildValueMap({{"Both", 1}}, {{"Both", 2}, {"Second", "text"}});
  EXPECT_EQ(GetStringValue("Both", map), "1");
  EXPECT_EQ(GetStringValue("Second", map), "text");
  EXPECT_FALSE(ControlExists("both", map));
}

TEST(FieldSetters, ConvertNumbersToTheirWords) {
  ExpectFields({
      {SetIntegerValue, "-12", -12},
      {SetBoolField, "Enabled", 1},
      {SetBoolField, "0", 0},
      {kPercent, "75", 24576},
      {kPercent, "100", 32767},
      {kPercent, "-100", -32768},
      {kGainQ15, "-60", 16423},
      {kGainQ15, "2000000000", 32767},
      {kGainQ13, "60", 16345},
      {kGainQ26, "0", 67108864},
      {kIntensity, "0", 0},
      {kIntensity, "50", 1073741824},
      {kIntensity, "-60", 1076291328},
      {kIntensity, "-16", 1786199168},  // The exponent is rounded to single precision.
      {kProcessGain, "35", 803285376},
      {kProcessGain, "121", INT32_MIN},
      {kBandGain, "0.9999", 4095},
  });
}

TEST(FieldSetters, ABandGainSaturatesInsteadOfWrapping) {
  ExpectFields({{kBandGain, "8", 32767}, {kBandGain, "1e30", 32767}, {kBandGain, "-9", -32768}});
  int16_t field = kUntouched;
  EXPECT_FALSE(SetGainValue_Float("C", {}, field, 4096));
  EXPECT_EQ(field, kUntouched);
}

TEST(FieldSetters, AFloatCompanionIsALinearFactorAndWins) {
  const Conversion cases[] = {
      {kGainQ15, "0.5", 16384},
      {kGainQ15, " +2.5e-1 dB", 8192},
      {kGainQ15, "-.5", -16384},
      {kGainQ15, "inf", 0},
      {kGainQ15, "", 0},
      {kGainQ15, "1e999", 32767},
      {kGainQ15, "1e-999", 0},
      {kGainQ26, "0.3", 20132660},     // rounded to single precision first
      {kIntensity, "0.3", 644245094},  // not rounded
      {kProcessGain, "1.0", 0x20000000},
  };
  for (const auto& [set, text, field] : cases) {
    EXPECT_EQ(FieldFrom(set, {{"C", -200}, {"C Float", text}}), field) << text;
  }
  EXPECT_EQ(FieldFrom(kGainQ15, {{"C Float", "0.5"}}), 16384);
}

TEST(FieldSetters, OptionsComeFromTheirOwnTableOrFallBack) {
  ExpectFields({
      {SetNUV3DMode, "OPALSN-Stereo", 2},
      {SetNUV3DMode, "1", 1},
      {SetLVHDMode, "OPALSN-Stereo", 1},
      {SetLVHDMode, "opalsn-mono", -1},
      {SetWRHPDecoderMode, "AT3D-Cinema", 1},
      {SetWRHPDecoderMode, "0", 1},
      {SetWRHPDecoderMode, "1", 4},
      {SetWRHPDecoderMode, "other", 4},
      {SetQSHDSpaceHPF, "300", 4},
      {SetQSHDSpaceHPF, "AT3D-800Hz", 8},
      {SetQSHDSpaceHPF, "150", 9},
      {SetMainTechStr_AT3D, "AT3D-WUXHDX", 1},
      {SetMainTechStr_AT3D, " 3x", 3},
      {SetMainTechStr_AT3D, "ab", 0},
      {SetMainTechStr_AT3D, "AT3D-None ", kUntouched},
      {SetFilterTypeStr_AT3D, "HpfB", 6},
      {SetFilterTypeStr_AT3D, "3", kUntouched},
      {SetFilterTypeStr_AT3D, "Other", kUntouched},
      {SetLVSizeStr, "OPALSN-250Hz", 6},
      {SetLVSizeStr, "150", 4},
      {SetLVSizeStr, "155", 9},
      {SetLVSizeStr, "1000", 9},
      {SetQSHDInputModeControl, "2", 7},
      {SetQSHDInputModeControl, "20", 2111},
      {SetQSHDInputModeControl, "LtRt", 259},
      {SetQSHDInputModeControl, "AT3D-PL2Music", 2111},
      {SetQSHDInputModeControl, "OPALSN-2_0_0", 3},
      {SetQSHDInputModeControl, "AT3D-OPALSN-2_0_0", kUntouched},
      {SetQSHDInputModeControl, "1_0_1", kUntouched},
  });
}

TEST(FieldSetters, AMissingOrUnusableControlRaisesAndStoresNothing) {
  const struct {
    Setter* set;
    const char* text;  // null for a missing control
    const char* message;
  } cases[] = {
      {SetIntegerValue, nullptr, "C - Can't find integer value."},
      {SetBoolField, nullptr, "C - Can't find bool control: C"},
      {SetBoolField, "2", "C - Illegal bool value: C = 2"},
      {kPercent, nullptr, "C - Can't find int value."},
      {kGainQ15, nullptr, "C - Can't find dB value"},
      {kIntensity, nullptr, "C - SetDbValue() failed, can't find value in control list."},
      {SetQSHDSpaceHPF, nullptr, "C - Can't find enum value."},
      {SetLVSizeStr, nullptr, "C - Can't find enum value."},
      {SetMainTechStr_AT3D, nullptr, "C - Cannot find [AT3D-Main Tech] control."},
      {SetQSHDInputModeControl, nullptr, "C - Can't find control in value map."},
      {SetQSHDInputModeControl, "21", "C - Input mode index out of range: 21"},
      {SetQSHDInputModeControl, "-1", "C - Input mode index out of range: -1"},
  };
  for (const auto& row : cases) {
    const ControlValueMap map = row.text ? BuildValueMap({{"C", row.text}}) : ControlValueMap();
    int32_t field = kUntouched;
    EXPECT_THAT([&] { row.set("C", map, field); }, ThrowsMessage<IntelException>(StrEq(row.message)));
    EXPECT_EQ(field, kUntouched) << row.message;
  }
  EXPECT_THROW(FieldFrom(SetQSHDInputModeControl, {{"C", "ab"}}), std::invalid_argument);
}

TEST(FieldSetters, LogUnderTheBridgesFileNameAndTakeNoValueForAFormat) {
  const sim::DebugOutput log(GetModuleHandleW(nullptr));
  FieldFrom(SetMainTechStr_AT3D, {{"C", "%s%s%n"}});
  EXPECT_THAT(log.Lines(),
              ElementsAre(testing::AllOf(testing::StartsWith("ZELAPOIntelDSP("),
                                         testing::EndsWith("| ZELAPOIntelDSP_Utils::SetMainTechStr_AT3D | "
                                                           "Error: C - Main tech index not found: %s%s%n\n")),
                          testing::EndsWith("| C = 77 (0x4d)\n")));
}

TEST(MappingTables, InputModesFollowTheirChannelCountsInEverySpellingAndPosition) {
  constexpr std::string_view kModes[] = {"1_0_0", "2_0_0", "3_0_0", "2_0_1", "3_0_1",     "2_2_0",     "3_2_0",
                                         "2_2_1", "3_2_1", "2_1_0", "3_1_0", "2_1_1",     "3_1_1",     "2_3_0",
                                         "3_3_0", "2_3_1", "3_3_1", "LtRt",  "Headphone", "BSDigital", "PL2Music"};
  constexpr int32_t kFront[] = {0, 0x1, 0x3, 0x7};
  constexpr int32_t kSurround[] = {0, 0x40, 0x30, 0x70};
  const std::map<std::string_view, int32_t> kFlagged = {
      {"LtRt", 0x100 | 0x3}, {"Headphone", 0x200 | 0x3}, {"BSDigital", 0x400 | 0x3F}, {"PL2Music", 0x800 | 0x3F}};
  for (size_t index = 0; index < std::size(kModes); ++index) {
    const std::string mode(kModes[index]);
    const int32_t mask = kFlagged.contains(mode)
                             ? kFlagged.at(mode)
                             : kFront[mode[0] - '0'] | kSurround[mode[2] - '0'] | (mode[4] == '1') * 0x8;
    for (const std::string& spelling : {mode, "AT3D-" + mode, "OPALSN-" + mode}) {
      EXPECT_EQ(InputModeTable.Find(spelling), mask) << spelling;
    }
    EXPECT_EQ(InputModeMaskByIndex.at(index), mask) << mode;
  }
}

// Every spelling that a table knows, and its number. A row may add no other spelling.
struct Spellings {
  const TextTable& table;
  std::vector<std::pair<std::string, int32_t>> keys;
};

void ExpectExactly(const Spellings& spellings) {
  EXPECT_EQ(spellings.table.rows.size(), spellings.keys.size());
  for (const auto& [key, number] : spellings.keys) EXPECT_EQ(spellings.table.Find(key), number) << key;
}

// The position of a frequency is its number; custom is 9.
Spellings FrequencySpellings(const TextTable& table, std::initializer_list<int> hertz,
                             std::initializer_list<std::pair<std::string, std::string>> forms,
                             std::initializer_list<std::string> custom) {
  Spellings spellings{table, {}};
  int32_t position = 0;
  for (const int frequency : hertz) {
    for (const auto& [before, after] : forms) {
      spellings.keys.emplace_back(before + std::to_string(frequency) + after, position);
    }
    ++position;
  }
  for (const std::string& key : custom) spellings.keys.emplace_back(key, 9);
  return spellings;
}

TEST(MappingTables, EverySpellingOfAFrequencyGivesItsPosition) {
  ExpectExactly(
      FrequencySpellings(SpeakerSizeTable, {40, 60, 100, 120, 150, 200, 250, 300, 400},
                         {{"AT3D-", "Hz"}, {"NUV_LVHD_SPEAKER_LF_RESPONSE_", "HZ"}, {"OPALSN-", "Hz"}},
                         {"Custom Size", "AT3D-Custom Size", "NUV_LVHD_SPEAKER_LF_RESPONSE_CUSTOM", "Custom"}));
  ExpectExactly(FrequencySpellings(SpaceHPFCutoffTable, {80, 120, 200, 240, 300, 400, 500, 600, 800},
                                   {{"AT3D-", "Hz"}, {"NUV_SPACEHPF_CUTOFF_FREQ_", "HZ"}, {"", ""}},
                                   {"Custom Freq", "AT3D-Custom Freq", "NUV_SPACEHPF_CUTOFF_FREQ_CUSTOM", "Custom"}));
}

TEST(MappingTables, EverySpellingOfAnOptionGivesItsNumber) {
  const Spellings tables[] = {
      {MainTechTable,
       {{"AT3D-None", 0},
        {"AT3D-WUXHD", 1},
        {"AT3D-QSHD", 2},
        {"AT3D-RC3D", 3},
        {"AT3D-WRHP", 4},
        {"AT3D-LVHD", 5},
        {"AT3D-WUXHDX", 1},
        {"NUV_AT3D_MAINTECH_NONE", 0},
        {"NUV_AT3D_MAINTECH_WUXHD", 1},
        {"NUV_AT3D_MAINTECH_QSHD", 2},
        {"NUV_AT3D_MAINTECH_RC3D", 3},
        {"NUV_AT3D_MAINTECH_WRHP", 4},
        {"NUV_AT3D_MAINTECH_LVHD", 5}}},
      {LVHDModeTable,
       {{"AT3D-Mono", 0},
        {"AT3D-Stereo", 1},
        {"AT3D-LVHD Mono", 0},
        {"AT3D-LVHD Stereo", 1},
        {"NUV_LVHD_MODE_MONO", 0},
        {"NUV_LVHD_MODE_STEREO", 1},
        {"OPALSN-Mono", 0},
        {"OPALSN-Stereo", 1},
        {"OPALSN-LVHD Mono", 0},
        {"OPALSN-LVHD Stereo", 1}}},
      {NUV3DModeTable,
       {{"NUV3D-Stereo", 2},
        {"NUV3D-Mono", 0},
        {"NUV3D-Single Speaker", 1},
        {"AT3D-Stereo", 2},
        {"AT3D-Mono", 0},
        {"AT3D-Single Speaker", 1},
        {"OPALSN-Stereo", 2},
        {"OPALSN-Mono", 0},
        {"OPALSN-Single Speaker", 1}}},
      {WRHPDecoderModeTable, {{"AT3D-Cinema", 1}, {"AT3D-Music", 4}, {"NUV_WRD_CINEMA", 1}, {"NUV_WRD_MUSIC", 4}}},
      {FilterTypeTable,
       {{"Default", 0}, {"IirOnly", 1}, {"IirFir", 2}, {"Fir50", 3}, {"Fir257", 4}, {"HpfA", 5}, {"HpfB", 6}}},
  };
  for (const Spellings& spellings : tables) ExpectExactly(spellings);
}

TEST(MappingTables, ANearMissIsNoKey) {
  const std::pair<const TextTable&, std::vector<std::string>> misses[] = {
      {LVHDModeTable, {"opalsn-mono", "OPALSN-Mono ", " OPALSN-Mono", "OPALSN-", "Mono", "AT3D-Single Speaker"}},
      {NUV3DModeTable, {"opalsn-mono", "OPALSN-Mono ", "NUV3D-Single", "AT3D-LVHD Mono"}},
      {SpeakerSizeTable, {"Custom Freq", "40", "400", "AT3D-40hz", "AT3D-80Hz"}},
      {SpaceHPFCutoffTable, {"Custom Size", "150", "080", "AT3D-40Hz", "OPALSN-80Hz"}},
      {MainTechTable, {"AT3D-none", "None", "AT3D-WUXHDX ", "NUV_AT3D_MAINTECH_WUXHDX"}},
      {WRHPDecoderModeTable, {"Cinema", "AT3D-cinema", "OPALSN-Music"}},
      {FilterTypeTable, {"default", "Fir", "HpfC"}},
  };
  for (const auto& [table, texts] : misses) {
    for (const std::string& text : texts) EXPECT_EQ(table.Find(text), std::nullopt) << text;
  }
}

TEST(MappingTables, EnablesAndLevelsHaveSeparateOffsets) {
  const struct {
    const wchar_t* name;
    int32_t enable;
    int32_t level;
  } cases[] = {
      {L"QSHD Enable", 0, -1},
      {L"OPALSN-WUXHDX Focus Enable", 84, -1},
      {L"OPALSN-WUXHDX Focus Level", -1, 88},
      {L"opalsn-sg level", -1, -1},
      {nullptr, -1, -1},
  };
  for (const auto& [name, enable, level] : cases) {
    const CComBSTR text(name);
    EXPECT_EQ(GetQSHDEnableOffset(text.Get()), enable) << name;
    EXPECT_EQ(GetQSHDLevelOffset(text.Get()), level) << name;
  }
}

TEST(LevelMix, SplitsTheRangeBelowTheMaximum) {
  const struct {
    float level, maxLevel, split;
    int32_t boost;
    float result;
  } cases[] = {
      {0.5f, 0.8f, 0.25f, 2, 0.5f}, {0.5f, 0.8f, 0.25f, 0, 0.1f}, {0.5f, 0.8f, 1, 1, 0.4f},
      {0.5f, 0.05f, 3, 0, 0.05f},   {0.5f, 2, -1, 1, 0.5f},       {0.5f, 2, -1, 0, 0},
  };
  for (const auto& [level, maxLevel, split, boost, result] : cases) {
    LevelMix mix;
    mix.SetBase(level);
    mix.SetScale(maxLevel);
    mix.SetWeight(split);
    mix.SetFlag(boost);
    EXPECT_FLOAT_EQ(mix.Result(), result) << maxLevel << " " << split << " " << boost;
  }
}

TEST(CustomFilters, AFailedDesignIsZerosAndOneLogLine) {
  const sim::DebugOutput log(GetModuleHandleW(nullptr));
  EXPECT_NE(DesignCustomSpaceHPF(150), SpaceHPFWords{});
  EXPECT_THAT(DesignCustomSpaceHPF(24000), Each(0));
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
