// What clients see of the tables is tested through the DLL, in tests/module.
#include <cstring>
#include <set>

#include <gmock/gmock.h>

#include "hpeq/ZELConfigAPOInBuilt.h"

namespace {

using testing::ElementsAre;

std::vector<int32_t> Words(const std::vector<uint8_t>& blob, size_t offset, size_t count) {
  std::vector<int32_t> words(count);
  std::memcpy(words.data(), blob.data() + offset, count * sizeof(int32_t));
  return words;
}

TEST(InBuiltTables, HoldFortyFourDistinctBlocksOfTheirRecordsSizes) {
  std::set<std::vector<int32_t>> identifiers;
  size_t bytes = 0;
  const auto visit = [&](const auto& records, size_t rateOffset, int32_t rate) {
    for (int32_t index = 0; const auto& record : records) {
      const std::vector<uint8_t> blob = record.Blob();
      EXPECT_EQ(record.index, index++);
      EXPECT_EQ(blob.size(), record.blobSize);
      EXPECT_THAT(Words(blob, rateOffset, 1), ElementsAre(rate));
      identifiers.insert(Words(blob, 0, 4));
      bytes += blob.size();
    }
  };
  for (const char* name : {"SPHRv1", "HQPebblone"}) {
    for (const int32_t rate : {44100, 48000}) {
      const InBuiltConfigDescriptor* table = ZELConfigAPOInBuilt::FindConfiguration(name, rate);
      ASSERT_NE(table, nullptr);
      visit(table->presets, 28, rate);
      visit(table->eqs, 16, rate);
    }
  }
  EXPECT_EQ(identifiers.size(), 44u);
  EXPECT_EQ(bytes, 763160u);
}

TEST(InBuiltTables, BlocksStartWithTheirHeaders) {
  const InBuiltConfigDescriptor& table = *ZELConfigAPOInBuilt::FindConfiguration("", 48000);
  EXPECT_THAT(Words(table.presets[0].Blob(), 16, 6), ElementsAre(0x3F, 6, 1024, 48000, 22938, 650));
  EXPECT_THAT(Words(table.presets[3].Blob(), 16, 6), ElementsAre(0x7A7, 8, 1024, 48000, 9830, 650));
  EXPECT_THAT(Words(table.presets[6].Blob(), 16, 6), ElementsAre(0x3F, 6, 1024, 48000, 0, 0));
  EXPECT_THAT(Words(table.presets[9].Blob(), 16, 6), ElementsAre(0x7, 3, 1024, 48000, 16384, 650));
  EXPECT_THAT(Words(table.eqs[5].Blob(), 16, 3), ElementsAre(48000, 128, 0x000E000E));
}

TEST(InBuiltTables, KnowNoOtherRateNameOrIndex) {
  const char* name = nullptr;
  EXPECT_EQ(ZELConfigAPOInBuilt::GetHeadphoneNameByIndex("SPHRv1", 32000, 0, &name), -10006);
  EXPECT_EQ(ZELConfigAPOInBuilt::GetHeadphoneNameByIndex(nullptr, 48000, 0, &name), -10006);
  EXPECT_EQ(ZELConfigAPOInBuilt::GetHeadphoneNameByIndex("SPHRv1", 48000, -1, &name), -10006);
  EXPECT_EQ(name, nullptr);
}

}  // namespace
