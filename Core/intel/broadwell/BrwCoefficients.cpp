#include "intel/broadwell/BrwCoefficients.h"

#include <algorithm>
#include <array>
#include <bit>

#include "dspmath/Butterworth.h"
#include "intel/broadwell/NUVAPOIntelDriverInterface_BRW.h"
#include "intel/controls/CustomFilters.h"
#include "intel/controls/IntelLog.h"

namespace ZELAPOIntelDSP_BRW {
namespace {

using ZELAPOIntelDSP_Utils::kDspSampleRate;

constexpr size_t kHpfOrderWords = 2;
constexpr size_t kHpfReservedWords = 1;
constexpr size_t kPeqCountWords = 1;

// The built-in sets are constants of the product. The designers come close to some of them, but not to the last bit.
constexpr std::string_view kDefaultConfiguration = "Default";

// clang-format off
constexpr std::array<int16_t, BlockWordCount(2)> kDefaultHpf = {
    2,  5393, -10786,  5393, 32669, -16286,
    2, 15463, -30926, 15463, 32531, -16148,
    3, 26101};

constexpr std::array<int16_t, BlockWordCount(3)> kAlternativeHpf = {
    2,  4374,  -8748,  4374, 32701, -16318,
    2, 14891, -29782, 14891, 32586, -16203,
    3,  8772, -17544,  8772, 16260,  -8069,
    3, 31051};

constexpr std::array<int32_t, kPeqCountWords + BlockWordCount(2)> kDefaultPeq = {
    2,
    2, 1073741824, 0, 0, 0, 0,
    2, 1073741824, 0, 0, 0, 0,
    2, 1073741824};

constexpr std::array<int32_t, kPeqCountWords + BlockWordCount(4)> kAlternativePeq = {
    4,
    2,  544458944, -1088103296,  543667648, 2141238528, -1067542528,
    2,  182296304,  -328028256,  146435776, 2119761792, -1050568256,
    2, 1174676608, -1529619712,  753366848, 1535543936,  -861768896,
    1, 1510237824,   992091072, 1082221184, -991754688,  -444096256,
    5, 1712821632};

constexpr BrwSpeakerFilterBlock kSpeakerFilter = {{
    25751478, 2095980672, -4661823, 2134411776, -1061308544, -33733708, 2112158976, -1040315072,
    22997346, 2101488896, -4160442, 2135879296, -1062645696, -30138042, 2116107520, -1043878016,
    2, 288205472, -595477888, 308678496, 2071376896, -1002526144,
    3, 1867511808}};

constexpr BrwSpaceHPFBlock kSpaceHpf = {{
    2, 438374880, -876749760, 438374880, 2075951104, -1004516480,
    3, 1271898880}};
// clang-format on

template <typename Word>
bool CascadeFitsRequest(size_t sections, size_t otherWords) {
  return BlockWordCount(sections) <= NUVAPOIntelDriverInterface_BRW::kMaxParameterSize / sizeof(Word) - otherWords;
}

void LogIfFailed(DspStatus status, const DebugLogSite& site) {
  if (status != DspStatus::kOk) DebugPrintA(site, "Warning: filter design failed, status %d\n", status);
}

BrwHPFCoefficients ZeroedHpf(int32_t order, size_t cascadeWords) {
  BrwHPFCoefficients block(kHpfOrderWords + cascadeWords + kHpfReservedWords);
  std::ranges::copy(std::bit_cast<std::array<int16_t, kHpfOrderWords>>(order), block.begin());
  return block;
}

DspStatus DesignPeq(std::span<const BiquadBand> bands, BrwPEQCoefficients& block) {
  block.assign(kPeqCountWords + BlockWordCount(bands.size()), 0);
  block.front() = static_cast<int32_t>(bands.size());
  std::vector<std::byte> work(WorkBufferSize(bands.size()));
  return DesignBiquadBandsInt32({bands, kDspSampleRate}, std::span(block).subspan(kPeqCountWords), work);
}

}  // namespace

bool IsSendableHpfOrder(int32_t order) {
  return order >= 0 && CascadeFitsRequest<int16_t>(SectionCount(order), kHpfOrderWords + kHpfReservedWords);
}

bool IsSendableBandCount(size_t bands) { return CascadeFitsRequest<int32_t>(bands, kPeqCountWords); }

BrwHPFCoefficients DesignHpf(int32_t order, int32_t frequency) {
  const size_t sections = SectionCount(order);
  BrwHPFCoefficients block = ZeroedHpf(order, BlockWordCount(sections));
  std::vector<std::byte> work(WorkBufferSize(sections));
  LogIfFailed(DesignButterworthInt16(static_cast<float>(frequency), order, kDspSampleRate, ButterworthType::kHighPass,
                                     std::span(block).subspan(kHpfOrderWords), work),
              IntelSite("ZELAPOIntelDSP_BRW::DesignHpf"));
  return block;
}

BrwHPFCoefficients BuiltInHpf(int32_t order, std::string_view configuration) {
  using Words = std::span<const int16_t>;
  const Words set = configuration == kDefaultConfiguration ? Words(kDefaultHpf) : Words(kAlternativeHpf);
  BrwHPFCoefficients block = ZeroedHpf(order, std::max(set.size(), BlockWordCount(SectionCount(order))));
  std::ranges::copy(set, block.begin() + kHpfOrderWords);
  return block;
}

BrwPEQCoefficients BuildPeqCoefficientBuffer(std::span<const BiquadBand> bands) {
  BrwPEQCoefficients block;
  LogIfFailed(DesignPeq(bands, block), IntelSite("ZELAPOIntelDSP_BRW::BuildPeqCoefficientBuffer"));
  return block;
}

std::optional<BrwPEQCoefficients> TryDesignPeq(std::span<const BiquadBand> bands) {
  BrwPEQCoefficients block;
  if (DesignPeq(bands, block) != DspStatus::kOk) return std::nullopt;
  return block;
}

BrwPEQCoefficients BuiltInPeq(std::string_view configuration) {
  if (configuration == kDefaultConfiguration) return {kDefaultPeq.begin(), kDefaultPeq.end()};
  return {kAlternativePeq.begin(), kAlternativePeq.end()};
}

BrwSpeakerFilterBlock BuiltInSpeakerFilter() { return kSpeakerFilter; }

BrwSpaceHPFBlock BuiltInSpaceHpf() { return kSpaceHpf; }

}  // namespace ZELAPOIntelDSP_BRW
