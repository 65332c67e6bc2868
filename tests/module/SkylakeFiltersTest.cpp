/*
 * Checks the left and right filter blocks, from the design of high-pass and equaliser bands
 * through presets to the write and its read-back. The left block carries the high-pass and the
 * left equaliser, the right block the right equaliser alone. Expected blocks are put together from
 * word lists by Joined and Words, with zeros up to the size that the DSP is given. Where exact
 * words are not listed, the tests measure the response of the cascade in decibels instead.
 */
#include "tests/dspmath/Response.h"
#include "tests/module/SkylakeBench.h"

namespace skylake {
namespace {

using testing::ElementsAre;

// A shift s puts the value at word / 2^(32 - s), so 2^30 at 2, 2^28 at 4 and nearly 2^31 at 1 all
// stand for about one.
constexpr int32_t kOne = 1 << 30;  // at a shift of 2

// Both first and count are in words, not bytes.
std::vector<int32_t> WordsOf(const sim::Bytes& bytes, size_t first, size_t count) {
  std::vector<int32_t> words;
  for (size_t i = first; i < first + count; ++i) words.push_back(sim::ReadAt<int32_t>(bytes, 4 * i));
  return words;
}

std::vector<int32_t> Joined(std::initializer_list<std::vector<int32_t>> parts) {
  std::vector<int32_t> words;
  for (const auto& part : parts) words.insert(words.end(), part.begin(), part.end());
  return words;
}

// Peaks of +3 dB, 1500 Hz apart.
ControlTexts Bands(const std::string& channel, int first, int last) {
  // The first centre is 1500 Hz and band 11 sits at 18000 Hz, below half of the 48000 Hz rate.
  // Even band 12, at 19500 Hz, is a valid frequency, so a refusal of 13 bands is about their
  // number.
  ControlTexts controls;
  for (int band = first; band <= last; ++band) {
    const std::string prefix = "AT3D-PEQ " + channel + " Band " + std::to_string(band) + " ";
    controls.insert({{prefix + "Enable", "1"},
                     {prefix + "Type", "0"},
                     {prefix + "Frequency", std::to_string(1500 * (band + 1))},
                     {prefix + "Q Factor", "2000"},
                     {prefix + "Gain", "30"}});
  }
  return controls;
}

class SkylakeFiltersTest : public Bench {
 protected:
  // The full mode's two blocks, taken apart.
  const std::vector<int32_t> hpf = WordsOf(FullModeBlocks()[kLeftFilter], 6, 14);
  // Word 20 follows the 6 header words and the 14 of the high-pass. Each part is two sections of 6
  // words, a shift and five coefficients, and a gain of 2.
  const std::vector<int32_t> leftAeq = WordsOf(FullModeBlocks()[kLeftFilter], 20, 14);
  const sim::Bytes left = FullModeBlocks()[kLeftFilter];
  const sim::Bytes right = FullModeBlocks()[kRightFilter];
  const sim::Bytes leftOff = Words({0, 0, 1}, 64);
  const sim::Bytes rightOff = sim::Bytes(36);

  // Writes the two filter blocks alone, from the endpoint's current mode, so the request numbers
  // of the fault test start at the left block.
  HRESULT WriteFilters() { return intel->WriteControls(CurrentModeOf(endpoint).Get(), CComBSTR(L"HPF").Get(), 0); }
};

// Which bands are designed depends on the presence of their Enable control, not on its value: "0"
// changes nothing, a missing one ends the list, and band 3 is not reached when band 2 is absent.
// The high-pass enable does not matter here either.
TEST_F(SkylakeFiltersTest, DesignsWhatTheModeHasControlsFor) {
  // The equaliser takes 12 sections of 24 bytes and a gain of 8, used or not, so without it the
  // left block shrinks from 408 to 112 bytes and the right one from 332 to 36.
  const sim::Bytes hpfOnly = Words(Joined({{1, 4, 1, 0, 0, 0}, hpf}), 112);
  const struct {
    ControlTexts controls;
    sim::Bytes left;
    sim::Bytes right;
    std::string line{};
  } cases[] = {
      {{{"AT3D-HPF Order", kMissing}},
       Words(Joined({{0, 0, 1, 1, 24, -1}, leftAeq}), 360),
       right,
       "Not found HPF controls: "},
      {{{"AT3D-HPF Enable", "0"}, {"AT3D-PEQ Left Band 0 Enable", "0"}}, left, right},
      {{{"AT3D-PEQ Left Band 0 Type", "AT3D-Low Shelf"},
        {"AT3D-PEQ Left Band 1 Type", "AT3D-Traditional"},
        {"AT3D-PEQ Right Band 1 Type", "AT3D-High Shelf"}},
       left,
       right},
      {Bands("Left", 3, 3), left, right},  // Behind a gap.
      {{{"AT3D-PEQ Right Band 1 Enable", kMissing}},
       left,
       Words({1, 24, -1, 2, 739326336, -1412383744, 690662976, 2069436032, -1021489984, 2, 1573255168}, 332)},
      // A channel without bands or with half a band takes the other with it.
      {{{"AT3D-PEQ Left Band 0 Enable", kMissing}}, hpfOnly, rightOff},
      {{{"AT3D-PEQ Right Band 0 Enable", kMissing}}, hpfOnly, rightOff},
      {{{"AT3D-PEQ Right Band 1 Gain", kMissing}}, hpfOnly, rightOff, "Band 1 Gain - Can't find float value."},
      {{{"AT3D-PEQ Left Band 0 Enable", kMissing}, {"AT3D-HPF Frequency", kMissing}}, leftOff, rightOff},
      // A design that fails goes out as zeros.
      {{{"AT3D-PEQ Right Band 1 Type", "5"}}, left, Words({1, 24, -1}, 332), "PEQ design failed"},
      {{{"AT3D-PEQ Right Band 1 Type", kMissing}}, left, Words({1, 24, -1}, 332), "PEQ design failed"},
      {{{"AT3D-HPF Frequency", "24000"}},
       Words(Joined({{1, 4, 1, 1, 24, -1}, std::vector<int32_t>(14), leftAeq}), 408),
       right,
       "HPF design failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.controls));
    EXPECT_EQ(PushChanged(c.controls), S_OK);
    EXPECT_EQ(Written()[kLeftFilter], c.left);
    EXPECT_EQ(Written()[kRightFilter], c.right);
    EXPECT_TRUE(Logged(c.line));
  }
}

TEST_F(SkylakeFiltersTest, TheLargestFiltersArriveWhole) {
  // The bands replace the left two of the full mode. Twelve bands and order 10 are the largest
  // that pass, since 13 bands and order 11 are refused below.
  ControlTexts controls = Changed(Bands("Left", 0, 11), {{"AT3D-HPF Order", "10"}, {"AT3D-HPF Frequency", "1000"}});
  ASSERT_EQ(PushChanged(controls), S_OK);
  const sim::Bytes block = dsp.Block(kLeftFilter);
  // 64 bytes without filters, 120 for five high-pass sections and 296 for the equaliser.
  ASSERT_EQ(block.size(), 480u);
  EXPECT_THAT(WordsOf(block, 0, 6), ElementsAre(1, 10, 1, 1, 24, -1));
  // Order 10 takes 5 * 6 + 2 = 32 words, so the equaliser starts at word 38 and takes 12 * 6 + 2 =
  // 74.
  EXPECT_NEAR(Decibels(Response(WordsOf(block, 6, 32), 1000)), -3.01, 0.01);
  EXPECT_NEAR(Decibels(Response(WordsOf(block, 38, 74), 1500)), 3, 0.1);
  EXPECT_NEAR(Decibels(Response(WordsOf(block, 38, 74), 20)), 0, 0.01);
}

TEST_F(SkylakeFiltersTest, FiltersThatDoNotFitWriteNeitherBlock) {
  const ControlTexts cases[] = {
      {{"AT3D-HPF Order", "1"}},          {{"AT3D-HPF Order", "11"}}, {{"AT3D-HPF Order", "-4"}},
      {{"AT3D-HPF Order", "2147483647"}}, Bands("Left", 0, 12),       Bands("Right", 0, 12),
  };
  for (const ControlTexts& controls : cases) {
    SCOPED_TRACE(controls.begin()->first + " " + controls.begin()->second);
    EXPECT_EQ(PushChanged(controls), E_FAIL);
    // The left block carries the high-pass alone, yet a bad order holds back the right block too.
    EXPECT_FALSE(Written().contains(kLeftFilter) || Written().contains(kRightFilter));
    EXPECT_TRUE(Logged("Error: Failed to write AEQ/HPF controls: "));
  }
}

TEST_F(SkylakeFiltersTest, AnHpfOrderThatDoesNotFitIsRefusedOnceTheEqualiserIsDesignedAndTheBlocksAreLaidOut) {
  EXPECT_EQ(PushChanged({{"AT3D-HPF Order", "11"}, {"AT3D-PEQ Right Band 1 Gain", kMissing}}), E_FAIL);
  const std::vector<std::string> lines = machine.Log().Lines();
  // A text that is not found gives the end iterator, which sorts after every line. With the error
  // known to exist, the chain of comparisons below also proves that the earlier lines are there.
  const auto lineOf = [&](const char* text) {
    return std::ranges::find_if(lines, [&](const std::string& line) { return line.find(text) != line.npos; });
  };
  const auto error = lineOf("Error: Failed to write AEQ/HPF controls: VerifyFilterOrder() - filter order out of range");
  ASSERT_NE(error, lines.end());
  // The buffers have room for the largest filters: 36 + 12 * 24 + 8 bytes and a 257-tap FIR of
  // 1040 make 1372, and the left one adds 28 + 5 * 24.
  EXPECT_LT(lineOf("Band 1 Gain - Can't find float value."), lineOf("pBufferInSize=1520, pFilterCntrl_L=0x"));
  EXPECT_LT(lineOf("pBufferInSize=1520, pFilterCntrl_L=0x"), lineOf("pBufferInSize=1372, pFilterCntrl_R=0x"));
  EXPECT_LT(lineOf("pBufferInSize=1372, pFilterCntrl_R=0x"), error);
  EXPECT_FALSE(Logged("HPF design failed"));
  EXPECT_FALSE(Written().contains(kLeftFilter) || Written().contains(kRightFilter));
}

TEST_F(SkylakeFiltersTest, APresetTakesThePlaceOfTheDesign) {
  // A FIR is a shift, its taps and a gain of one. The header gives the taps less one, 56 for 57
  // taps, and -1 where there is no FIR.
  const auto fir = [](int32_t shift, int32_t firstTap, size_t taps) {
    return Joined({{shift, firstTap}, std::vector<int32_t>(taps - 1), {2, kOne}});
  };
  const std::vector<int32_t> unity = {2, kOne, 0, 0, 0, 0};
  const std::vector<int32_t> nearlyUnity = {1, INT32_MAX, 0, 0, 0, 0};
  const struct {
    const char* name;
    std::vector<int32_t> aeq;
    size_t leftSize;
    size_t rightSize;
  } presets[] = {
      {"Default", {}, 64, 36},
      {"Fir", {}, 64, 36},
      {"NoSuchPreset", {}, 64, 36},
      {"IirOnly", Joined({{1, 6, -1}, nearlyUnity, nearlyUnity, unity, {2, kOne}}), 144, 116},
      {"IirFir", Joined({{1, 8, 56}, unity, unity, unity, unity, {4, kOne / 4}, fir(1, INT32_MAX, 57)}), 408, 380},
      {"Fir50", Joined({{1, 2, 49}, unity, {2, kOne}, fir(2, kOne, 50)}), 308, 280},
      {"Fir257", Joined({{1, 2, 256}, unity, {2, kOne}, fir(2, kOne, 257)}), 1136, 1108},
  };
  for (const auto& preset : presets) {
    SCOPED_TRACE(preset.name);
    // Order 99 would fail a design, so S_OK shows that a preset leaves the high-pass controls
    // unread. An unknown name counts as a preset without filters.
    EXPECT_EQ(PushChanged({{"AT3D-Custom Filter Type", preset.name}, {"AT3D-HPF Order", "99"}}), S_OK);
    EXPECT_EQ(Written()[kLeftFilter], Words(Joined({{0, 0, 1}, preset.aeq}), preset.leftSize));
    EXPECT_EQ(Written()[kRightFilter], Words(preset.aeq, preset.rightSize));
  }

  // These presets fill the high-pass part with order 6, three sections and a gain in 20 words, and
  // switch the equaliser off.
  for (const auto& [name, cutoff] : {std::pair("HpfA", 60), std::pair("HpfB", 100)}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(PushChanged({{"AT3D-Custom Filter Type", name}}), S_OK);
    const std::vector<int32_t> cascade = WordsOf(Written()[kLeftFilter], 6, 20);
    EXPECT_NEAR(Decibels(Response(cascade, cutoff)), -3.01, 0.1);
    EXPECT_EQ(Written()[kLeftFilter], Words(Joined({{1, 6, 1, 0, 0, 0}, cascade}), 136));
    EXPECT_EQ(Written()[kRightFilter], rightOff);
  }
}

TEST_F(SkylakeFiltersTest, EachBlockIsReadBackAndAFailureOfOneSparesTheOther) {
  ASSERT_EQ(WriteFilters(), S_OK);
  for (const sim::Fault fault : {sim::Fault::kRefuse, sim::Fault::kLie}) {
    for (size_t request = 0; request < 4; ++request) {
      // Requests 0 and 1 write and read back the left block, 2 and 3 the right one. A lie is
      // noticed by comparing the read-back, hence E_FAIL, while a refusal returns the driver's own
      // code.
      SCOPED_TRACE(request);
      // A write that the driver drops leaves a block that differs in its last byte only.
      Load(Patched({{kLeftFilter, left}, {kRightFilter, right}}, {{kLeftFilter, 407, {1}}, {kRightFilter, 331, {1}}}));
      dsp.ClearRequests();
      dsp.Faults().At(request, fault);
      EXPECT_EQ(WriteFilters(), fault == sim::Fault::kLie ? E_FAIL : sim::SkylakeDriver::kRefused);
      EXPECT_EQ(dsp.Block(request < 2 ? kRightFilter : kLeftFilter), request < 2 ? right : left);
      for (const auto& sent : dsp.Requests()) EXPECT_TRUE(sent.setDefault);
    }
  }

  // A refused write is not read back, so the second fault meets the write of the right block.
  dsp.Faults().At(0, sim::Fault::kRefuse);
  dsp.Faults().At(1, sim::Fault::kFail);
  EXPECT_EQ(WriteFilters(), sim::SkylakeDriver::kRefused);  // When both fail, the left one decides.
}

}  // namespace
}  // namespace skylake
