/*
 * Builds the tables of headphone presets and EQs at compile time and searches them at run time.
 * Each configuration struct supplies plain rows, MakeRecords turns them into records for one
 * sample rate, and Table keeps those records alive for the descriptor that points at them. A
 * look-up first finds the descriptor by name and rate and then indexes its EQ records.
 */
#include "hpeq/ZELConfigAPOInBuilt.h"

#include <array>
#include <bit>

#include "settings/DebugLog.h"

namespace {

constexpr uint32_t kThreeChannels = 0x7;
constexpr uint32_t kSixChannels = 0x3F;
constexpr uint32_t kEightChannels = 0x7A7;

// Rows that leave out the last two fields get these defaults. As Q15 values, 22938 is about 0.7,
// 9830 about 0.3 and 16384 exactly 0.5.
struct Preset {
  const char* name;
  uint32_t channelMask;
  int32_t level = 22938;  // Q15
  int32_t tuning = 650;
};

// A row's position becomes its index, by which clients ask for it, so inserting or reordering rows
// renumbers the profiles. The number goes into every block id and must differ from that of the
// other configurations, or ids would repeat.
struct Sphr {
  static constexpr uint32_t kNumber = 1;
  static constexpr char kName[] = "SPHRv1";
  static constexpr char kFileName[] = "SPHRv1_rev6.morva";
  static constexpr Preset kPresets[] = {
      {"Entertainment 5.1 |ZEL-RnD-Ref|1024|RC1|", kSixChannels},
      {"Entertainment 7.1 |ZEL-RnD-Ref|1024|RC1|", kEightChannels},
      {"Game 5.1 |ZEL-RnD-Ref|1024|RC1.1|", kSixChannels, 9830},
      {"Game 7.1 |ZEL-RnD-Ref|1024|RC1.1|", kEightChannels, 9830},
      {"Communications 5.1 |ZEL-RnD-Ref|1024|RC1|", kSixChannels},
      {"Communications 7.1 |ZEL-RnD-Ref|1024|RC1|", kEightChannels},
      {"5.1 Sports Mode -3dB", kSixChannels, 0, 0},
      {"7.1 Sports Mode -3dB", kEightChannels, 0, 0},
      {"Super Stereo FRONT |ZEL-RnD-Ref|1024|RC1|", kThreeChannels, 16384},
      {"Super Stereo WIDE |ZEL-RnD-Ref|1024|RC1|", kThreeChannels, 16384},
  };
  static constexpr const char* kEqs[] = {
      "Flat Generic",      "Earbuds", "Over-Ear Headphones", "Audio-Technica ATH-M50", "Sennheiser HD 239 (Neutral)",
      "Skullcandy Hesh 2",
  };
};

struct Pebblone {
  static constexpr uint32_t kNumber = 2;
  static constexpr char kName[] = "HQPebblone";
  static constexpr char kFileName[] = "HQ_Pebblone.morva";
  static constexpr Preset kPresets[] = {
      {"Movie H5.1/7.1", kEightChannels},
      {"Music H5.1/7.1", kEightChannels},
      {"Game H5.1/7.1", kEightChannels},
      {"ZEL Default Stereo Wide", kThreeChannels},
      {"ZEL Default Stereo Front", kThreeChannels},
  };
  static constexpr const char* kEqs[] = {"Harborquill_EQ"};
};

// The channel count is the number of bits set in the mask: 0x7A7 has eight, which makes a blob of
// 40 + 8 * 4100 = 32840 bytes. InBuiltPresetRecord::Blob works out its size from the header's
// channelCount, so blobSize has to follow the same formula.
constexpr InBuiltPresetRecord MakeRecord(const Preset& preset, uint32_t configuration, int32_t rate, int32_t index) {
  const int channels = std::popcount(preset.channelMask);
  return {.index = index,
          .name = preset.name,
          .channelMask = preset.channelMask,
          .blobSize = sizeof(InBuiltPresetHeader) + static_cast<size_t>(channels) * sizeof(InBuiltChannelFilter),
          .header = {.id = {InBuiltBlockId::Kind::kPreset, configuration, rate, index},
                     .channelMask = preset.channelMask,
                     .channelCount = channels,
                     .sampleRate = rate,
                     .level = preset.level,
                     .tuning = preset.tuning}};
}

// Chosen for rows that are plain strings. The coefficient count and fraction bits come from the
// header's own defaults.
constexpr InBuiltEqRecord MakeRecord(const char* eq, uint32_t configuration, int32_t rate, int32_t index) {
  return {.index = index,
          .name = eq,
          .blobSize = sizeof(InBuiltEqBlock),
          .header = {.id = {InBuiltBlockId::Kind::kEq, configuration, rate, index}, .sampleRate = rate}};
}

template <typename Record, typename Row, size_t kCount>
constexpr auto MakeRecords(const Row (&rows)[kCount], uint32_t configuration, int32_t rate) {
  std::array<Record, kCount> records{};
  for (size_t i = 0; i < kCount; ++i) records[i] = MakeRecord(rows[i], configuration, rate, static_cast<int32_t>(i));
  return records;
}

// The record arrays are static members because the descriptor holds only spans; arrays local to a
// function would leave those spans dangling.
template <typename Configuration, int32_t kRate>
struct Table {
  static constexpr auto kPresets =
      MakeRecords<InBuiltPresetRecord>(Configuration::kPresets, Configuration::kNumber, kRate);
  static constexpr auto kEqs = MakeRecords<InBuiltEqRecord>(Configuration::kEqs, Configuration::kNumber, kRate);
  static constexpr InBuiltConfigDescriptor kDescriptor = {Configuration::kName, Configuration::kFileName, kPresets,
                                                          kEqs, kRate};
};

// The order matters, since a search takes the first match: an empty name at 48000 finds the second
// entry, never the fourth.
constexpr InBuiltConfigDescriptor kDescriptors[] = {
    Table<Sphr, 44100>::kDescriptor,
    Table<Sphr, 48000>::kDescriptor,
    Table<Pebblone, 44100>::kDescriptor,
    Table<Pebblone, 48000>::kDescriptor,
};

}  // namespace

const InBuiltConfigDescriptor* ZELConfigAPOInBuilt::FindConfiguration(std::string_view configName,
                                                                      int32_t sampleRate) noexcept {
  for (const InBuiltConfigDescriptor& table : kDescriptors) {
    // The given name may be a part of the table's name, but not the reverse: "Pebblone" finds
    // HQPebblone, while "SPHRv1_rev6" finds nothing. Case counts.
    if (table.sampleRate == sampleRate && table.configName.find(configName) != std::string_view::npos) return &table;
  }
  return nullptr;
}

int32_t ZELConfigAPOInBuilt::GetHeadphoneNameByIndex(const char* configName, int32_t sampleRate, int32_t index,
                                                     const char** name) noexcept {
  // Null is caught here because a string_view cannot be made from a null pointer.
  const InBuiltConfigDescriptor* table = configName ? FindConfiguration(configName, sampleRate) : nullptr;
  // As unsigned, a negative index becomes huge (-1 turns into 4294967295), so a single comparison
  // rejects both ends. SPHRv1 has six EQs, so index 5 succeeds and 6 fails. On failure *name is
  // not written.
  const auto position = static_cast<uint32_t>(index);
  if (!table || position >= table->eqs.size()) {
    DebugPrintA("ZELConfigAPOInBuilt::GetHeadphoneNameByIndex",
                "ERROR: ZELConfigAPOInBuilt::GetHeadphoneNameByIndex failed for hpEQ=%d sample rate=%d\n", index,
                sampleRate);
    return kProfileUnknown;
  }
  *name = table->eqs[position].name;
  return kProfileFound;
}
