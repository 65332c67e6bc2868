/*
 * Pushes the full mode with a few controls changed or removed and compares what reaches the
 * simulated DSP, byte for byte, with the full mode's blocks after the same patches. The
 * table-driven tests run their cases through one Bench, so the blocks stored in the DSP carry over
 * from case to case, while the log and the recorded requests start empty at each push. A bad
 * control ends in one of three ways: a fallback or limit with S_OK, a lost block with E_FAIL while
 * the others still go out, or values taken from the DSP's own block. Faults and preloaded blocks
 * must be in place before the push that they are meant for.
 */
#include "tests/module/SkylakeBench.h"

namespace skylake {
namespace {

using SkylakeBlocksTest = Bench;

TEST_F(SkylakeBlocksTest, ControlsHaveFallbacksAndLimits) {
  const struct {
    // Without an SG level, the SpeechGlimmer and Focus controls stand in for it, and the SG
    // maximum of 80 does not scale them: 25 becomes 8192, a quarter of 32768.
    ControlTexts controls;
    // A custom size or cutoff goes out as 9. For the audio size and the cutoff, a filter block
    // comes with it, which Patched has to create because the full mode has none. A failed design
    // sends that block as zeros, 96 or 32 bytes long, and the push still succeeds.
    std::vector<Patch> changes;
    std::vector<std::string> lines{};
  } cases[] = {
      {{{"AT3D-Main Tech", "7"}}, {At32(kAt3d, 8, 0)}},
      {{{"AT3D-Main Tech", "-1"}}, {At32(kAt3d, 8, 0)}},
      {{{"AT3D-GEQ 100Hz Gain", "200"},
        {"AT3D-GEQ 300Hz Gain", "-200"},
        {"AT3D-GEQ 1kHz Gain Float", "1.0"},
        {"AT3D-GEQ 3kHz Gain Float", "8"},
        {"AT3D-GEQ 10kHz Gain Float", "0.4999"},
        {"AT3D-GEQ 10kHz Gain", kMissing}},
       {{kGeq, 4, sim::Pack(I16(23060), I16(725), I16(4096), I16(23060), I16(2047))}}},
      {{{"AT3D-LVHD Boost Split", kMissing}},
       {At16(kCommon, 4, 17695)},
       {"MSG: LVHD Boost Enable or  LVHD Boost Split is not found AT3D-LVHD Boost Split - "}},
      {{{"AT3D-LVHD Max Level", kMissing}, {"AT3D-Definition Max Level", kMissing}, {"AT3D-SG Max Level", kMissing}},
       {At16(kCommon, 4, 19661), At16(kCommon, 36, 18022), At16(kRc3d, 4, 9830), At16(kRc3d, 12, 9830),
        At16(kWrhp, 12, 9830)},
       {"MSG: LVHD Max Level is not found", "MSG: Definition Max Level is not found",
        "MSG: AT3D SG Max Level is not found", "MSG:AT3D SG Max Level is not found"}},
      {{{"AT3D-SG Level", kMissing},
        {"AT3D-SpeechGlimmer Enable", "Disabled"},
        {"AT3D-SpeechGlimmer Level", "25"},
        {"AT3D-WUXHD Focus Level", "50"},
        {"AT3D-WRHP SpeechGlimmer Enable", "0"},
        {"AT3D-WRHP SpeechGlimmer Level", "75"}},
       {At32(kRc3d, 0, 0), At16(kRc3d, 4, 8192), At16(kRc3d, 12, 16384), At32(kWrhp, 8, 0), At16(kWrhp, 12, 24576)},
       {"MSG: AT3D-SG Level - ", "MSG:AT3D SG Level is not found"}},
      {{{"AT3D-Space HPF Cutoff Freq", kMissing}},
       {At32(kRc3d, 20, 9), {kSpaceFilter, 0, SpaceFilter360()}},
       {"MSG: AT3D-Space HPF Cutoff Freq is not found"}},
      {{{"AT3D-LVHD Speaker Analysis Size", "Custom"}}, {At32(kCommon, 12, 9)}},
      {{{"AT3D-LVHD Speaker Audio Size", "Custom"}},
       {At32(kCommon, 8, 9), {kSpeakerFilter, 0, SpeakerFilter185And165()}}},
      {{{"AT3D-LVHD Speaker Audio Size", "Custom"},
        {"AT3D-LVHD Speaker Audio Custom Size", "20000"},
        {"AT3D-Space HPF Cutoff Freq", "Custom"},
        {"AT3D-Space HPF Custom Freq", "24000"}},
       {At32(kCommon, 8, 9),
        At32(kRc3d, 20, 9),
        {kSpeakerFilter, 0, sim::Bytes(96)},
        {kSpaceFilter, 0, sim::Bytes(32)}},
       {"cannot design a speaker filter", "cannot design a space high-pass"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.controls));
    EXPECT_EQ(PushChanged(c.controls), S_OK);
    // Comparing whole maps also catches a block that should not have been sent.
    EXPECT_EQ(Written(), Patched(FullModeBlocks(), c.changes));
    for (const std::string& line : c.lines) EXPECT_TRUE(Logged(line));
  }
}

TEST_F(SkylakeBlocksTest, AMissingControlOrAValueOutOfRangeCostsOnlyItsOwnBlock) {
  // The second member lists the blocks that must not arrive. Two can fall together: the sample
  // rate goes with the main block, and the SG enable feeds both kRc3d and kWrhp.
  const std::pair<ControlTexts, std::vector<uint32_t>> cases[] = {
      {{{"AT3D-HPF Enable", kMissing}}, {kAt3d, kConfig}},
      {{{"AT3D-Headroom Gain Float", "-0.5"}}, {kAt3d, kConfig}},
      {{{"AT3D-LwisHD LKFS", kMissing}}, {kLwisHd}},
      {{{"AT3D-LVHD Level", kMissing}}, {kCommon}},
      {{{"AT3D-LVHD Mode", "3"}}, {kCommon}},
      {{{"AT3D-LVHD Speaker Audio Size", "Custom"}, {"AT3D-LVHD Speaker Analysis Custom Size", kMissing}}, {kCommon}},
      {{{"AT3D-SG Enable", kMissing}}, {kRc3d, kWrhp}},
      {{{"AT3D-Space HPF Cutoff Freq", "Custom"}, {"AT3D-Space HPF Custom Freq", kMissing}}, {kRc3d}},
      {{{"AT3D-GEQ 3kHz Gain", kMissing}}, {kGeq}},
      {{{"AT3D-AEQ Enable", "2"}}, {kAeq}},
      {{{"AT3D-Hard Limiter Delay Length", "59"}}, {kLimiter}},
      {{{"AT3D-AEQ Input Gain", kMissing}}, {kAdvGain}},
      {{{"AT3D-AEQ Input Gain Float", "-1"}}, {kAdvGain}},
      // Out of range is not missing: these three do not fall back on the DSP's block or a default.
      {{{"AT3D-Voxlucent Process Gain", "96"}}, {kVoxlucent}},
      {{{"AT3D-Treble Gain", "-13"}}, {kTone}},
      {{{"AT3D-Master Volume L/R Balance", "11"}}, {kVolume}},
  };
  for (const auto& [controls, lost] : cases) {
    SCOPED_TRACE(testing::PrintToString(controls));
    Blocks expected = FullModeBlocks();
    for (const uint32_t id : lost) expected.erase(id);
    EXPECT_EQ(PushChanged(controls), E_FAIL);
    EXPECT_EQ(Written(), expected);
    // The full mode writes 13 blocks besides the two filters, and each logs one such line. A lost
    // block logs neither success nor failure here, so two lost blocks leave 11 lines.
    EXPECT_EQ(machine.Log().Count("_CONTROLS_STU] ZELAPOIntelDSP_SKL::Set"), 13 - lost.size());
  }
}

// The last request of such a setter has succeeded, and a fresh DSP's block is as empty as one that was never recorded.
TEST_F(SkylakeBlocksTest, ABlockAbandonedAfterASuccessfulRequestFailsThePush) {
  const std::pair<ControlTexts, uint32_t> cases[] = {
      {{{"AT3D-Space HPF Cutoff Freq", "Custom"}, {"AT3D-RC3D Surround Boost Enable", kMissing}}, kRc3d},
      {{{"AT3D-Tone Input Gain", kMissing}, {"AT3D-AEQ Input Gain", kMissing}}, kAdvGain},
  };
  // Taken before the first push. Loading it ahead of each case stops the blocks of an earlier push
  // from standing in for an empty DSP.
  const Blocks fresh = dsp.Blocks();
  for (const auto& [controls, lost] : cases) {
    SCOPED_TRACE(testing::PrintToString(controls));
    Load(fresh);
    EXPECT_EQ(PushChanged(controls), E_FAIL);
    EXPECT_FALSE(Written().contains(lost));
    // The custom cutoff sends its filter before the missing surround boost control is noticed, so
    // the filter arrives although kRc3d does not.
    EXPECT_EQ(Written().contains(kSpaceFilter), lost == kRc3d);
  }
}

TEST_F(SkylakeBlocksTest, ACustomFilterGoesAheadOfItsBlockAndItsFailureDoesNotCount) {
  const ControlTexts custom = {{"AT3D-LVHD Speaker Audio Size", "Custom"}, {"AT3D-Space HPF Cutoff Freq", "Custom"}};
  // Requests count from 0. The main block, the sample rate, kLwisHd and kVoxlucent come first, so
  // 4 is the speaker filter, 5 is kCommon and 6 is the space filter.
  dsp.Faults().At(4, sim::Fault::kRefuse);
  dsp.Faults().At(6, sim::Fault::kRefuse);
  EXPECT_EQ(Push(Changed(FullMode(), custom), true), S_OK);
  const auto writes = dsp.Writes();
  ASSERT_GT(writes.size(), 8u);
  size_t i = 4;
  for (const uint32_t id : {kSpeakerFilter, kCommon, kSpaceFilter, kRc3d}) {
    EXPECT_EQ(writes[i].parameterId, id);
    EXPECT_TRUE(writes[i++].setDefault);
  }
}

// Text that cannot be read as a switch, such as "maybe", has the same effect as a missing control.
const ControlTexts kWithoutOptionalControls = {{"AT3D-Voxlucent Process Gain", kMissing},
                                               {"AT3D-Treble Gain", kMissing},
                                               {"AT3D-Master Volume Output Mute Enable", "maybe"},
                                               {"AT3D-Tone Input Gain", kMissing}};

TEST_F(SkylakeBlocksTest, WithoutOptionalControlsTheDspKeepsWhatItHas) {
  Load({{kVoxlucent, sim::Pack(0, I16(100), I16(0), 0x20000000)},
        {kTone, sim::Pack(0, 1, 2)},
        {kVolume, sim::Pack(0, 3, 4, 1)},
        {kAdvGain, sim::Bytes(24, 0x11)}});
  // The advanced gains are the one block of the four that is still sent. Its first word and the
  // tone gain at offset 14 come from the DSP, and the other gains come from the mode.
  Blocks expected = Patched(FullModeBlocks(), {At16(kAdvGain, 0, 0x1111), At16(kAdvGain, 14, 0x1111)});
  for (const uint32_t id : {kVoxlucent, kTone, kVolume}) expected.erase(id);

  EXPECT_EQ(Push(Changed(FullMode(), kWithoutOptionalControls), true), S_OK);
  EXPECT_EQ(Written(), expected);
  for (const auto& request : dsp.Requests()) {
    if (request.property == sim::SkylakeDriver::Property::kEnabled) break;  // The read-back follows.
    EXPECT_TRUE(request.setDefault) << request.parameterId;
  }
  EXPECT_TRUE(Logged("AT3D-Master Volume controls are ignored: AT3D-Master Volume Output Mute Enable - "));
  // Success is logged for the volume block although nothing was sent for it.
  EXPECT_TRUE(
      Logged("OK: [ZEL_PARAM_ATLTON3D_MVOL_CONTROLS_STU] ZELAPOIntelDSP_SKL::SetAT3DMvolControls() succeeded."));
  EXPECT_TRUE(Logged("AT3D-Tone Input Gain got from DSP: \n"));

  // A short block is kept too, since nothing is sent back, but the read-back wants every block whole.
  Load({{kTone, sim::Pack(0, 1)}});
  EXPECT_EQ(Push(Changed(FullMode(), kWithoutOptionalControls), true), E_FAIL);
  EXPECT_EQ(Written(), expected);
  EXPECT_TRUE(
      Logged("[ZEL_PARAM_ATLTON3D_TONE_CONTROLS_CONTROLS_STU] ZELAPOIntelDSP_SKL::GetAT3DParameters() failed."));
}

TEST_F(SkylakeBlocksTest, WithoutOptionalControlsADspThatCannotBeReadGetsDefaults) {
  // No read accepts an answer that is too long. A short one would mute the tone stage if it were sent back.
  Load({{kVoxlucent, sim::Bytes(99)},
        {kTone, sim::Bytes(99)},
        {kVolume, sim::Bytes(99)},
        {kAdvGain, sim::Bytes(14, 1)}});
  EXPECT_EQ(PushChanged(kWithoutOptionalControls), S_OK);
  // The defaults replace the whole block, so the enables of the mode are lost as well. The process
  // gain 0x2FE12980 is 1.496 at a scale of 2^29, or 3.5 dB, and 16423 is -6 dB at a scale of
  // 32768. Offset 0 of kAdvGain stays 0, so nothing is taken from the short answer.
  EXPECT_EQ(Written(),
            Patched(FullModeBlocks(), {{kVoxlucent, 0, {0, 0, 0, 0, 0xFF, 0x7F, 0, 0, 0x80, 0x29, 0xE1, 0x2F}},
                                       {kTone, 0, sim::Pack(0, 0, 0)},
                                       {kVolume, 0, sim::Pack(0, 25, 0, 0)},
                                       At16(kAdvGain, 14, 16423)}));
}

TEST_F(SkylakeBlocksTest, TheSampleRateFollowsEvenARefusedMainBlock) {
  dsp.Faults().At(0, sim::Fault::kRefuse);
  EXPECT_EQ(PushChanged({}), E_FAIL);
  // 0xBB80 is 48000, low byte first. A refused main block still lets the rate through, whereas a
  // main block that lacks a control takes the rate with it.
  EXPECT_EQ(dsp.Block(kConfig), sim::Bytes({0x80, 0xBB, 0, 0}));
  EXPECT_TRUE(Logged("Error: [ZEL_PARAM_ATLTON3D_AT3D_CONTROLS_STU] ZELAPOIntelDSP_SKL::SetAT3DControls() failed.\n"));
  EXPECT_TRUE(Logged("OK: [ZEL_PARAM_ATLTON3D_COMMON_CNFG_CONTROLS_STU] ZELAPOIntelDSP_SKL::SetAT3DControls() succ"));
}

}  // namespace
}  // namespace skylake
