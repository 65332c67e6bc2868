// Whole modes on their way into a Broadwell DSP.
#include "tests/module/BroadwellTest.h"

namespace broadwell {
namespace {

// The block types in the order in which WriteControls and ProcessConfigFile send them. A position
// in these lists is also the request number that the fault tests use: in the file order, request
// 11 is block 100 and request 14 is block 22.
constexpr const char* kModeOrder = "24 20 22 100 101 21 0 1 2 3 4 5 6 25 26";
constexpr const char* kFileOrder = "24 25 26 0 1 2 3 4 5 6 20 100 101 21 22";

// kMode with these controls added or replaced; an empty text removes one.
ControlTexts ModeWith(ControlTexts changes) {
  // Inserting leaves keys that are already there alone, so a change wins over kMode. Empty texts
  // are erased only after the merge; erased earlier, kMode would put their controls back.
  changes.insert(kMode.begin(), kMode.end());
  std::erase_if(changes, [](const auto& control) { return control.second.empty(); });
  return changes;
}

// The first `count` requests of a trace.
std::string First(size_t count, const std::string& trace) {
  // Each round moves `end` to the next space: for two requests of "24 25 26" it goes to 2 and then
  // 5, which gives "24 25". A count of zero gives an empty text, and one beyond the end gives the
  // whole trace.
  size_t end = 0;
  while (count-- > 0 && end != std::string::npos) end = trace.find(' ', end + 1);
  return trace.substr(0, end);
}

class BroadwellPush : public BroadwellTest {
 protected:
  // The mode belongs to an endpoint added for it, while Write sends it through the fixture's
  // `dsp`.
  CComPtr<INUVOperatingMode> ModeObject(const ControlTexts& controls = kMode) {
    return CurrentModeOf(Open(AddEndpointWith(controls)));
  }

  // A null technology asks for the whole mode.
  HRESULT Write(const CComPtr<INUVOperatingMode>& mode, const wchar_t* technology = nullptr, long setDefault = 0) {
    return dsp->WriteControls(mode.Get(), CComBSTR(technology).Get(), setDefault);
  }

  // Pushes the controls as a configuration file and leaves the text of a failure in `error`.
  HRESULT PushFile(const ControlTexts& controls = kMode, long setDefault = 0) {
    return dsp->ProcessConfigFile(DspConfigFile({}, controls).Get(), error.Put(), setDefault);
  }

  CComBSTR error;
};

TEST_F(BroadwellPush, ModeObjectGivesTheRightBytesInItsOrder) {
  const auto endpoint = Open(AddEndpointWith(kMode));
  // Here the object under test is the one that belongs to the endpoint itself.
  dsp = DspOf(endpoint);
  Scribble();
  // The trace has to begin with the write, whatever was sent before it.
  driver.ClearRequests();

  EXPECT_EQ(Write(CurrentModeOf(endpoint), nullptr, 0x100), S_OK);
  ExpectSetDefault(true);
  EXPECT_EQ(Sent(), kModeOrder);
  // All blocks held 0xA5 before, so equality also shows that no byte, reserved ones included, was
  // left unwritten.
  EXPECT_EQ(driver.Blocks(), kModeBlocks);
  EXPECT_TRUE(EventWasSet());
}

TEST_F(BroadwellPush, FileGivesTheRightBytesInItsOrder) {
  // The second round goes through the same object, which shows that a push leaves nothing behind
  // that spoils the next.
  for (const long setDefault : {0, 1}) {
    Scribble();
    EXPECT_EQ(PushFile(kMode, setDefault), S_OK);
    ExpectSetDefault(setDefault == 1);
    EXPECT_EQ(Sent(), kFileOrder);
    EXPECT_EQ(driver.Blocks(), kModeBlocks);
    EXPECT_TRUE(EventWasSet());
  }
}

TEST_F(BroadwellPush, LogsEachBlockThatTheDspTakesAndEachEqualiserThatItDoesNot) {
  // The sizes follow from the bands: two on the left make 4 + 2 * 24 + 8 = 60 bytes, one on the
  // right makes 36.
  const std::pair<const char*, const char*> accepted[] = {
      {"ProcessHPFControls", "Setting of HPF coefficients returned status 0x0\n"},
      {"ProcessPEQControls", "Setting of left PEQ succeeded, status 0x0. Buffer size = 60\n"},
      {"ProcessPEQControls", "Setting of right PEQ succeeded, status 0x0. Buffer size = 36\n"},
      {"ProcessLevelwiseControls", "  Writing Levelwise Controls successful, 0\n"},
      {"ProcessQSHDControls", "Writing QSHD Controls successful, 0\n"},
      {"ProcessHLControls", "Setting Hard Limiter controls (Enable and Output Gain) from VM"},
      {"ProcessHLControls", "OK: Setting HardLimiter Controls was successful, 0\n"},
  };
  EXPECT_EQ(PushFile(), S_OK);
  for (const auto& [writer, line] : accepted) {
    EXPECT_TRUE(machine.Log().Contains(std::string("| ZELAPOIntelDSP_BRW::") + writer + " | " + line)) << line;
  }

  // Requests 1 and 2 of a file are the left and the right equaliser. The push passes over both
  // faults and succeeds, so the log is where they show.
  driver.Faults().At(1, Fault::kFail);
  driver.Faults().At(2, Fault::kRefuse);
  EXPECT_EQ(PushFile(), S_OK);
  EXPECT_TRUE(machine.Log().Contains("| Setting of left PEQ parameters failed, error 1167\n"));
  // The error is 0 because the call itself succeeded and the DSP turned the block down.
  EXPECT_TRUE(machine.Log().Contains("| Setting of right PEQ parameters failed, error 0\n"));
}

TEST_F(BroadwellPush, TechnologyNameSelectsTheFilters) {
  const auto mode = ModeObject();
  // Names are compared by case: "hpf" selects nothing in particular, so the whole mode is sent.
  const std::pair<const wchar_t*, const char*> cases[] = {
      {L"HPF", "24"}, {L"PEQLEFT", "25"}, {L"PEQRIGHT", "26"}, {L"PEQALL", "25 26"}, {L"hpf", kModeOrder}};
  for (const auto& [technology, trace] : cases) {
    EXPECT_EQ(Write(mode, technology), S_OK);
    ExpectSetDefault(false);
    EXPECT_EQ(Sent(), trace);
    EXPECT_TRUE(EventWasSet());
  }
}

TEST_F(BroadwellPush, NamedEqualiserThatIsNotAcceptedFailsWithoutTheEvent) {
  const auto mode = ModeObject();
  // Each case gives the technology, the request that goes wrong and the expected trace. With
  // PEQALL the right channel is still sent after the left one has failed, and one failure of the
  // two is enough to fail the call.
  const std::tuple<const wchar_t*, size_t, const char*> cases[] = {
      {L"PEQLEFT", 0, "25"}, {L"PEQRIGHT", 0, "26"}, {L"PEQALL", 0, "25 26"}, {L"PEQALL", 1, "25 26"}};
  for (const Fault fault : {Fault::kFail, Fault::kRefuse}) {
    for (const auto& [technology, request, trace] : cases) {
      driver.Faults().At(request, fault);
      EXPECT_EQ(Write(mode, technology), E_FAIL);
      EXPECT_EQ(Sent(), trace);
      EXPECT_FALSE(EventWasSet());
    }
  }
}

TEST_F(BroadwellPush, EachEnableHasAFieldOfItsOwn) {
  // The block type and byte offset of each enable.
  std::map<std::string, std::pair<uint32_t, size_t>> places = {{"OPALSN-Process Enable", {0, 0}},
                                                               {"OPALSN-HPF Enable", {5, 0}},
                                                               {"OPALSN-AEQ Enable", {6, 0}},
                                                               {"OPALSN-LwisHD Enable", {20, 0}},
                                                               {"OPALSN-Hard Limiter Enable", {22, 0}}};
  for (const auto& [name, offset] : kQshdEnables) places[name] = {21, offset};
  for (const auto& [name, place] : places) {
    auto expected = kModeBlocks;
    // Turning one enable off may clear its own four bytes and nothing else, so two enables that
    // share a field or are swapped would show.
    expected[place.first] = Patched(expected[place.first], place.second, Pack(0));
    EXPECT_EQ(PushFile(ModeWith({{name, "Disabled"}})), S_OK);
    EXPECT_EQ(driver.Blocks(), expected) << name;
  }
}

TEST_F(BroadwellPush, OptionNamesAndAliasesMeanTheSameAsNumbers) {
  // The custom sizes, the band types and the modes are given by name here, and the order and the
  // frequency of the high-pass are present only under their "MFX:" names. The result has to be the
  // same blocks that the numbers of kMode give.
  EXPECT_EQ(PushFile(ModeWith({{"OPALSN-QSHD Input Mode", "OPALSN-3_2_1"},
                               {"OPALSN-WUXHDX NUV3D Mode", "OPALSN-Stereo"},
                               {"OPALSN-LVHD Mode", "OPALSN-Stereo"},
                               {"OPALSN-LVHD Speaker Audio Size", "AT3D-Custom Size"},
                               {"OPALSN-LVHD Speaker Audio Custom Size", "185"},
                               {"OPALSN-LVHD Speaker Analysis Size", "Custom"},
                               {"OPALSN-LVHD Speaker Analysis Custom Size", "165"},
                               {"OPALSN-PEQ Left Band 0 Type", "OPALSN-Low Shelf"},
                               {"OPALSN-PEQ Left Band 1 Type", "OPALSN-Traditional"},
                               {"OPALSN-PEQ Right Band 0 Type", "OPALSN-High Shelf"},
                               {"OPALSN-HPF Enable", "7"},
                               {"MFX:OPALSN-HPF Enable", "Enabled"},
                               {"OPALSN-HPF Order", ""},
                               {"MFX:OPALSN-HPF Order", "3"},
                               {"OPALSN-HPF Frequency", ""},
                               {"MFX:OPALSN-HPF Frequency", "120"}})),
            S_OK);
  EXPECT_EQ(driver.Blocks(), kModeBlocks);
  // The alias is tried after the plain name has failed, and the log keeps the reason for that
  // failure.
  EXPECT_TRUE(machine.Log().Contains("Trying MFX:OPALSN-HPF Order instead: OPALSN-HPF Order - Can't find integer"));
  EXPECT_TRUE(
      machine.Log().Contains("Trying MFX:OPALSN-HPF Frequency instead: OPALSN-HPF Frequency - Can't find integer"));
}

TEST_F(BroadwellPush, PlainNameWinsOverItsAlias) {
  // The aliases contradict kMode on purpose; if one were preferred, block 24 or block 5 would
  // differ.
  EXPECT_EQ(PushFile(ModeWith({{"MFX:OPALSN-HPF Enable", "0"}, {"MFX:OPALSN-HPF Order", "8"}})), S_OK);
  EXPECT_EQ(driver.Blocks(), kModeBlocks);
}

TEST_F(BroadwellPush, BuiltInSizesAndCutoffsNeedNoCustomFilter) {
  EXPECT_EQ(PushFile(ModeWith({{"OPALSN-LVHD Speaker Audio Size", "OPALSN-200Hz"},
                               {"OPALSN-LVHD Speaker Analysis Size", "120"},
                               {"OPALSN-Space HPF Custom Freq", "300"}})),
            S_OK);
  // Blocks 100 and 101 carry the custom filters, so neither is sent when block 21 selects built-in
  // ones.
  EXPECT_EQ(Sent(), "24 25 26 0 1 2 3 4 5 6 20 21 22");
  // The cutoff of 300 is number 4 at offset 20. The sizes 200Hz and 120 are numbers 5 and 3, in
  // neighbouring words from offset 56.
  EXPECT_EQ(driver.Block(21), Patched(Patched(kModeBlocks.at(21), 20, Pack(4)), 56, Pack(5, 3)));
}

TEST_F(BroadwellPush, ConfigurationControlsSelectTheBuiltInSets) {
  // The order is stored as it was given, while the coefficients stay the same and the rest is
  // zero. The size is 10 + 6 * order but at least 34 bytes: order 6 gives 46 and order 10664 gives
  // 63994, whereas order 2 would give 22 and is raised to 34.
  const auto defaultHpf = [](int order, size_t size) {
    return Patched(
        Bytes(size), 0,
        Pack16(order, 0, 2, 5393, -10786, 5393, 32669, -16286, 2, 15463, -30926, 15463, 32531, -16148, 3, 26101));
  };
  // Each case compares just the block that its change is about. "default" in small letters gives
  // other coefficients than "Default". The default equaliser does not need the band's gain, which
  // is removed here, and "Other" gives the right channel four bands although kMode has one.
  const struct {
    ControlTexts changes;
    uint32_t type;
    Bytes block;
  } cases[] = {
      {{{"OPALSN-HPF Filter Cfg", "Default"}, {"OPALSN-HPF Order", "2"}}, 24, defaultHpf(2, 34)},
      {{{"OPALSN-HPF Filter Cfg", "Default"}, {"OPALSN-HPF Order", "6"}}, 24, defaultHpf(6, 46)},
      {{{"OPALSN-HPF Filter Cfg", "Default"}, {"OPALSN-HPF Order", "10664"}}, 24, defaultHpf(10664, 63994)},
      {{{"OPALSN-HPF Filter Cfg", "default"}},
       24,
       Pack16(3, 0, 2, 4374, -8748, 4374, 32701, -16318, 2, 14891, -29782, 14891, 32586, -16203, 3, 8772, -17544, 8772,
              16260, -8069, 3, 31051, 0)},
      {{{"OPALSN-Filter Cfg", "Default"}, {"OPALSN-PEQ Left Band 0 Gain", ""}},
       25,
       Pack(2, 2, 1073741824, 0, 0, 0, 0, 2, 1073741824, 0, 0, 0, 0, 2, 1073741824)},
      {{{"OPALSN-Filter Cfg", "Other"}},
       26,
       Pack(4, 2, 544458944, -1088103296, 543667648, 2141238528, -1067542528, 2, 182296304, -328028256, 146435776,
            2119761792, -1050568256, 2, 1174676608, -1529619712, 753366848, 1535543936, -861768896, 1, 1510237824,
            992091072, 1082221184, -991754688, -444096256, 5, 1712821632)},
      {{{"OPALSN-LVHD_Speaker Custom Table", "0"}},
       100,
       Patched(kModeBlocks.at(100), 68,
               Pack(288205472, -595477888, 308678496, 2071376896, -1002526144, 3, 1867511808))},
      {{{"OPALSN-Space HPF Custom Freq Table", "0"}},
       101,
       Pack(2, 438374880, -876749760, 438374880, 2075951104, -1004516480, 3, 1271898880)},
  };
  for (const auto& [changes, type, block] : cases) {
    EXPECT_EQ(PushFile(ModeWith(changes)), S_OK);
    EXPECT_EQ(driver.Block(type), block) << testing::PrintToString(changes);
  }
}

TEST_F(BroadwellPush, FailedDesignIsSentAsZeros) {
  Scribble();
  // Five filters cannot be designed here, among them two whose frequency is half the sample rate,
  // yet the push succeeds.
  EXPECT_EQ(PushFile(ModeWith({{"OPALSN-HPF Frequency", "24000"},
                               {"OPALSN-PEQ Left Band 1 Type", "3"},
                               {"OPALSN-PEQ Right Band 0 Type", ""},
                               {"OPALSN-LVHD Speaker Audio Custom Size", "20000"},
                               {"OPALSN-Space HPF Custom Freq", "24000"}})),
            S_OK);
  // The order stays in the first four bytes, and all that follows is zero.
  EXPECT_EQ(driver.Block(24), Patched(Bytes(34), 0, Pack(3)));
  // One band of an unusable type clears its neighbour as well: the count of 2 stays, but no
  // coefficient does.
  EXPECT_EQ(driver.Block(25), Patched(Bytes(60), 0, Pack(2)));
  EXPECT_EQ(driver.Block(26), Patched(Bytes(36), 0, Pack(1)));
  // The expectation is built from the block itself, so this checks bytes 64 to 95 and nothing
  // else.
  EXPECT_EQ(driver.Block(100), Patched(driver.Block(100), 64, Bytes(32)));  // the all-pass
  EXPECT_EQ(driver.Block(101), Bytes(32));
  // One line for each of the five failed designs.
  EXPECT_EQ(machine.Log().Count("design"), 5u);
}

TEST_F(BroadwellPush, ImpossibleHighPassOrderSendsNothing) {
  const auto mode = ModeObject();
  // With 10 + 6 * order bytes, order 10665 needs 64000, just above the largest that is accepted.
  // 715827882 * 6 is 4 short of 2^32, so a size worked out in 32 bits would wrap round to 6 and
  // look small enough.
  for (const long order : {-1, -4, 10665, 715827882, INT32_MAX}) {
    // The order is set on the mode object itself, so one mode serves for all values.
    ASSERT_EQ(ControlOf(mode, L"OPALSN-HPF Order")->put_Value(order), S_OK);
    machine.Log().Clear();
    EXPECT_EQ(Write(mode, L"HPF"), E_ABORT);
    EXPECT_EQ(Sent(), "");
    EXPECT_TRUE(machine.Log().Contains("HPF - Unable to set HPF coefficients.")) << order;
  }
}

TEST_F(BroadwellPush, UnusableLimiterControlSendsBackTheDspsBlock) {
  // This is what the DSP holds before the push, bytes of 0xA5.
  const Bytes own = Scribble().at(22);
  // Request 14 is the read of block 22. The driver claims a wrong length for it, which must not
  // change what is written back.
  driver.Faults().At(14, Fault::kLie);
  EXPECT_EQ(PushFile(ModeWith({{"OPALSN-Hard Limiter Delay Len", ""}}), 1), S_OK);
  ExpectSetDefault(true);
  // The read comes at the point where the limiter's controls turn out to be incomplete, and the
  // same block is then sent back.
  EXPECT_EQ(Sent(), "24 25 26 0 1 2 3 4 5 6 20 100 101 21 ?22 22");
  EXPECT_EQ(driver.Block(22), own);
  EXPECT_TRUE(machine.Log().Contains("| OK: Got Hard Limiter controls from DSP\n"));
}

TEST_F(BroadwellPush, UnusableEarlyQshdControlKeepsTheDspsValuesOfThemAll) {
  // The block read from the DSP is the base, and the later controls of the mode are still laid
  // over it. The ranges in `kept` therefore hold 0xA5, and the bytes between them come from kMode.
  Bytes expected = kModeBlocks.at(21);
  const std::pair<size_t, size_t> kept[] = {{0, 16}, {34, 10}, {54, 10}, {74, 2}, {82, 10}};  // with reserved bytes
  for (const auto& [offset, size] : kept) expected = Patched(expected, offset, Bytes(size, 0xA5));

  // An analysis size of 120 is accepted beside an audio size of 200Hz in an earlier test; here it
  // fails because the audio size is still that of kMode.
  const ControlTexts cases[] = {{{"OPALSN-Surround Level", ""}},
                                {{"OPALSN-QSHD Input Mode", "abc"}},
                                {{"OPALSN-LVHD Speaker Audio Size", "120"}},
                                {{"OPALSN-LVHD Speaker Analysis Size", "120"}}};
  for (const ControlTexts& changes : cases) {
    Scribble();
    EXPECT_EQ(PushFile(ModeWith(changes), 1), S_OK);
    ExpectSetDefault(true);
    // Block 21 is read where block 100 would have been sent, so the custom speaker filter is left
    // out while the cutoff filter in 101 still goes.
    EXPECT_EQ(Sent(), "24 25 26 0 1 2 3 4 5 6 20 ?21 101 21 22");
    EXPECT_EQ(driver.Block(21), expected) << testing::PrintToString(changes);
    EXPECT_TRUE(
        machine.Log().Contains("| ZELAPOIntelDSP_BRW::ProcessQSHDControls | DSP Getting QSHD controls success"));
  }
}

TEST_F(BroadwellPush, RecoveryThatCannotReadWritesNothing) {
  // Each case gives the missing control, the number of the request that reads the DSP's block, its
  // trace, the error text and the log line.
  const std::tuple<const char*, size_t, const char*, const wchar_t*, const char*> cases[] = {
      {"OPALSN-QSHD Enable", 11, " ?21", L"QSHD - Setting of QSHD controls failed.",
       "| Processing current Operating Mode- QSHD controls error: OPALSN-QSHD Enable - "},
      {"OPALSN-Hard Limiter Enable", 14, " ?22", L"Hard Limiter - Getting of Hard Limiter controls failed.",
       "| Error: Failed to get Hard Limiter controls from DSP, error: OPALSN-Hard Limiter Enable - "}};
  driver.SetRefusal(1);
  for (const Fault fault : {Fault::kFail, Fault::kRefuse}) {
    for (const auto& [missing, request, read, text, line] : cases) {
      machine.Log().Clear();
      driver.Faults().At(request, fault);
      EXPECT_EQ(PushFile(ModeWith({{missing, ""}})), E_ABORT);
      // For QSHD the first 11 requests end with block 20, then comes "?21" and nothing more:
      // without the DSP's values there is no block to write.
      EXPECT_EQ(Sent(), First(request, kFileOrder) + read);
      EXPECT_EQ(error.Text(), text);
      EXPECT_TRUE(machine.Log().Contains(line)) << line;
    }
  }
}

TEST_F(BroadwellPush, OtherMissingControlEndsAFileWhereItIsRead) {
  // The second value is how many requests go out before the control is read. The bypass gain
  // belongs to block 3, so six have gone, up to block 2. For the high-pass enable the error names
  // the alias, which was tried last. Unlike the early QSHD controls, the definition level has no
  // fallback to the DSP's values.
  const std::tuple<const char*, size_t, const wchar_t*> cases[] = {
      {"OPALSN-Bypass Gain", 6, L"OPALSN-Bypass Gain - Can't find dB value"},
      {"OPALSN-HPF Enable", 8, L"MFX:OPALSN-HPF Enable - Can't find bool control: MFX:OPALSN-HPF Enable"},
      {"OPALSN-LwisHD LKFS", 10, L"OPALSN-LwisHD LKFS - Can't find dB value"},
      {"OPALSN-Space HPF Custom Freq", 12, L"OPALSN-Space HPF Custom Freq - Can't find enum value."},
      {"OPALSN-Definition Level", 13, L"OPALSN-Definition Level - Can't find int value."}};
  for (const auto& [missing, sent, text] : cases) {
    EXPECT_EQ(PushFile(ModeWith({{missing, ""}})), E_ABORT);
    EXPECT_EQ(Sent(), First(sent, kFileOrder));
    EXPECT_EQ(error.Text(), text);
    EXPECT_FALSE(EventWasSet());
  }
}

TEST_F(BroadwellPush, MissingFilterControlIsOnlyLoggedForAFileButEndsAModeObject) {
  const ControlTexts controls = ModeWith({{"OPALSN-HPF Order", ""}, {"OPALSN-PEQ Left Band 1 Gain", ""}});
  EXPECT_EQ(PushFile(controls), S_OK);
  // Neither equaliser is sent, although only the left one lacks a control.
  EXPECT_EQ(Sent(), "0 1 2 3 4 5 6 20 100 101 21 22");
  EXPECT_TRUE(machine.Log().Contains("ProcessHPFControls() failed: MFX:OPALSN-HPF Order - "));
  EXPECT_TRUE(machine.Log().Contains("ProcessPEQControls() failed: OPALSN-PEQ Left Band 1 Gain - "));

  const auto mode = ModeObject(controls);
  EXPECT_EQ(Write(mode), E_ABORT);
  EXPECT_EQ(Write(mode, L"PEQALL"), E_ABORT);
  // Both writes stop before their first request: the whole mode at the missing order, PEQALL at
  // the missing gain.
  EXPECT_EQ(Sent(), "");
}

// One letter for each request of the order: x where the fault ends the push, a dot where the push goes on.
TEST_F(BroadwellPush, FaultAtAnyOneRequestEndsThePushOrIsPassedOver) {
  const auto mode = ModeObject();
  driver.SetRefusal(1);  // Not only a negative status is a refusal.
  // Read against the two orders, a failed call on a mode object is passed over for 100, 101, 25
  // and 26, and a refusal also for 0 to 6. A file passes over faults in 24, 25, 26, 100 and 101,
  // and a refusal also for 0 to 6.
  const struct {
    bool byFile;
    Fault fault;
    std::string_view outcomes;
  } cases[] = {{false, Fault::kFail, "xxx..xxxxxxxx.."},
               {false, Fault::kRefuse, "xxx..x........."},
               {true, Fault::kFail, "...xxxxxxxx..xx"},
               {true, Fault::kRefuse, "..........x..xx"}};
  for (const auto& [byFile, fault, outcomes] : cases) {
    const std::string order = byFile ? kFileOrder : kModeOrder;
    for (size_t request = 0; request < outcomes.size(); ++request) {
      SCOPED_TRACE(testing::Message() << outcomes << " at " << request);
      const bool ends = outcomes[request] == 'x';
      driver.Faults().At(request, fault);
      // Both ways report E_ABORT whatever the fault was, unlike a named equaliser, which gives
      // E_FAIL.
      EXPECT_EQ(byFile ? PushFile() : Write(mode), ends ? E_ABORT : S_OK);
      // The faulty request itself is in the trace, hence the one added to its number.
      EXPECT_EQ(Sent(), ends ? First(request + 1, order) : order);
      // The event stands for a push that reached its end, even if some blocks were not accepted on
      // the way.
      EXPECT_EQ(EventWasSet(), !ends);
    }
  }
}

}  // namespace
}  // namespace broadwell
