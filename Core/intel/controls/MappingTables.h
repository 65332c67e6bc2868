// The numbers that the DSPs use for the texts of options, and where a control lies in the Broadwell QSHD block.
#pragma once

#include <windows.h>

#include <wtypes.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ZELAPOIntelDSP_Utils {

struct TextTable {
  struct Row {
    std::string_view key;
    int32_t value;
  };

  // Only the identical text matches.
  std::optional<int32_t> Find(std::string_view text) const;

  std::span<const Row> rows;
  std::span<const std::string_view> optionalPrefixes = {};  // Any one of these may stand before a key.
};

// The speaker size and the cutoff for which the DSP has no filter of its own and must be sent one.
inline constexpr int32_t kCustomFrequency = 9;

inline constexpr int32_t kWRDecoderCinema = 1;
inline constexpr int32_t kWRDecoderMusic = 4;

extern const TextTable InputModeTable;        // a mask of speakers, and of the encoding
extern const TextTable LVHDModeTable;         // 0 mono, 1 stereo
extern const TextTable FilterTypeTable;       // a Skylake filter preset
extern const TextTable MainTechTable;         // 0 none, 1 WUXHD, 2 QSHD, 3 RC3D, 4 WRHP, 5 LVHD
extern const TextTable NUV3DModeTable;        // 0 mono, 1 single speaker, 2 stereo
extern const TextTable SpeakerSizeTable;      // 0..8 for 40..400 Hz, or custom
extern const TextTable WRHPDecoderModeTable;  // cinema or music
extern const TextTable SpaceHPFCutoffTable;   // 0..8 for 80..800 Hz, or custom

// The masks in the order of InputModeTable.
extern const std::array<int32_t, 21> InputModeMaskByIndex;

// The byte offset of a control's 32-bit enable or 16-bit level, or kNoOffset. Names match as VarBstrCmp has it, so
// `name` must be a true BSTR.
inline constexpr int32_t kNoOffset = -1;
int32_t GetQSHDEnableOffset(BSTR name);
int32_t GetQSHDLevelOffset(BSTR name);

}  // namespace ZELAPOIntelDSP_Utils
