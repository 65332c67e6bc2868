#include "qualcomm/QCBlocks.h"

#include <algorithm>
#include <span>

#include "dspmath/BiquadBands.h"
#include "dspmath/Butterworth.h"
#include "settings/DebugLog.h"

namespace {

constexpr int32_t kSampleRate = 48000;
constexpr int32_t kMaxHpfOrder = 2 * kQCCascadeSections;

using CascadeWorkBuffer = std::array<std::byte, WorkBufferSize(kQCCascadeSections)>;

struct FlagControl {
  uint32_t flag;
  std::wstring_view name;
};

constexpr uint32_t kWuxhdAlwaysSet = 0x80;
constexpr FlagControl kWuxhdFlags[] = {
    {0x01, L"SONAVERA-Limit Enable"}, {0x02, L"SONAVERA-WUXHDX Enhance Mode"},
    {0x04, L"SONAVERA-LVHD Enable"},  {0x08, L"SONAVERA-LVHD Split Analysis Enable"},
    {0x10, L"SONAVERA-SG Enable"},    {0x20, L"SONAVERA-Definition Enable"},
    {0x40, L"SONAVERA-LVHD Mode"},
};

constexpr FlagControl kWrhpFlags[] = {
    {0x01, L"SONAVERA-Limit Enable"},
    {0x02, L"SONAVERA-SG Enable"},
    {0x04, L"SONAVERA-LVHD Enable"},
    {0x08, L"SONAVERA-LVHD Split Analysis Enable"},
    {0x10, L"SONAVERA-WRHP WR Decoder Enable"},
    {0x20, L"SONAVERA-WRHP WR Decoder Mode"},
    {0x40, L"SONAVERA-Definition Enable"},
    {0x80, L"SONAVERA-LVHD Mode"},
};

uint32_t CollectFlags(const QCControlValues& controls, std::span<const FlagControl> table) {
  uint32_t flags = 0;
  for (const auto& [flag, name] : table) {
    if (controls.IsSet(name)) flags |= flag;
  }
  return flags;
}

// Bits 8 to 10 count the modes from 1; any mode but the first three is the fourth.
uint32_t Nuv3dModeFlags(int32_t mode) { return (std::min(static_cast<uint32_t>(mode), 3u) + 1) << 8; }

QCLvhd BuildLvhd(const QCControlValues& controls, const DebugLogSite& site, const wchar_t* blockName) {
  const int32_t audioSize = controls.Value(L"SONAVERA-LVHD Speaker Audio Custom Size");
  const int32_t analysisSize = controls.IsSet(L"SONAVERA-LVHD Split Analysis Enable")
                                   ? controls.Value(L"SONAVERA-LVHD Speaker Analysis Custom Size")
                                   : audioSize;
  DebugPrintW(site, L"%s LV Analysis: %d, LV Audio: %d\n", blockName, analysisSize, audioSize);

  std::array<int32_t, kSpeakerBlockWordCount> words{};
  std::array<std::byte, kSpeakerWorkBufferSize> work;
  DesignSpeakerBassFilter(static_cast<float>(audioSize), static_cast<float>(analysisSize), kSampleRate, words, work);

  QCLvhd lvhd{.level = controls.PercentQ15(L"SONAVERA-LVHD Level"),
              .compressorLevel = controls.PercentQ15(L"SONAVERA-LVHD Compressor Level")};
  // This DSP has no use for the all-pass that follows the resonators.
  std::copy_n(words.begin(), lvhd.speakerFilter.size(), lvhd.speakerFilter.begin());
  return lvhd;
}

BiquadBand ReadBand(const QCControlValues& controls, const std::wstring& band) {
  const float q = controls.Hundredths(band + L" Q Factor");
  // A band without controls has Q 0, and dividing by that would spoil the whole channel. It passes the signal as it is.
  if (q == 0) return {.type = BandType::kGain};
  return {.type = BandType::kSymmetricPeaking,
          .frequency = controls.Unsigned(band + L" Frequency"),
          .q = q,
          .gainDb = static_cast<float>(controls.Value(band + L" Gain"))};
}

// Designs every band, enabled or not. Returns the enables, band 0 in bit 0.
uint32_t BuildPeqChannel(const QCControlValues& controls, const std::wstring& side, QCCascade& cascade) {
  std::array<BiquadBand, kQCCascadeSections> bands;
  uint32_t enables = 0;
  for (size_t i = 0; i < bands.size(); ++i) {
    const std::wstring band = L"SONAVERA-PEQ " + side + L" Band " + static_cast<wchar_t>(L'0' + i);
    bands[i] = ReadBand(controls, band);
    if (controls.IsSet(band + L" Enable")) enables |= 1u << i;
  }
  CascadeWorkBuffer work;
  DesignBiquadBandsInt32({bands, kSampleRate}, cascade, work);
  return enables;
}

}  // namespace

QCWuxhdBlock BuildQCWuxhdBlock(const QCControlValues& controls) {
  return {
      .flags = kWuxhdAlwaysSet | CollectFlags(controls, kWuxhdFlags) |
               Nuv3dModeFlags(controls.Value(L"SONAVERA-WUXHDX NUV3D Mode")),
      .inputGain = controls.GainQ15(L"SONAVERA-WUXHDX Input Gain"),
      .outputGain = controls.GainQ15(L"SONAVERA-WUXHDX Output Gain"),
      .bypassGain = controls.GainQ15(L"SONAVERA-WUXHDX Bypass Gain"),
      .sgLevel = controls.PercentQ15(L"SONAVERA-SG Level"),
      .definitionLevel = controls.PercentQ15(L"SONAVERA-Definition Level"),
      .centerLevel = controls.PercentQ15(L"SONAVERA-WUXHDX NUV3D Center Level"),
      .spaceLevel = controls.PercentQ15(L"SONAVERA-WUXHDX NUV3D Space Level"),
      .lvhd = BuildLvhd(controls, "CNUVAPOQCDSP::WriteWUXHDControlsToQCDriver", L"WUXHD"),
  };
}

QCWrhpBlock BuildQCWrhpBlock(const QCControlValues& controls) {
  return {
      .flags = CollectFlags(controls, kWrhpFlags),
      .inputGain = controls.GainQ15(L"SONAVERA-WRHP Input Gain"),
      .outputGain = controls.GainQ15(L"SONAVERA-WRHP Output Gain"),
      .bypassGain = controls.GainQ15(L"SONAVERA-WRHP Bypass Gain"),
      .sgLevel = controls.PercentQ15(L"SONAVERA-SG Level"),
      .definitionLevel = controls.PercentQ15(L"SONAVERA-Definition Level"),
      .lvhd = BuildLvhd(controls, "CNUVAPOQCDSP::WriteWRHPControlsToQCDriver", L"WRHP"),
  };
}

std::optional<QCHpfBlock> BuildQCHpfBlock(const QCControlValues& controls) {
  QCHpfBlock block{.order = controls.Value(L"SONAVERA-HPF Order")};
  if (block.order < 0 || block.order > kMaxHpfOrder) {
    DebugPrintW("CNUVAPOQCDSP::WriteHPFControlsToQCDriver", L"HPF order %d is outside 0..%d; the filter stays off\n",
                block.order, kMaxHpfOrder);
    return std::nullopt;
  }
  const auto cutoff = static_cast<float>(controls.Value(L"SONAVERA-HPF Frequency"));
  CascadeWorkBuffer work;
  DesignButterworthInt32(cutoff, block.order, kSampleRate, ButterworthType::kHighPass, block.cascade, work);
  return block;
}

QCPeqBlock BuildQCPeqBlock(const QCControlValues& controls) {
  QCPeqBlock block;
  block.flags |= BuildPeqChannel(controls, L"Left", block.left) << 4;
  block.flags |= BuildPeqChannel(controls, L"Right", block.right) << 8;
  return block;
}

QCHardLimiterBlock BuildQCHardLimiterBlock(const QCControlValues& controls) {
  return {
      .inputGain = controls.GainQ13(L"SONAVERA-Hard Limiter Input Gain"),
      .outputGain = controls.GainQ13(L"SONAVERA-Hard Limiter Output Gain"),
      .bypassGain = controls.GainQ15(L"SONAVERA-Hard Limiter Bypass Gain"),
      .boostOffset = controls.GainQ23(L"SONAVERA-Hard Limiter Boost Offset"),
      .limitLevel = controls.PercentQ15(L"SONAVERA-Hard Limiter Limit Level"),
  };
}
