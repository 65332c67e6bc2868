// A whole mode for a Skylake DSP, and the bytes that it must put there. They were worked out apart from the module.
// Every control is a whole number, so the mode means the same in a configuration file and through a mode object.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sim/Bytes.h"

namespace skylake {

// The ids run without a gap, but a push does not follow their order: kConfig has the last id and
// is written second. A filter for a custom size or cutoff goes out just ahead of the block that
// uses it.
enum BlockId : uint32_t {
  kAt3d = 0x10014401,
  kLwisHd = 0x10014402,
  kVoxlucent = 0x10014403,
  kCommon = 0x10014404,
  kRc3d = 0x10014405,
  kWrhp = 0x10014406,
  kGeq = 0x10014407,
  kTone = 0x10014408,
  kAeq = 0x10014409,
  kVolume = 0x1001440A,
  kLimiter = 0x1001440B,
  kAdvGain = 0x1001440C,
  kLeftFilter = 0x1001440D,
  kRightFilter = 0x1001440E,
  // The full mode sends neither this block nor kSpaceFilter, because its sizes and cutoff are not
  // custom. Tests add them as patches.
  kSpeakerFilter = 0x1001440F,
  kSpaceFilter = 0x10014410,
  kConfig = 0x10014411,
};

// For sim::Pack, where a plain number is 32 bits wide.
using I16 = int16_t;

// 32-bit words, then zeros up to the size in bytes.
inline sim::Bytes Words(const std::vector<int32_t>& words, size_t size) {
  // The block starts out zeroed, so the words need no padding of their own. The size must hold
  // them all: the left filter's 34 words take 136 bytes of 408 and leave 272 zeros.
  sim::Bytes bytes(size);
  for (size_t i = 0; i < words.size(); ++i) sim::WriteAt(bytes, 4 * i, words[i]);
  return bytes;
}

// Levels are percentages and the whole-number gains are tenths of a decibel, so a headroom of -30
// is -3 dB. The tone gains and the balance are sent as they stand. Tests change or remove entries
// by name, so a value altered here must be altered in the expected bytes below and in the patches
// of the tests.
inline std::map<std::string, std::string> FullMode() {
  return {
      {"AT3D-Process Enable", "1"},
      {"AT3D-Headroom Gain", "-30"},
      {"AT3D-Bypass Gain", "-15"},
      {"AT3D-Main Tech", "3"},
      {"AT3D-HPF Enable", "1"},

      {"AT3D-LwisHD Enable", "1"},
      {"AT3D-LwisHD LKFS", "-240"},
      {"AT3D-LwisHD Level Intensity", "65"},

      {"AT3D-Voxlucent Enable", "1"},
      {"AT3D-Voxlucent Clarity Gain", "-25"},
      {"AT3D-Voxlucent Process Gain", "45"},

      {"AT3D-LVHD Enable", "1"},
      {"AT3D-LVHD Level", "60"},
      {"AT3D-LVHD Max Level", "90"},
      {"AT3D-LVHD Boost Enable", "1"},
      {"AT3D-LVHD Boost Split", "40"},
      {"AT3D-LVHD Speaker Audio Size", "150"},
      {"AT3D-LVHD Speaker Analysis Size", "250"},
      {"AT3D-LVHD Speaker Audio Custom Size", "185"},
      {"AT3D-LVHD Speaker Analysis Custom Size", "165"},
      {"AT3D-LVHD Split Analysis Enable", "1"},
      {"AT3D-LVHD Level Independent Enable", "0"},
      {"AT3D-LVHD Mode", "1"},
      {"AT3D-LVHD Compressor Level", "35"},
      {"AT3D-LVHD Bass Clarity Level", "45"},
      {"AT3D-Definition Enable", "1"},
      {"AT3D-Definition Level", "55"},
      {"AT3D-Definition Max Level", "70"},

      {"AT3D-SG Enable", "1"},
      {"AT3D-SG Level", "30"},
      {"AT3D-SG Max Level", "80"},
      {"AT3D-Quadrasonic Level", "62"},
      {"AT3D-WUXHD NUV3D Space Level", "72"},
      {"AT3D-WUXHD NUV3D Center Level", "52"},
      {"AT3D-Space HPF Enable", "1"},
      {"AT3D-Space HPF Cutoff Freq", "400"},
      {"AT3D-Space HPF Custom Freq", "360"},
      {"AT3D-RC3D Surround Boost Enable", "0"},
      {"AT3D-WRHP WR Decoder Enable", "1"},
      {"AT3D-WRHP WR Decoder Mode", "1"},

      {"AT3D-GEQ Enable", "1"},
      {"AT3D-GEQ 100Hz Gain", "50"},
      {"AT3D-GEQ 300Hz Gain", "20"},
      {"AT3D-GEQ 1kHz Gain", "-10"},
      {"AT3D-GEQ 3kHz Gain", "-40"},
      {"AT3D-GEQ 10kHz Gain", "80"},

      {"AT3D-Tone Enable", "1"},
      {"AT3D-Bass Gain", "6"},
      {"AT3D-Treble Gain", "-4"},

      {"AT3D-AEQ Enable", "1"},
      {"AT3D-AEQ Bypass Gain", "-35"},

      {"AT3D-Master Volume Enable", "1"},
      {"AT3D-Master Volume Volume Step", "75"},
      {"AT3D-Master Volume L/R Balance", "-3"},
      {"AT3D-Master Volume Output Mute Enable", "0"},

      {"AT3D-Hard Limiter Enable", "1"},
      {"AT3D-Hard Limiter Output Gain", "25"},
      {"AT3D-Hard Limiter Delay Length", "96"},
      {"AT3D-Hard Limiter Anticlip Enable", "0"},
      {"AT3D-Hard Limiter Anticlip Level", "85"},

      {"AT3D-WUXHD Input Gain", "-11"},
      {"AT3D-QSHD Input Gain", "-22"},
      {"AT3D-RC3D Input Gain", "-33"},
      {"AT3D-WRHP Input Gain", "-44"},
      {"AT3D-LVHD Input Gain", "-55"},
      {"AT3D-GEQ Input Gain", "-66"},
      {"AT3D-Tone Input Gain", "-77"},
      {"AT3D-AEQ Input Gain", "-88"},
      {"AT3D-LVHD Reference Offset", "99"},
      {"AT3D-Hard Limiter Boost Offset", "110"},

      {"AT3D-HPF Order", "4"},
      {"AT3D-HPF Frequency", "220"},

      {"AT3D-PEQ Left Band 0 Enable", "1"},
      {"AT3D-PEQ Left Band 0 Type", "1"},
      {"AT3D-PEQ Left Band 0 Frequency", "420"},
      {"AT3D-PEQ Left Band 0 Q Factor", "70"},
      {"AT3D-PEQ Left Band 0 Gain", "38"},

      {"AT3D-PEQ Left Band 1 Enable", "1"},
      {"AT3D-PEQ Left Band 1 Type", "0"},
      {"AT3D-PEQ Left Band 1 Frequency", "2500"},
      {"AT3D-PEQ Left Band 1 Q Factor", "140"},
      {"AT3D-PEQ Left Band 1 Gain", "-52"},

      {"AT3D-PEQ Right Band 0 Enable", "1"},
      {"AT3D-PEQ Right Band 0 Type", "0"},
      {"AT3D-PEQ Right Band 0 Frequency", "1200"},
      {"AT3D-PEQ Right Band 0 Q Factor", "210"},
      {"AT3D-PEQ Right Band 0 Gain", "27"},

      {"AT3D-PEQ Right Band 1 Enable", "1"},
      {"AT3D-PEQ Right Band 1 Type", "2"},
      {"AT3D-PEQ Right Band 1 Frequency", "8000"},
      {"AT3D-PEQ Right Band 1 Q Factor", "95"},
      {"AT3D-PEQ Right Band 1 Gain", "-18"},
  };
}

// In the order in which a push writes them.
inline std::vector<std::pair<uint32_t, sim::Bytes>> FullModeWrites() {
  // The header is a switch, the high-pass order and a 1, then the same kind of triple for the
  // equaliser: on, order 24 for 12 sections of room, and -1 for no FIR. A section is a shift,
  // three feed-forward and two feedback words, at a scale of 2^(32 - shift). In both high-pass
  // sections the three feed-forward words add up to zero, which blocks DC: 352369984 - 704739968 +
  // 352369984.
  const std::vector<int32_t> left = {
      1, 4,          1,           1,          24,         -1,           // header
      2, 352369984,  -704739968,  352369984,  2123197824, -1050336704,  // HPF section 0
      2, 1005726272, -2011452544, 1005726272, 2090969088, -1018094528,  // HPF section 1
      3, 1682090624,                                                    // HPF gain
      2, 693592832,  -1316156416, 625042624,  2058845568, -987606720,   // AEQ section 0
      2, 876050176,  -1538962816, 749162432,  1780550144, -806597632,   // AEQ section 1
      2, 1942662400,                                                    // AEQ gain
  };
  // The right block has no high-pass, so its header is the equaliser's triple alone. A shift
  // belongs to its section: the second one uses 1, where 1875529216 stands for 0.873, while the
  // same word at 2 would be 1.747.
  const std::vector<int32_t> right = {
      1, 24,         -1,                                               // header
      2, 739326336,  -1412383744, 690662976, 2069436032, -1021489984,  // AEQ section 0
      1, 1875529216, -1049777344, 405865504, 1433285120, -517397696,   // AEQ section 1
      2, 1573228160,                                                   // AEQ gain
  };
  // Most 16-bit words are fractions of 32768: the headroom of -3 dB is 0.70795 * 32768 = 23198,
  // and a level of 30 with a maximum of 80 is 0.3 * 0.8 * 32768 = 7864. GEQ gains use 4096 and the
  // limiter's output gain 8192, which leaves room above 0 dB. Each I16(0) that ends a block or
  // stands before a 32-bit word fills up four bytes. The level 1395864320 is 0.65 * 2^31 at the
  // precision of a float, not 1395864371.
  return {
      {kAt3d, sim::Pack(1, I16(23198), I16(27571), 3, 1)},
      {kConfig, sim::Pack(48000)},
      {kLwisHd, sim::Pack(1, I16(2068), I16(0), 1395864320)},
      {kVoxlucent, sim::Pack(1, I16(24573), I16(0), 901301056)},
      {kCommon, sim::Pack(1, I16(22413), I16(0), 4, 6, 1, 0, 1, I16(11469), I16(14746), 1, I16(12616), I16(0))},
      {kRc3d, sim::Pack(1, I16(7864), I16(20316), I16(23593), I16(17039), I16(7864), I16(0), 1, 5, 0)},
      {kWrhp, sim::Pack(1, 4, 1, I16(7864), I16(0))},
      {kGeq, sim::Pack(1, I16(7284), I16(5157), I16(3651), I16(2584), I16(10289), I16(0))},
      {kTone, sim::Pack(1, 6, -4)},
      {kAeq, sim::Pack(1, I16(21900), I16(0))},
      {kVolume, sim::Pack(1, 75, -3, 0)},
      {kLimiter, sim::Pack(1, I16(10924), I16(0), 96, 0, I16(27853), I16(0))},
      {kAdvGain, sim::Pack(I16(0), I16(28870), I16(25436), I16(22410), I16(19745), I16(17396), I16(15327), I16(13504),
                           I16(11897), I16(12804), 238111248)},
      {kLeftFilter, Words(left, 408)},
      {kRightFilter, Words(right, 332)},
  };
}

inline std::map<uint32_t, sim::Bytes> FullModeBlocks() {
  const auto writes = FullModeWrites();
  // The map sorts by id and loses the order of the writes, so a test of that order needs
  // FullModeWrites. No id occurs twice in the list, so no block is dropped.
  return {writes.begin(), writes.end()};
}

// The custom filters for the mode's custom frequencies, which its speaker sizes and its cutoff do not ask for.
inline sim::Bytes SpeakerFilter185And165() {
  // 24 words, or 96 bytes: two runs of eight, then one section with its shift and a gain. A failed
  // design sends the same number of zero bytes.
  return sim::Pack(25751478, 2095980672, -4661823, 2134411776, -1061308544, -33733708, 2112158976, -1040315072,
                   22997346, 2101488896, -4160442, 2135879296, -1062645696, -30138042, 2116107520, -1043878016, 2,
                   288205312, -595477568, 308678336, 2071376896, -1002526144, 3, 1867512832);
}
inline sim::Bytes SpaceFilter360() {
  // One section and a gain, 32 bytes. As in the other high-pass, the middle feed-forward word is
  // minus twice its neighbours.
  return sim::Pack(2, 438373536, -876747072, 438373536, 2075951104, -1004516480, 3, 1271902848);
}

}  // namespace skylake
