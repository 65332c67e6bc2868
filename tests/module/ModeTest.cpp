/*
 * Tests the mode object with its enumerators and controls, on the endpoint of the speakers
 * fixture. Controls read the values that their mode object has loaded, not the store itself, and
 * asking the mode for an enumerator loads them anew. The order of calls therefore matters: a
 * control fetched through ControlOf already refreshes its mode. Writes go to the store, which the
 * tests compare through Stored().
 */
#include "sim/UnwritableKey.h"
#include "tests/module/Speakers.h"

namespace {

using testing::ElementsAre;

using ModeTest = SpeakersTest;

// Reads from the enumerator's current position to its end, so the number of texts also tells how
// far it had moved before.
std::vector<std::wstring> TextsOf(const CComPtr<INUVAPOControlEnumerator2>& controls) {
  std::vector<std::wstring> texts;
  for (const auto& control : Rest<INUVAPOControl>(controls)) {
    texts.push_back(Get(As<INUVAPOControl2>(control), &INUVAPOControl2::get_StrValue));
  }
  return texts;
}

// The call with a null pointer still steps past the first mode, which is why Movie comes next. The
// control enumerator differs: there, a null pointer moves nothing.
TEST_F(ModeTest, TheEnumeratorMovesOnEvenForANullPointerAndLeavesItAloneAtTheEnd) {
  const auto modes = Get(endpoint, &INUVEndpointInfo::GetOpModeEnumerator);
  EXPECT_EQ(modes->Next(nullptr), E_POINTER);
  EXPECT_EQ(NameOf(Get(modes, &INUVAPOOpModeEnumerator::Next)), kMovie);
  INUVOperatingMode* untouched = music.Get();
  EXPECT_EQ(modes->Next(&untouched), S_FALSE);
  EXPECT_EQ(untouched, music.Get());
}

// The order is that of the full names: Bass, Gain, MFX:Width, Room, Taps, extra. The prefix
// counts, or Width would follow Taps, and upper case sorts before lower case, which puts extra
// last.
TEST_F(ModeTest, ListsEachKindOfControlInByteOrder) {
  EXPECT_THAT(TextsOf(ControlsOf(music, kNUVAPO_Cont_Public)), ElementsAre(L"30", L"1", L"Medium", L"16", L"7"));
  EXPECT_THAT(TextsOf(ControlsOf(music, kNUVAPO_Cont_Private)), ElementsAre(L"55"));
  EXPECT_THAT(TextsOf(ControlsOf(music, kNUVAPO_Cont_Default)),
              ElementsAre(L"30", L"55", L"1", L"Medium", L"16", L"7"));
}

TEST_F(ModeTest, BadArgumentsGetTheirCodesAndDoNotMoveTheControlEnumerator) {
  EXPECT_EQ(music->get_NUVAPOControlEnumerator(kNUVAPO_Cont_NumControls, nullptr), E_INVALIDARG);
  // The kind is checked before the pointer: with both bad the code is E_INVALIDARG, and E_POINTER
  // needs a valid kind.
  EXPECT_EQ(music->get_NUVAPOControlEnumerator(Forged<NUVAPOControlType>(-1), nullptr), E_INVALIDARG);
  // An address that is never dereferenced. It shows that a failing call overwrites the caller's
  // pointer with null.
  auto* staleControls = reinterpret_cast<INUVAPOControlEnumerator*>(1);
  EXPECT_EQ(music->get_NUVAPOControlEnumerator(kNUVAPO_Cont_NumControls, &staleControls), E_INVALIDARG);
  EXPECT_EQ(staleControls, nullptr);
  EXPECT_EQ(music->get_NUVAPOControlEnumerator(kNUVAPO_Cont_Public, nullptr), E_POINTER);
  EXPECT_EQ(music->get_Name(nullptr), E_POINTER);
  EXPECT_EQ(music->get_APOEnable(nullptr), E_POINTER);

  const auto controls = ControlsOf(music);
  CComPtr<INUVAPOControl> control;
  EXPECT_EQ(controls->Next(nullptr), E_POINTER);
  EXPECT_EQ(controls->GetControlFromName(nullptr, control.Put()), E_POINTER);
  EXPECT_EQ(controls->GetControlFromName(CComBSTR(L"Bass").Get(), nullptr), E_POINTER);
  // Wrong case, a name without its prefix, a private control, an empty name, and a letter whose
  // code 0x0142 ends in 0x42, the code of B: cut down to bytes, the last name would be found as
  // Bass.
  for (const wchar_t* name : {L"bass", L"Width", L"Gain", L"", L"\u0142ass"}) {
    auto* stale = reinterpret_cast<INUVAPOControl*>(1);
    EXPECT_EQ(controls->GetControlFromName(CComBSTR(name).Get(), &stale), kNotFound) << name;
    EXPECT_EQ(stale, nullptr);
  }
  EXPECT_EQ(controls->GetControlFromName(CComBSTR(L"Room").Get(), control.Put()), S_OK);
  // All five public controls are still to come, so neither the failed calls nor the successful
  // lookup moved the enumerator.
  EXPECT_EQ(TextsOf(controls).size(), 5u);
}

TEST_F(ModeTest, TwoObjectsKeepEachOthersWritesAndSeeThemAtTheirNextEnumerator) {
  const auto twin = ModesOf(endpoint).at(0);
  // Both controls are fetched before the first write, because fetching one later would reload the
  // twin and hide the stale value.
  const auto twinsBass = ControlOf(twin, L"Bass");
  const auto twinsRoom = ControlOf(twin, L"Room");
  ASSERT_EQ(ControlOf(music, L"Bass")->put_Value(-5), S_OK);
  ASSERT_EQ(twinsRoom->put_Value(2), S_OK);

  // The twin still held 30 for Bass when it wrote Room. The -5 survives because a write stores its
  // own control and not everything the object has loaded.
  EXPECT_THAT(Stored(kMusic), testing::IsSupersetOf(sim::Settings{{L"Bass", "-5"}, {L"Room", "Large"}}));
  EXPECT_EQ(ValueOf(twinsBass), 30);
  // Called only for its side effect, the reload.
  ControlsOf(twin);
  EXPECT_EQ(ValueOf(twinsBass), -5);
  EXPECT_EQ(ValueOf(ControlOf(CurrentModeOf(endpoint), L"Bass")), 60);
}

TEST_F(ModeTest, AskingForTheDefaultsShowsThemInEveryControlButStoresNothing) {
  const auto bass = ControlOf(music, L"Bass");
  ASSERT_EQ(bass->put_Value(-5), S_OK);
  // Asking for the defaults replaces the loaded values of the whole mode object, so even the
  // public Bass shows 30 while -5 stays stored. The next enumerator of another kind brings the
  // stored values back.
  EXPECT_EQ(ValueOf(ControlOf(music, L"Gain", kNUVAPO_Cont_Default)), 55);
  EXPECT_EQ(ValueOf(bass), 30);
  ControlsOf(music, kNUVAPO_Cont_Private);
  EXPECT_EQ(ValueOf(bass), -5);
}

TEST_F(ModeTest, RestoreDefaultsStoresEveryControlOrSaysThatItCouldNot) {
  const auto bass = ControlOf(music, L"Bass");
  const auto gain = ControlOf(music, L"Gain", kNUVAPO_Cont_Private);
  ASSERT_EQ(bass->put_Value(-5), S_OK);
  LONG value = 9;
  // Gain has no value to read or change as a number until RestoreDefaults() stores one. A failed
  // read leaves the caller's variable alone.
  EXPECT_EQ(gain->get_Value(&value), E_FAIL);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(gain->put_Value(1), E_FAIL);
  EXPECT_TRUE(machine.Log().Contains(" Error, Gain : m_OpMode->GetValue() failed!\n"));
  {
    // The inner block ends the simulated failure before the restore that has to succeed.
    const auto failing = machine.FailRegistryWrites();
    EXPECT_EQ(ModesOf(endpoint).at(0)->RestoreDefaults(), E_FAIL);
  }

  EXPECT_EQ(music->RestoreDefaults(), S_OK);
  EXPECT_EQ(ValueOf(bass), 30);
  EXPECT_EQ(ValueOf(gain), 55);
  // Compared as a whole: the private Gain is stored too, and Room is stored as its text although
  // it reads as the number 1.
  EXPECT_EQ(Stored(kMusic), (sim::Settings{{L"Bass", "30"},
                                           {L"Gain", "55"},
                                           {L"MFX:Width", "1"},
                                           {L"Room", "Medium"},
                                           {L"Taps", "16"},
                                           {L"extra", "7"}}));
}

TEST_F(ModeTest, TheEnableFlagBelongsToTheEndpointAndReadsAsZeroOrOne) {
  EXPECT_EQ(Get(music, &INUVOperatingMode::get_APOEnable), 1);
  // Set through Music and read through Movie, which works because the flag is stored once for the
  // endpoint and not with a mode.
  EXPECT_EQ(music->put_APOEnable(0), S_OK);
  EXPECT_EQ(Get(music, &INUVOperatingMode::get_APOEnable), 0);
  EXPECT_EQ(Get(CurrentModeOf(endpoint), &INUVOperatingMode::get_APOEnable), 0);
  // The number is stored as given, 5, but reads back as 1. After the failed write of 0 below it
  // still reads as 1.
  EXPECT_EQ(music->put_APOEnable(5), S_OK);
  EXPECT_EQ(Stored(L"NuvApoGlobal").at(L"VANT3-Process Enable"), "5");

  const auto failing = machine.FailRegistryWrites();
  EXPECT_EQ(music->put_APOEnable(0), E_FAIL);
  EXPECT_EQ(Get(music, &INUVOperatingMode::get_APOEnable), 1);
}

TEST_F(ModeTest, ReportsWhatItLoadsAndReads) {
  EXPECT_EQ(ValueOf(ControlOf(music, L"Bass")), 30);
  EXPECT_EQ(ValueOf(ControlOf(music, L"Room")), 1);
  EXPECT_EQ(music->put_APOEnable(5), S_OK);
  EXPECT_EQ(Get(music, &INUVOperatingMode::get_APOEnable), 1);
  // Each text is looked for on its own, so the order of the lines is not checked.
  ExpectLogged({
      "| CNUVOperatingMode::Init | CNUVOperatingMode::Init\n",
      "| CNUVOperatingMode::SetOpMode | op mode: ApoOpMode:Music/Internal\n",
      "| CNUVOperatingMode::GetValue |  Bass: 30\n",
      "| CNUVOperatingMode::GetValue | Room returning 1\n",
      "| CNUVOperatingMode::put_APOEnable | put_APOEnable: 5, 1\n",
      "| CNUVOperatingMode::get_APOEnable | CNUVOperatingMode::get_APOEnable returning 1\n",
  });
}

TEST_F(ModeTest, WithoutTheRightToWriteAModeHasOnlyItsNameAndItsDefaults) {
  // Must exist before the endpoint is opened, and it lasts until the end of the test, so that both
  // modes are loaded under it.
  const sim::UnwritableKey unwritable(speakers.SettingsKey());
  const auto mode = CurrentModeOf(Open(speakers));
  EXPECT_EQ(NameOf(mode), kMovie);
  LONG value = 0;
  EXPECT_EQ(mode->get_APOEnable(&value), E_FAIL);
  EXPECT_EQ(mode->put_APOEnable(1), E_FAIL);
  EXPECT_EQ(mode->RestoreDefaults(), E_FAIL);
  EXPECT_EQ(ControlOf(mode, L"Bass")->get_Value(&value), E_FAIL);
  EXPECT_EQ(ControlOf(ModesOf(Open(speakers)).at(0), L"Room")->get_Value(&value), E_FAIL);
  EXPECT_TRUE(machine.Log().Contains("| CNUVOperatingMode::GetValue | Room not found\n"));
  EXPECT_TRUE(machine.Log().Contains(
      "| CNUVOperatingMode::get_APOEnable | CNUVOperatingMode::get_APOEnable can't find the control!\n"));

  // The defaults do not depend on the settings key, so Bass can be read as 60, but a write still
  // has nowhere to go.
  const auto bass = ControlOf(mode, L"Bass", kNUVAPO_Cont_Default);
  EXPECT_EQ(ValueOf(bass), 60);
  EXPECT_EQ(bass->put_Value(1), E_FAIL);
}

}  // namespace
