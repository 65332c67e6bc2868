// What no mode can ask for: presets at other rates, and records that are not sound.
#include <gmock/gmock.h>

#include "intel/skylake/FilterPresets.h"
#include "sim/SkylakeDsp.h"
#include "tests/dspmath/Response.h"

namespace {

using namespace ZELAPOIntelDSP_SKL;

TEST(SkylakePresets, TheHighPassesAreButterworthAtEachRateWithTheMostDampedSectionFirst) {
  for (const auto& [type, cutoff] : {std::pair(5, 60.0), std::pair(6, 100.0)}) {
    for (const auto& [code, rate] : {std::pair(32, 32000), std::pair(44, 44100), std::pair(96, 48000)}) {
      SCOPED_TRACE(std::to_string(type) + " at " + std::to_string(rate));
      const auto words = GetFilterPreset(type, code).hpfCoefficients;
      ASSERT_EQ(words.size(), 20u);
      const double corner = cutoff * kRate / rate;
      EXPECT_NEAR(Decibels(Response(words, corner / 2)), -36.12, 0.2);
      EXPECT_NEAR(Decibels(Response(words, corner)), -3.01, 0.1);
      EXPECT_NEAR(Decibels(Response(words, 10000)), 0, 0.01);

      for (const size_t section : {0u, 6u, 12u}) {
        const int32_t b = words[section + 1];
        EXPECT_THAT(words.subspan(section, 4), testing::ElementsAre(2, b, -2 * b, b));
      }
      EXPECT_TRUE(words[5] > words[11] && words[11] > words[17]);  // a2 nears -1 as the damping falls.
      EXPECT_EQ(words[18], 3);
    }
  }
}

TEST(SkylakePresets, AnUnknownNumberHasNoFilters) {
  for (const int32_t type : {-1, 7}) {
    EXPECT_EQ(GetFilterPreset(type, 48).hpfEnable + GetFilterPreset(type, 48).aeqEnable, 0);
  }
}

TEST(SkylakeFilterRecord, TheLargestFitsAndAnyBeyondItStopsBeforeItsBlock) {
  sim::Machine machine;
  sim::Endpoint& speakers = machine.AddEndpoint();
  sim::SkylakeDriver& dsp = sim::AddSkylakeDsp(machine, speakers);
  HRESULT opened = E_FAIL;
  ZELAPOIntelDriverInterface_SKL driver(opened, nullptr, speakers.Id());
  ASSERT_EQ(opened, S_OK);

  const std::vector<int32_t> words(400, -1);
  const FilterControlRecord largest{1, 10, 1, words, 1, 24, 256, words, words, 24, 256, words, words};
  EXPECT_EQ(SetAT3DFilterCoeff(driver, largest), S_OK);
  EXPECT_EQ(dsp.Block(0x1001440D).size(), 1520u);
  EXPECT_EQ(dsp.Block(0x1001440E).size(), 1372u);

  using Record = FilterControlRecord;
  const struct {
    void (*spoil)(Record&);
    const char* reason;
    size_t blocksWritten;
  } cases[] = {
      {[](Record& r) { r.hpfOrder = 11; }, "VerifyFilterOrder() - filter order out of range", 0},
      {[](Record& r) { r.leftAeqOrder = 25; }, "filter order out of range", 0},
      {[](Record& r) { r.leftFirOrder = INT32_MAX; }, "filter order out of range", 0},
      {[](Record& r) { r.leftFirCoefficients = {}; }, "VerifyPointers() - pointers are null", 0},
      {[](Record& r) { r.hpfCoefficients = r.hpfCoefficients.first(31); }, "too few coefficients", 0},
      {[](Record& r) { r.rightAeqOrder = -1; }, "filter order out of range", 1},
      {[](Record& r) { r.rightFirOrder = 257; }, "filter order out of range", 1},
  };
  for (const auto& c : cases) {
    Record record = largest;
    c.spoil(record);
    dsp.ClearRequests();
    machine.Log().Clear();
    EXPECT_EQ(SetAT3DFilterCoeff(driver, record), E_FAIL);
    EXPECT_EQ(dsp.Writes().size(), c.blocksWritten);
    EXPECT_TRUE(machine.Log().Contains(c.reason)) << c.reason;
  }
}

}  // namespace
