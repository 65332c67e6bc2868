/*
 * Holds the tables that translate the texts of controls into the numbers of the DSP blocks, and
 * the names of controls into offsets. Text options are searched by TextTable::Find, which compares
 * whole keys after dropping an optional prefix. Offsets are searched by FindOffset, which compares
 * BSTRs through the system. Both scan from the top and return the first match, and both have a
 * distinct result for an unknown text. The input modes also yield an array of masks by position.
 */
#include "intel/controls/MappingTables.h"

#include <oleauto.h>

#include <algorithm>

#include "platform/CComBSTR.h"
#include "platform/Guarded.h"

namespace ZELAPOIntelDSP_Utils {
namespace {

// Find drops one of these before it searches, so the single row "2_0_0" also serves "AT3D-2_0_0"
// and "OPALSN-2_0_0".
constexpr std::string_view kInputModePrefixes[] = {"AT3D-", "OPALSN-"};

// Front, surround and low-frequency channels. Clients choose a mode by its position too.
constexpr TextTable::Row kInputModes[] = {
    {"1_0_0", 0x1},       {"2_0_0", 0x3},       {"3_0_0", 0x7},      {"2_0_1", 0xB},  {"3_0_1", 0xF},  {"2_2_0", 0x33},
    {"3_2_0", 0x37},      {"2_2_1", 0x3B},      {"3_2_1", 0x3F},     {"2_1_0", 0x43}, {"3_1_0", 0x47}, {"2_1_1", 0x4B},
    {"3_1_1", 0x4F},      {"2_3_0", 0x73},      {"3_3_0", 0x77},     {"2_3_1", 0x7B}, {"3_3_1", 0x7F}, {"LtRt", 0x103},
    {"Headphone", 0x203}, {"BSDigital", 0x43F}, {"PL2Music", 0x83F},
};

// Several spellings share a number: mono is 0 and stereo is 1 in each of them. A new spelling
// needs its own row, since no prefix is dropped for this table.
constexpr TextTable::Row kLVHDModes[] = {
    {"AT3D-Mono", 0},          {"AT3D-Stereo", 1},          {"AT3D-LVHD Mono", 0}, {"AT3D-LVHD Stereo", 1},
    {"NUV_LVHD_MODE_MONO", 0}, {"NUV_LVHD_MODE_STEREO", 1}, {"OPALSN-Mono", 0},    {"OPALSN-Stereo", 1},
    {"OPALSN-LVHD Mono", 0},   {"OPALSN-LVHD Stereo", 1},
};

constexpr TextTable::Row kFilterTypes[] = {
    {"Default", 0}, {"IirOnly", 1}, {"IirFir", 2}, {"Fir50", 3}, {"Fir257", 4}, {"HpfA", 5}, {"HpfB", 6},
};

// "AT3D-WUXHDX" shares the number 1 with "AT3D-WUXHD", so the number alone does not tell which
// text was given.
constexpr TextTable::Row kMainTechs[] = {
    {"AT3D-None", 0},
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
    {"NUV_AT3D_MAINTECH_LVHD", 5},
};

// The numbers do not follow the order of the rows: mono is 0, single speaker 1 and stereo 2.
constexpr TextTable::Row kNUV3DModes[] = {
    {"NUV3D-Stereo", 2},  {"NUV3D-Mono", 0},  {"NUV3D-Single Speaker", 1},
    {"AT3D-Stereo", 2},   {"AT3D-Mono", 0},   {"AT3D-Single Speaker", 1},
    {"OPALSN-Stereo", 2}, {"OPALSN-Mono", 0}, {"OPALSN-Single Speaker", 1},
};

// The built-in sizes are numbered by rising frequency, from 0 for 40 Hz to 8 for 400 Hz. The
// number is an index and not a frequency, so "AT3D-100Hz" gives 2.
constexpr TextTable::Row kSpeakerSizes[] = {
    {"AT3D-40Hz", 0},
    {"AT3D-60Hz", 1},
    {"AT3D-100Hz", 2},
    {"AT3D-120Hz", 3},
    {"AT3D-150Hz", 4},
    {"AT3D-200Hz", 5},
    {"AT3D-250Hz", 6},
    {"AT3D-300Hz", 7},
    {"AT3D-400Hz", 8},
    {"Custom Size", kCustomFrequency},
    {"AT3D-Custom Size", kCustomFrequency},
    {"NUV_LVHD_SPEAKER_LF_RESPONSE_40HZ", 0},
    {"NUV_LVHD_SPEAKER_LF_RESPONSE_60HZ", 1},
    {"NUV_LVHD_SPEAKER_LF_RESPONSE_100HZ", 2},
    {"NUV_LVHD_SPEAKER_LF_RESPONSE_120HZ", 3},
    {"NUV_LVHD_SPEAKER_LF_RESPONSE_150HZ", 4},
    {"NUV_LVHD_SPEAKER_LF_RESPONSE_200HZ", 5},
    {"NUV_LVHD_SPEAKER_LF_RESPONSE_250HZ", 6},
    {"NUV_LVHD_SPEAKER_LF_RESPONSE_300HZ", 7},
    {"NUV_LVHD_SPEAKER_LF_RESPONSE_400HZ", 8},
    {"NUV_LVHD_SPEAKER_LF_RESPONSE_CUSTOM", kCustomFrequency},
    {"OPALSN-40Hz", 0},
    {"OPALSN-60Hz", 1},
    {"OPALSN-100Hz", 2},
    {"OPALSN-120Hz", 3},
    {"OPALSN-150Hz", 4},
    {"OPALSN-200Hz", 5},
    {"OPALSN-250Hz", 6},
    {"OPALSN-300Hz", 7},
    {"OPALSN-400Hz", 8},
    {"Custom", kCustomFrequency},
};

constexpr TextTable::Row kDecoderModes[] = {
    {"AT3D-Cinema", kWRDecoderCinema},
    {"AT3D-Music", kWRDecoderMusic},
    {"NUV_WRD_CINEMA", kWRDecoderCinema},
    {"NUV_WRD_MUSIC", kWRDecoderMusic},
};

// Bare numbers are keys here too, so "80" gives 0 and "800" gives 8. Only whole texts match:
// "80Hz" is not found.
constexpr TextTable::Row kSpaceHPFCutoffs[] = {
    {"Custom Freq", kCustomFrequency},
    {"AT3D-80Hz", 0},
    {"AT3D-120Hz", 1},
    {"AT3D-200Hz", 2},
    {"AT3D-240Hz", 3},
    {"AT3D-300Hz", 4},
    {"AT3D-400Hz", 5},
    {"AT3D-500Hz", 6},
    {"AT3D-600Hz", 7},
    {"AT3D-800Hz", 8},
    {"AT3D-Custom Freq", kCustomFrequency},
    {"NUV_SPACEHPF_CUTOFF_FREQ_80HZ", 0},
    {"NUV_SPACEHPF_CUTOFF_FREQ_120HZ", 1},
    {"NUV_SPACEHPF_CUTOFF_FREQ_200HZ", 2},
    {"NUV_SPACEHPF_CUTOFF_FREQ_240HZ", 3},
    {"NUV_SPACEHPF_CUTOFF_FREQ_300HZ", 4},
    {"NUV_SPACEHPF_CUTOFF_FREQ_400HZ", 5},
    {"NUV_SPACEHPF_CUTOFF_FREQ_500HZ", 6},
    {"NUV_SPACEHPF_CUTOFF_FREQ_600HZ", 7},
    {"NUV_SPACEHPF_CUTOFF_FREQ_800HZ", 8},
    {"NUV_SPACEHPF_CUTOFF_FREQ_CUSTOM", kCustomFrequency},
    {"80", 0},
    {"120", 1},
    {"200", 2},
    {"240", 3},
    {"300", 4},
    {"400", 5},
    {"500", 6},
    {"600", 7},
    {"800", 8},
    {"Custom", kCustomFrequency},
};

struct OffsetRow {
  const wchar_t* name;
  int32_t offset;
};

// These offsets interleave with those of the level table and share none with them: surround has
// its enable at 8 and its level at 12. A change of layout has to be carried into both tables.
constexpr OffsetRow QSHDEnableOffsetTable[] = {
    {L"OPALSN-QSHD Enable", 0},
    {L"QSHD Enable", 0},
    {L"OPALSN-Surround Enable", 8},
    {L"OPALSN-Space HPF Enable", 16},
    {L"OPALSN-SG Enable", 24},
    {L"OPALSN-WUXHDX Headphone Enable", 36},
    {L"OPALSN-WUXHDX High Bit Rate Enable", 40},
    {L"OPALSN-LVHD Enable", 48},
    {L"OPALSN-LVHD Split Analysis Enable", 64},
    {L"OPALSN-Definition Enable", 76},
    {L"OPALSN-WUXHDX Focus Enable", 84},
};

constexpr OffsetRow QSHDLevelOffsetTable[] = {
    {L"OPALSN-Surround Level", 12},
    {L"OPALSN-SG Level", 28},
    {L"OPALSN-WUXHDX NUV3D Space Level", 30},
    {L"OPALSN-WUXHDX NUV3D Center Level", 32},
    {L"OPALSN-LVHD Level", 52},
    {L"OPALSN-LVHD Bass Clarity Level", 72},
    {L"OPALSN-Definition Level", 80},
    {L"OPALSN-WUXHDX Focus Level", 88},
};

// VarBstrCmp takes BSTRs, so each row tried is first copied into one. The flags are 0, so case is
// not ignored. The system treats a null BSTR as an empty string, which equals no row, so a null
// name gives kNoOffset.
int32_t FindOffset(std::span<const OffsetRow> table, BSTR name) {
  const auto found = std::ranges::find_if(table, [&](const OffsetRow& row) {
    const CComBSTR key(row.name);
    // A failed allocation leaves a null key, which would compare as an empty string and turn lack
    // of memory into a wrong answer.
    if (!key.Get()) throw CAtlException(E_OUTOFMEMORY);
    return VarBstrCmp(key.Get(), name, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
  });
  return found == table.end() ? kNoOffset : found->offset;
}

}  // namespace

// Only this table is given prefixes; the others list each accepted spelling as a row. A table
// refers to the arrays above, which have static storage and so outlive its users.
constexpr TextTable InputModeTable{kInputModes, kInputModePrefixes};
constexpr TextTable LVHDModeTable{kLVHDModes};
constexpr TextTable FilterTypeTable{kFilterTypes};
constexpr TextTable MainTechTable{kMainTechs};
constexpr TextTable NUV3DModeTable{kNUV3DModes};
constexpr TextTable SpeakerSizeTable{kSpeakerSizes};
constexpr TextTable WRHPDecoderModeTable{kDecoderModes};
constexpr TextTable SpaceHPFCutoffTable{kSpaceHPFCutoffs};

// Derived from the rows at compile time, so the masks cannot drift from the texts. Index 1 gives
// 0x3, and index 17, "LtRt", gives 0x103. Inserting a row anywhere but at the end shifts the
// positions after it.
constexpr std::array<int32_t, std::size(kInputModes)> InputModeMaskByIndex = [] {
  std::array<int32_t, std::size(kInputModes)> masks{};
  std::ranges::transform(kInputModes, masks.begin(), &TextTable::Row::value);
  return masks;
}();

std::optional<int32_t> TextTable::Find(std::string_view text) const {
  const auto prefix = std::ranges::find_if(optionalPrefixes, [&](auto start) { return text.starts_with(start); });
  // At most one prefix goes: "AT3D-OPALSN-2_0_0" becomes "OPALSN-2_0_0", which no row holds. A
  // text without a prefix is searched as it is.
  if (prefix != optionalPrefixes.end()) text.remove_prefix(prefix->size());
  const auto found = std::ranges::find(rows, text, &Row::key);
  if (found == rows.end()) return std::nullopt;
  return found->value;
}

// 0 is a real offset, so a caller must compare the result with kNoOffset and not test it for zero.
int32_t GetQSHDEnableOffset(BSTR name) { return FindOffset(QSHDEnableOffsetTable, name); }

int32_t GetQSHDLevelOffset(BSTR name) { return FindOffset(QSHDLevelOffsetTable, name); }

}  // namespace ZELAPOIntelDSP_Utils
