#include <gmock/gmock.h>

#include "intel/skylake/BlockValidators.h"
#include "platform/Guarded.h"
#include "tests/module/SkylakeMode.h"

namespace {

using namespace ZELAPOIntelDSP_SKL;

// The limits of the fields at some offsets.
struct Range {
  std::vector<size_t> offsets;
  int32_t low;
  int32_t high;
};

// Tries each field at its limits and one beyond, in a block that is otherwise sound.
template <typename Block, typename Word>
void ExpectLimits(const Range& range) {
  for (const size_t offset : range.offsets) {
    for (const int64_t value : {range.low - 1LL, range.low + 0LL, range.high + 0LL, range.high + 1LL}) {
      sim::Bytes bytes = skylake::FullModeBlocks().at(Block::kId);
      sim::WriteAt(bytes, offset, static_cast<Word>(value));
      const HRESULT result = Guarded([&] {
        ValidateBlock(sim::ReadAt<Block>(bytes, 0));
        return S_OK;
      });
      EXPECT_EQ(result, value >= range.low && value <= range.high ? S_OK : E_FAIL)
          << Block::kName << " with " << value << " at " << offset;
    }
  }
}

template <typename Block>
void ExpectRanges(const std::vector<size_t>& enables, const std::vector<size_t>& levels,
                  const std::vector<Range>& others = {}) {
  ExpectLimits<Block, int32_t>({enables, 0, 1});
  ExpectLimits<Block, int16_t>({levels, 0, 32767});
  for (const Range& range : others) ExpectLimits<Block, int32_t>(range);
}

TEST(SkylakeRanges, EveryFieldPassesAtItsLimitsAndFailsBeyond) {
  ExpectRanges<At3dBlock>({0, 12}, {4, 6}, {{{8}, 0, 5}});
  ExpectRanges<LwisHdBlock>({0}, {4}, {{{8}, 0, INT32_MAX}});
  ExpectRanges<VoxlucentBlock>({0}, {4}, {{{8}, 0x10000000, 0x60000000}});
  ExpectRanges<CommonBlock>({0, 16, 20, 32}, {4, 28, 30, 36}, {{{8, 12}, 0, 9}, {{24}, 0, 2}});
  ExpectRanges<Rc3dBlock>({0, 16, 24}, {4, 6, 8, 10, 12}, {{{20}, 0, INT32_MAX}});
  ExpectRanges<WrhpBlock>({0, 8}, {12}, {{{4}, 1, INT32_MAX}});
  ExpectRanges<GeqBlock>({0}, {});
  ExpectLimits<GeqBlock, int16_t>({{4, 6, 8, 10, 12}, 725, 23060});
  ExpectRanges<ToneBlock>({0}, {}, {{{4, 8}, -12, 12}});
  ExpectRanges<AeqBlock>({0}, {4});
  ExpectRanges<MasterVolumeBlock>({0, 12}, {}, {{{4}, 0, 100}, {{8}, -10, 10}});
  ExpectRanges<HardLimiterBlock>({0, 12}, {4, 16}, {{{8}, 60, 240}});
  ExpectRanges<AdvGainBlock>({}, {2, 4, 6, 8, 10, 12, 14, 16, 18}, {{{20}, 0, INT32_MAX}});
}

}  // namespace
