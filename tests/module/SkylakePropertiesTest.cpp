/*
 * Puts single named properties and checks what each does to the parameter blocks that the
 * simulated DSP holds. One table pairs property names with a value and the exact bytes that must
 * change, and several tests walk it: for plain success, a failure at each request, short answers,
 * damaged blocks and wrong value types. Since whole blocks are written back, the tests compare
 * complete blocks and not just the changed field. Some results also depend on the control list,
 * which keeps earlier values between calls, so a test either fills it first or relies on it being
 * empty.
 */
#include "tests/module/SkylakeBench.h"

namespace skylake {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Request = sim::SkylakeDriver::Request;

// The result of a request hit by Fault::kFail. A failed write of a property's own block passes it
// on for every row; a failed read does so only for the rows that name it.
constexpr HRESULT kStatus = sim::SkylakeDriver::kFailed;

// One put and its complete expected effect. Many gains are tenths of a decibel stored as fixed
// point: -60 is -6.0 dB, a factor of 0.5012, which times 32768 gives 16423. The scale depends on
// the field: 60 as the limiter's output gain is 1.9953 times 8192, or 16345, and 0 for an
// equalizer band is 4096.
struct Row {
  std::string name;
  // Percentages are scaled by 32768 and capped at 32767: 12 gives 3932 and 100 gives 32767. For
  // the Definition and SG mixes a maximum of 5 counts as 10, so an SG level of 50 becomes 0.5 x
  // 0.1 x 32768 = 1638.
  int32_t value;
  // Moving a row within a level mix changes the expected numbers. The LVHD rows turn the boost
  // off, then put level 25, maximum 50 and split 70, so the last one expects 0.25 x 0.5 x 0.7 x
  // 32768 = 2867.
  std::vector<Patch> changes;  // In the order of the writes.
  // The default is for properties that replace the driver's result with E_ABORT when they cannot
  // read their block. The others set kStatus because they return what the driver gave.
  HRESULT whenReadFails = E_ABORT;
};

// Each row starts from the full mode's blocks, but a level mix sees the values that the rows above it left.
const Row kRows[] = {
    {"AT3D-Process Enable", 0, {At32(kAt3d, 0, 0)}, kStatus},
    {"AT3D-Headroom Gain", -60, {At16(kAt3d, 4, 16423)}, kStatus},
    {"AT3D-Bypass Gain", -120, {At16(kAt3d, 6, 8231)}, kStatus},
    {"AT3D-Main Tech", 5, {At32(kAt3d, 8, 5)}, kStatus},
    {"AT3D-HPF Enable", 0, {At32(kAt3d, 12, 0)}, kStatus},

    {"AT3D-LwisHD Enable", 0, {At32(kLwisHd, 0, 0)}},
    {"AT3D-LwisHD LKFS", -180, {At16(kLwisHd, 4, 4125)}},
    {"AT3D-LwisHD Level Intensity", -60, {At32(kLwisHd, 8, 1076291328)}},

    {"AT3D-Voxlucent Enable", 0, {At32(kVoxlucent, 0, 0)}, kStatus},
    {"AT3D-Voxlucent Clarity Gain", -90, {At16(kVoxlucent, 4, 11627)}, kStatus},
    {"AT3D-Voxlucent Process Gain", 60, {At32(kVoxlucent, 8, 1071198336)}, kStatus},

    {"AT3D-LVHD Enable", 0, {At32(kCommon, 0, 0)}, kStatus},
    {"AT3D-LVHD Boost Enable", 0, {At16(kCommon, 4, 7078)}},
    {"AT3D-LVHD Level", 25, {At16(kCommon, 4, 2949)}},
    {"AT3D-LVHD Max Level", 50, {At16(kCommon, 4, 1638)}},
    {"AT3D-LVHD Boost Split", 70, {At16(kCommon, 4, 2867)}},
    {"AT3D-LVHD Speaker Audio Size", 60, {At32(kCommon, 8, 1)}},
    {"AT3D-LVHD Speaker Analysis Size", 400, {At32(kCommon, 12, 8)}},
    {"AT3D-LVHD Speaker Audio Custom Size",
     185,
     {{kSpeakerFilter, 0, SpeakerFilter185And165()}, {kCommon, 8, sim::Pack(9, 9)}}},
    {"AT3D-LVHD Speaker Analysis Custom Size",
     165,
     {{kSpeakerFilter, 0, SpeakerFilter185And165()}, {kCommon, 8, sim::Pack(9, 9)}}},
    {"AT3D-LVHD Split Analysis Enable", 0, {At32(kCommon, 16, 0)}, kStatus},
    {"AT3D-LVHD Level Independent Enable", 1, {At32(kCommon, 20, 1)}, kStatus},
    {"AT3D-LVHD Mode", 2, {At32(kCommon, 24, 2)}, kStatus},
    {"AT3D-LVHD Compressor Level", 100, {At16(kCommon, 28, 32767)}},
    {"AT3D-LVHD Bass Clarity Level", 12, {At16(kCommon, 30, 3932)}},
    {"AT3D-Definition Enable", 0, {At32(kCommon, 32, 0)}, kStatus},
    {"AT3D-Definition Level", 90, {At16(kCommon, 36, 20644)}},
    {"AT3D-Definition Max Level", 5, {At16(kCommon, 36, 2949)}},

    {"AT3D-SpeechGlimmer Enable", 0, {At32(kRc3d, 0, 0)}},
    {"AT3D-SpeechGlimmer Level", 13, {At16(kRc3d, 4, 4260)}},
    {"AT3D-Quadrasonic Level", 14, {At16(kRc3d, 6, 4588)}},
    {"AT3D-WUXHD NUV3D Space Level", 15, {At16(kRc3d, 8, 4915)}},
    {"AT3D-WUXHD NUV3D Center Level", 16, {At16(kRc3d, 10, 5243)}},
    {"AT3D-WUXHD Focus Level", 17, {At16(kRc3d, 12, 5571)}},
    {"AT3D-Space HPF Enable", 0, {At32(kRc3d, 16, 0)}},
    {"AT3D-Space HPF Cutoff Freq", 800, {At32(kRc3d, 20, 8)}},
    {"AT3D-Space HPF Custom Freq", 360, {{kSpaceFilter, 0, SpaceFilter360()}, At32(kRc3d, 20, 9)}},
    {"AT3D-RC3D Surround Boost Enable", 1, {At32(kRc3d, 24, 1)}},

    {"AT3D-WRHP WR Decoder Enable", 0, {At32(kWrhp, 0, 0)}},
    {"AT3D-WRHP WR Decoder Mode", 0, {At32(kWrhp, 4, 1)}},
    {"AT3D-WRHP SpeechGlimmer Enable", 0, {At32(kWrhp, 8, 0)}},
    {"AT3D-WRHP SpeechGlimmer Level", 18, {At16(kWrhp, 12, 5898)}},

    {"AT3D-SG Enable", 0, {At32(kRc3d, 0, 0), At32(kWrhp, 8, 0)}},
    {"AT3D-SG Level", 50, {At16(kWrhp, 12, 13107), At16(kRc3d, 4, 13107), At16(kRc3d, 12, 13107)}},
    {"AT3D-SG Max Level", 5, {At16(kWrhp, 12, 1638), At16(kRc3d, 4, 1638), At16(kRc3d, 12, 1638)}},

    {"AT3D-GEQ Enable", 0, {At32(kGeq, 0, 0)}},
    {"AT3D-GEQ 100Hz Gain", -200, {At16(kGeq, 4, 725)}, kStatus},
    {"AT3D-GEQ 300Hz Gain", 0, {At16(kGeq, 6, 4096)}, kStatus},
    {"AT3D-GEQ 1kHz Gain", 120, {At16(kGeq, 8, 16306)}, kStatus},
    {"AT3D-GEQ 3kHz Gain", 200, {At16(kGeq, 10, 23060)}, kStatus},
    {"AT3D-GEQ 10kHz Gain", -70, {At16(kGeq, 12, 1830)}, kStatus},

    {"AT3D-Tone Enable", 0, {At32(kTone, 0, 0)}},
    {"AT3D-Bass Gain", 12, {At32(kTone, 4, 12)}},
    {"AT3D-Treble Gain", -12, {At32(kTone, 8, -12)}},

    {"AT3D-AEQ Enable", 0, {At32(kAeq, 0, 0)}},
    {"AT3D-AEQ Bypass Gain", 0, {At16(kAeq, 4, 32767)}},

    {"AT3D-Master Volume Enable", 0, {At32(kVolume, 0, 0)}},
    {"AT3D-Master Volume Volume Step", 100, {At32(kVolume, 4, 100)}},
    {"AT3D-Master Volume L/R Balance", 10, {At32(kVolume, 8, 10)}},
    {"AT3D-Master Volume Output Mute Enable", 1, {At32(kVolume, 12, 1)}},

    {"AT3D-Hard Limiter Enable", 0, {At32(kLimiter, 0, 0)}},
    {"AT3D-Hard Limiter Output Gain", 60, {At16(kLimiter, 4, 16345)}},
    {"AT3D-Hard Limiter Anticlip Enable", 1, {At32(kLimiter, 12, 1)}},
    {"AT3D-Hard Limiter Anticlip Level", 19, {At16(kLimiter, 16, 6226)}},

    {"AT3D-WUXHD Input Gain", -101, {At16(kAdvGain, 2, 10244)}},
    {"AT3D-QSHD Input Gain", -102, {At16(kAdvGain, 4, 10126)}},
    {"AT3D-RC3D Input Gain", -103, {At16(kAdvGain, 6, 10010)}},
    {"AT3D-WRHP Input Gain", -104, {At16(kAdvGain, 8, 9896)}},
    {"AT3D-LVHD Input Gain", -105, {At16(kAdvGain, 10, 9783)}},
    {"AT3D-GEQ Input Gain", -106, {At16(kAdvGain, 12, 9671)}},
    {"AT3D-Tone Input Gain", -107, {At16(kAdvGain, 14, 9560)}},
    {"AT3D-AEQ Input Gain", -108, {At16(kAdvGain, 16, 9450)}},
    {"AT3D-LVHD Reference Offset", 30, {At16(kAdvGain, 18, 5786)}},
    {"AT3D-Hard Limiter Boost Offset", 0, {At32(kAdvGain, 20, 67108864)}},
};
// The tests loop over the table, so a row lost in an edit would go unnoticed without this count.
// Adjust it when adding or removing a row.
static_assert(std::size(kRows) == 74);

// With marks in the bytes that no control feeds, which a property must write back as it found them.
Blocks StartBlocks() {
  // Its two bytes, 0xED and 0xCC, are different and non-zero, so a half-word that is zeroed or has
  // its bytes swapped on the way back shows up in the comparison.
  constexpr int16_t kMark = -0x1234;
  return Patched(FullModeBlocks(),
                 {At16(kLwisHd, 6, kMark), At16(kVoxlucent, 6, kMark), At16(kCommon, 6, kMark),
                  At16(kCommon, 38, kMark), At16(kRc3d, 14, kMark), At16(kWrhp, 14, kMark), At16(kGeq, 14, kMark),
                  At16(kAeq, 6, kMark), At16(kLimiter, 6, kMark), At16(kLimiter, 18, kMark), At16(kAdvGain, 0, kMark)});
}

// Gives the order of block writes that a row implies. Only neighbouring patches of the same block
// are merged: SG Level patches kWrhp once and kRc3d twice, which makes two writes. Patches of one
// block must therefore stand together in a row.
std::vector<uint32_t> IdsOf(const Row& row) {
  std::vector<uint32_t> ids;
  for (const Patch& patch : row.changes) {
    if (ids.empty() || ids.back() != patch.id) ids.push_back(patch.id);
  }
  return ids;
}

// These two blocks hold filter data that is sent along with the block that selects it. A failure
// to send one does not change the property's result.
bool IsCustomFilter(uint32_t id) { return id == kSpeakerFilter || id == kSpaceFilter; }

// The DSP holds the full mode, and the object's control list is empty.
class SkylakePropertiesTest : public Bench {
 protected:
  SkylakePropertiesTest() { Load(StartBlocks()); }

  // Gives the level mixes and custom filters the partner values they look up. The ASSERT needs a
  // function returning void, and its failure leaves only this helper, not the calling test.
  void FillControlList() { ASSERT_EQ(intel->WriteControls(CurrentModeOf(endpoint).Get(), nullptr, 0), S_OK); }

  HRESULT PutText(const std::string& name, const wchar_t* text) {
    // Owns the string until Put has returned. The VARIANT only borrows the pointer and must not be
    // cleared, or the string would be freed twice.
    const CComBSTR owner(text);
    VARIANT value{};
    value.vt = VT_BSTR;
    value.bstrVal = owner.Get();
    return Put(name, value);
  }

  int16_t Word16(uint32_t id, size_t offset) const { return sim::ReadAt<int16_t>(dsp.Block(id), offset); }
  int32_t Word32(uint32_t id, size_t offset) const { return sim::ReadAt<int32_t>(dsp.Block(id), offset); }
};

// The blocks are reloaded for every row, but the control list is filled only once, which is why
// the level mixes build on the rows above them.
TEST_F(SkylakePropertiesTest, EachChangesItsFieldsAndNoOtherByte) {
  FillControlList();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Load(StartBlocks());
    const Blocks before = dsp.Blocks();
    EXPECT_EQ(Put(row.name, row.value, 7), S_OK);
    EXPECT_EQ(dsp.Blocks(), Patched(before, row.changes));
    EXPECT_EQ(dsp.WrittenIds(), IdsOf(row));

    // The suffix matches both "100Hz Gain" and "1kHz Gain", and no other row ends that way. Only
    // these five bands send their requests without setDefault.
    const bool isGeqBand = row.name.ends_with("Hz Gain");
    for (const Request& request : dsp.Requests()) EXPECT_EQ(request.setDefault, !isGeqBand);
  }
}

// The full mode alone cannot tell two switches of one block apart.
TEST_F(SkylakePropertiesTest, APushTurnsTheSameSwitchAsTheProperty) {
  for (const Row& row : kRows) {
    if (!row.name.ends_with("Enable") || !FullMode().contains(row.name)) continue;
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PushChanged({{row.name, std::to_string(row.value)}}), S_OK);
    EXPECT_EQ(Written(), Patched(FullModeBlocks(), row.changes));
  }
}

TEST_F(SkylakePropertiesTest, AFailureAtAnyRequestGivesItsResultAndCostsOnlyThatBlock) {
  FillControlList();
  for (const Row& row : kRows) {
    // A run without faults records the requests of this property. Putting the same value again
    // leaves the list as it is, so the later runs repeat this sequence until the fault strikes.
    ASSERT_EQ(Put(row.name, row.value), S_OK) << row.name;
    const std::vector<Request> requests = dsp.Requests();
    for (size_t i = 0; i < requests.size(); ++i) {
      SCOPED_TRACE(row.name + ", request " + std::to_string(i));
      const uint32_t id = requests[i].parameterId;
      // Requests with id 0 and the filter blocks are sent without their failure reaching the
      // caller.
      const bool decides = id != 0 && !IsCustomFilter(id);
      std::vector<Patch> changes = row.changes;
      // Removes what the fault prevents. The block whose request failed stays as it was, and any
      // failed read also keeps the custom filter from being sent. A failed filter write, on the
      // other hand, still lets the selecting block through.
      std::erase_if(changes, [&](const Patch& patch) {
        return patch.id == id || (IsCustomFilter(patch.id) && !requests[i].isWrite);
      });

      Load(StartBlocks());
      // Empties the filter blocks so that a filter that does arrive counts as a change, even if
      // the loaded blocks already held the same bytes.
      Load({{kSpeakerFilter, {}}, {kSpaceFilter, {}}});
      const Blocks before = dsp.Blocks();
      dsp.Faults().At(i, sim::Fault::kFail);
      EXPECT_EQ(Put(row.name, row.value), !decides ? S_OK : requests[i].isWrite ? kStatus : row.whenReadFails);
      EXPECT_EQ(dsp.Blocks(), Patched(before, changes));
    }
  }
}

// The failed read skips the first block's write, so request 1 is the second block's read and
// request 2 its write. A failed read gives E_ABORT and a failed write kStatus, so the result shows
// which of the two was kept.
TEST_F(SkylakePropertiesTest, OfTwoBlocksTheFirstToFailDecides) {
  for (const char* name : {"AT3D-SG Enable", "AT3D-SG Level"}) {
    dsp.Faults().At(0, sim::Fault::kFail);  // the first block's read
    dsp.Faults().At(2, sim::Fault::kFail);  // the second block's write
    EXPECT_EQ(Put(name, 1), E_ABORT) << name;
  }
}

TEST_F(SkylakePropertiesTest, AShortAnswerIsAFailedRead) {
  FillControlList();
  for (auto [id, bytes] : StartBlocks()) {
    // One byte less than the block's size is enough. The binding is a copy, so the shortened bytes
    // have to be set on the DSP.
    bytes.pop_back();
    dsp.SetBlock(id, bytes);
  }
  for (const Row& row : kRows) {
    // The request itself did not fail here, so rows that pass on the driver's result report E_FAIL
    // instead of kStatus. The blocks stay short through the loop because nothing is written.
    EXPECT_EQ(Put(row.name, row.value), row.whenReadFails == kStatus ? E_FAIL : E_ABORT) << row.name;
    EXPECT_THAT(dsp.WrittenIds(), IsEmpty()) << row.name;
  }
}

// The texts are pinned as they are, including names that differ from the property put: Boost Split
// reports under AT3D-LVHD Level, and every input gain shares one name. SG Level is listed twice
// because it logs a line for each of its two blocks.
TEST_F(SkylakePropertiesTest, AFailedReadIsLoggedInThePropertysOwnWords) {
  const std::pair<const char*, const char*> lines[] = {
      {"AT3D-Bass Gain", "Error: [AT3D-Bass Gain] set aborted. DSP GetParameter() failed."},
      {"AT3D-LVHD Enable", "Error: [AT3D-LVHD Enable] set aborted. DSP GetParameter() failed."},
      {"AT3D-LwisHD LKFS", "Error: [AT3D-LwisHD LKFS] set failed. DSP GetParameter() failed."},
      {"AT3D-LVHD Boost Split", "MSG: [AT3D-LVHD Level] set aborted. DSP GetParameter() failed."},
      {"AT3D-QSHD Input Gain", "Error: [Advance Gain Controls] set aborted. DSP GetParameter() failed."},
      {"AT3D-LVHD Speaker Audio Custom Size", "Error: [AT3D-LVHD Speaker Analysis Size] set aborted."},
      {"AT3D-Definition Max Level", "Error: [AT3D-Definition Level] set aborted."},
      {"AT3D-WUXHD NUV3D Space Level", "Error: [Y3D-WUXHD NUV3D Space Level] set aborted."},
      {"AT3D-SG Level", "Error: [AT3D-WRHP SpeechGlimmer Level] set aborted."},
      {"AT3D-SG Level", "Error: [AT3D-WUXHD Focus Level and RC3D Speech glimmer] set aborted."},
      {"AT3D-SG Enable", "Error: [AT3D-WRHP AT3D-SG Enable] set aborted. DSP GetParameter() failed."},
      {"AT3D-GEQ 3kHz Gain", "Error: [GEQ Band 3] set aborted due to DSP GetParameter() failed."},
  };
  dsp.Faults().From(0, sim::Fault::kRefuse);
  for (const auto& [name, line] : lines) {
    EXPECT_LT(Put(name, 1), 0);
    EXPECT_TRUE(Logged(line));
  }
  // This property hands back the driver's own refusal and logs only its value. The last check also
  // relies on Logged looking no further back than the latest Put, since the loop above has logged
  // many aborts.
  EXPECT_EQ(Put("AT3D-Headroom Gain", -5), sim::SkylakeDriver::kRefused);
  EXPECT_TRUE(Logged("AT3D-Headroom Gain : -5\n"));
  EXPECT_FALSE(Logged("set aborted"));
}

TEST_F(SkylakePropertiesTest, ProcessEnableSwitchesTheModuleEvenWhenItsBlockCannotBeRead) {
  EXPECT_EQ(Put("AT3D-Process Enable", 0), S_OK);
  EXPECT_FALSE(dsp.IsEnabled());
  // Request numbers start again with each Put, so 0 is the first request of the next call, the
  // read of the block.
  dsp.Faults().At(0, sim::Fault::kFail);
  // Any non-zero value means on: 5 enables the module and is logged as Enable, although the call
  // returns the read's failure.
  EXPECT_EQ(Put("AT3D-Process Enable", 5), kStatus);
  EXPECT_TRUE(dsp.IsEnabled());
  EXPECT_TRUE(Logged("AT3D-Process Enable : Enable\n"));
}

TEST_F(SkylakePropertiesTest, ANameMatchesWholeAndByCase) {
  for (const char* name : {"", "AT3D-bass gain", "AT3D-Bass", "AT3D-Bass Gain ", "AT3D-Hard Limiter Delay Length"}) {
    EXPECT_EQ(Put(name, 1), E_NOTIMPL) << name;
    EXPECT_THAT(dsp.Requests(), IsEmpty());
  }
  // A null BSTR stands for an empty string by COM convention, so it gets the same answer as the
  // empty name above.
  EXPECT_EQ(intel->put_Property(nullptr, 0, {}), E_NOTIMPL);
}

// Properties that take text read their block before they look at the type, so a float costs them
// one request; the others refuse it without asking the DSP. An unknown text succeeds and leaves
// the field as it was: Main Tech keeps the 4 from its row.
TEST_F(SkylakePropertiesTest, SixTakeTextAndNoneTakesAnotherType) {
  const std::map<std::string, std::pair<const wchar_t*, Patch>> options = {
      {"AT3D-Main Tech", {L"AT3D-WRHP", At32(kAt3d, 8, 4)}},
      {"AT3D-LVHD Mode", {L"AT3D-Mono", At32(kCommon, 24, 0)}},
      {"AT3D-LVHD Speaker Audio Size", {L"AT3D-300Hz", At32(kCommon, 8, 7)}},
      {"AT3D-LVHD Speaker Analysis Size", {L"AT3D-100Hz", At32(kCommon, 12, 2)}},
      {"AT3D-Space HPF Cutoff Freq", {L"AT3D-240Hz", At32(kRc3d, 20, 3)}},
      {"AT3D-WRHP WR Decoder Mode", {L"AT3D-Cinema", At32(kWrhp, 4, 1)}},
  };
  VARIANT real{};
  real.vt = VT_R4;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const auto option = options.find(row.name);
    EXPECT_EQ(Put(row.name, real), E_INVALIDARG);
    EXPECT_EQ(dsp.Requests().size(), option == options.end() ? 0u : 1u);
    if (option == options.end()) {
      EXPECT_EQ(PutText(row.name, L"1"), E_INVALIDARG);
    } else {
      const Blocks before = dsp.Blocks();
      EXPECT_EQ(PutText(row.name, option->second.first), S_OK);
      EXPECT_EQ(dsp.Blocks(), Patched(before, {option->second.second}));
    }
  }
  EXPECT_EQ(PutText("AT3D-Main Tech", L"AT3D-Unheard Of"), S_OK);
  EXPECT_EQ(Word32(kAt3d, 8), 4);
  EXPECT_TRUE(Logged("AT3D-Main Tech : AT3D-Unheard Of\n"));
}

TEST_F(SkylakePropertiesTest, ASwitchSeesAllSixtyFourBitsAndANumberTheLowOnes) {
  VARIANT wide{};
  wide.vt = VT_I8;
  // The low 32 bits are all zero. The mute switch tests the full value and turns on, while the
  // volume step takes the low half and becomes 0.
  wide.llVal = int64_t{1} << 32;
  EXPECT_EQ(Put("AT3D-Master Volume Output Mute Enable", wide), S_OK);
  EXPECT_EQ(Put("AT3D-Master Volume Volume Step", wide), S_OK);
  EXPECT_EQ(dsp.Block(kVolume), sim::Pack(1, 0, -3, 1));

  // 65476 is far above any valid gain when read as 32 bits, so the headroom gain is capped at
  // 32767. The equalizer band keeps the low 16 bits, which are -60 again, and 0.5012 x 4096 gives
  // 2053.
  EXPECT_EQ(Put("AT3D-Headroom Gain", 65536 - 60), S_OK);
  EXPECT_EQ(Word16(kAt3d, 4), 32767);
  EXPECT_EQ(Put("AT3D-GEQ 1kHz Gain", 65536 - 60), S_OK);
  EXPECT_EQ(Word16(kGeq, 8), 2053);
}

TEST_F(SkylakePropertiesTest, ABlockOutOfRangeIsNotWritten) {
  FillControlList();
  // The upper limits are inclusive: the table writes 12, 100 and 2 to the first three properties,
  // and one more fails. The order matters for the last entry, because the level of -1 stays listed
  // after its own failure and spoils the mix for Boost Split.
  const std::pair<const char*, int32_t> values[] = {
      {"AT3D-Bass Gain", 13},         {"AT3D-Master Volume Volume Step", 101}, {"AT3D-LVHD Mode", 3},
      {"AT3D-Quadrasonic Level", -1}, {"AT3D-Definition Level", -1},           {"AT3D-SG Level", -1},
      {"AT3D-LVHD Level", -1},        {"AT3D-LVHD Boost Split", 50},  // The boost would hide the negative level.
  };
  for (const auto& [name, value] : values) {
    EXPECT_EQ(Put(name, value), E_FAIL) << name;
    EXPECT_THAT(dsp.WrittenIds(), IsEmpty()) << name;
  }
}

TEST_F(SkylakePropertiesTest, WhatTheDspHoldsIsCheckedTooButForTwoBlocksAndOneProperty) {
  FillControlList();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const uint32_t id = row.changes.back().id;
    // An enable of 2 or a negative gain, in a field that the property leaves alone.
    const bool changesFirstField = row.changes.front().offset == 0 && row.changes.size() == 1;
    // The gain block has no enable, so one of its 16-bit gains is made negative. INT32_MIN +
    // 0x8000 is 0x80008000, which is negative both as 32 bits and in either 16-bit half, so it
    // fits a field of either width.
    const Patch damage = id == kAdvGain      ? At16(id, row.changes[0].offset == 2 ? 4 : 2, -1)
                         : changesFirstField ? At32(id, 4, INT32_MIN + 0x8000)
                                             : At32(id, 0, 2);
    Load(Patched(StartBlocks(), {damage}));
    const bool unchecked = id == kAt3d || id == kVoxlucent || row.name == "AT3D-Definition Max Level";
    EXPECT_EQ(Put(row.name, row.value), unchecked ? S_OK : E_FAIL);
    EXPECT_EQ(Written().contains(id), unchecked);
  }
}

// A maximum put without its level aborts and writes nothing, yet it is stored. The level that
// follows uses it: 0.5 x 0.8 x 32768 = 13107.
TEST_F(SkylakePropertiesTest, AMaximumNeedsItsLevelButIsKeptForIt) {
  const struct {
    const char* maximum;
    const char* level;
    uint32_t id;
    size_t offset;
  } mixes[] = {{"AT3D-LVHD Max Level", "AT3D-LVHD Level", kCommon, 4},
               {"AT3D-Definition Max Level", "AT3D-Definition Level", kCommon, 36},
               {"AT3D-SG Max Level", "AT3D-SG Level", kWrhp, 12}};
  for (const auto& mix : mixes) {
    SCOPED_TRACE(mix.level);
    EXPECT_EQ(Put(mix.maximum, 80), E_ABORT);
    EXPECT_THAT(dsp.WrittenIds(), IsEmpty());
    EXPECT_TRUE(Logged(std::string("Error: ") + mix.level + " - Can't find integer value.\n"));
    EXPECT_EQ(Put(mix.level, 50), S_OK);
    EXPECT_EQ(Word16(mix.id, mix.offset), 13107);
  }
}

TEST_F(SkylakePropertiesTest, ALevelAloneIsItsPercentage) {
  EXPECT_EQ(Put("AT3D-LVHD Level", 50), S_OK);
  EXPECT_TRUE(Logged("MSG: AT3D-LVHD Max Level is not found"));
  EXPECT_EQ(Put("AT3D-Definition Level", 25), S_OK);
  EXPECT_TRUE(Logged("Error: Definition Max Level is not found"));
  EXPECT_EQ(Put("AT3D-SG Level", 75), S_OK);
  EXPECT_TRUE(Logged("Error: SG Max Level is not found"));
  // A listed level is not enough for the boost: without the maximum it aborts, and the 16384
  // written for the level stays in place.
  EXPECT_EQ(Put("AT3D-LVHD Boost Enable", 1), E_ABORT);
  EXPECT_EQ(dsp.Blocks(),
            Patched(StartBlocks(), {At16(kCommon, 4, 16384), At16(kCommon, 36, 8192), At16(kRc3d, 4, 24576),
                                    At16(kRc3d, 12, 24576), At16(kWrhp, 12, 24576)}));
}

TEST_F(SkylakePropertiesTest, TheBoostWaitsForItsSplitAndStaysOnForAnyTrueValue) {
  EXPECT_EQ(Put("AT3D-LVHD Level", 50), S_OK);
  EXPECT_EQ(Put("AT3D-LVHD Max Level", 80), S_OK);
  // VARIANT_TRUE is -1, so the switch must not compare with 1.
  EXPECT_EQ(Put("AT3D-LVHD Boost Enable", VARIANT_TRUE), S_OK);
  EXPECT_TRUE(Logged("MSG: LVHD Boost Enable or  LVHD Boost Split is not found"));
  EXPECT_EQ(Word16(kCommon, 4), 13107);
  EXPECT_EQ(Put("AT3D-LVHD Boost Split", 25), S_OK);
  // With the split known the boost takes effect, and the mix rises by a quarter from 13107 to
  // 16384.
  EXPECT_EQ(Word16(kCommon, 4), 16384);
  EXPECT_EQ(machine.Log().Count("AT3D-LVHD Level = 50"), 1u);
  EXPECT_FALSE(Logged("AT3D-LVHD Boost Split = "));
}

// A level is listed before its block is read and a custom frequency only afterwards, so just the
// level survives the failure. The 13107 proves that the 50 was kept, and the missing filter that
// the 360 was not.
TEST_F(SkylakePropertiesTest, AfterAFailedReadTheListKeepsALevelButNotAFrequency) {
  dsp.Faults().From(0, sim::Fault::kFail);
  EXPECT_EQ(Put("AT3D-LVHD Level", 50), E_ABORT);
  EXPECT_EQ(Put("AT3D-Space HPF Custom Freq", 360), E_ABORT);
  dsp.Faults().Clear();

  EXPECT_EQ(Put("AT3D-LVHD Max Level", 80), S_OK);
  EXPECT_EQ(Word16(kCommon, 4), 13107);
  EXPECT_EQ(PutText("AT3D-Space HPF Cutoff Freq", L"Custom"), S_OK);
  EXPECT_TRUE(Logged("MSG: AT3D-Space HPF Custom Freq is not found"));
  EXPECT_THAT(dsp.WrittenIds(), ElementsAre(kRc3d));
  EXPECT_EQ(Word32(kRc3d, 20), 9);
}

// With no frequency listed, only the selection is written. Otherwise the filter goes out before
// the block that selects it, and ElementsAre pins that order.
TEST_F(SkylakePropertiesTest, ChoosingCustomSendsTheFilterForTheListedFrequencies) {
  EXPECT_EQ(PutText("AT3D-LVHD Speaker Analysis Size", L"Custom"), S_OK);
  EXPECT_TRUE(Logged("MSG: AT3D-LVHD Speaker Analysis Custom Size is not available"));
  EXPECT_THAT(dsp.WrittenIds(), ElementsAre(kCommon));

  FillControlList();
  for (const char* size : {"AT3D-LVHD Speaker Audio Size", "AT3D-LVHD Speaker Analysis Size"}) {
    EXPECT_EQ(PutText(size, L"Custom"), S_OK);
    EXPECT_THAT(dsp.WrittenIds(), ElementsAre(kSpeakerFilter, kCommon));
    EXPECT_EQ(Written()[kSpeakerFilter], SpeakerFilter185And165());
  }
  EXPECT_EQ(PutText("AT3D-Space HPF Cutoff Freq", L"Custom"), S_OK);
  EXPECT_EQ(Written()[kSpaceFilter], SpaceFilter360());

  EXPECT_EQ(Put("AT3D-Space HPF Custom Freq", 200), S_OK);  // The DSP has this one built in.
  EXPECT_THAT(dsp.WrittenIds(), ElementsAre(kRc3d));
  EXPECT_EQ(Word32(kRc3d, 20), 2);
}

TEST_F(SkylakePropertiesTest, OneCustomSizeStandsInForTheOther) {
  sim::Bytes both185 = SpeakerFilter185And165();
  // The first 32 bytes belong to the audio size and the next 32 to the analysis size. Copying the
  // 185 part over the 165 part gives the filter expected when one size serves for both.
  std::copy_n(both185.begin(), 32, both185.begin() + 32);
  EXPECT_EQ(Put("AT3D-LVHD Speaker Analysis Custom Size", 185), S_OK);
  EXPECT_EQ(dsp.Block(kSpeakerFilter), both185);
  EXPECT_TRUE(Logged("MSG: AT3D-LVHD Speaker Audio Custom Size = AT3D-LVHD Speaker Analysis Custom Size."));
}

}  // namespace
}  // namespace skylake
