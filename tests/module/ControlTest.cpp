/*
 * Reads and writes controls through the DLL and compares the live value with the text that is
 * stored for the mode. The mode, the endpoint and the machine come from SpeakersTest. The rows of
 * a case table share that state and run in order, so a row may start from what an earlier one
 * left.
 */
#include <tuple>

#include "tests/module/Speakers.h"

namespace {

using ControlTest = SpeakersTest;

// The display name, the scale and the limits.
auto Describe(const CComPtr<INUVAPOControl>& control) {
  // The scale is compared as a plain number, and -1 shows up if get_Scale writes nothing.
  int32_t scale = -1;
  control->get_Scale(reinterpret_cast<NUV_KTL_SCALE*>(&scale));
  return std::tuple(Get(control, &INUVAPOControl::get_DisplayValue), scale, Get(control, &INUVAPOControl::get_MinValue),
                    Get(control, &INUVAPOControl::get_MaxValue));
}

TEST_F(ControlTest, IsDescribedByTheCatalogueAsFarAsThatKnowsIt) {
  using testing::FieldsAre;
  EXPECT_THAT(Describe(ControlOf(music, L"Bass")), FieldsAre(L"Bass", 3, -120, 120));
  EXPECT_THAT(Describe(ControlOf(music, L"MFX:Width")), FieldsAre(L"WIDTH", 99, 0, 2));
  // A control that the catalogue does not know looks just like the blank one in
  // OneThatAClientCreatesHasNoValue.
  EXPECT_THAT(Describe(ControlOf(music, L"extra")), FieldsAre(L"", 6, 0, 0));

  const auto bass = ControlOf(music, L"Bass");
  for (const HRESULT result : {bass->get_DisplayValue(nullptr), bass->get_Scale(nullptr), bass->get_MinValue(nullptr),
                               bass->get_MaxValue(nullptr), bass->get_Value(nullptr), bass->get_StrValue(nullptr)}) {
    EXPECT_EQ(result, E_POINTER);
  }
}

TEST_F(ControlTest, StoresAnOptionByItsNameAndAnythingElseAsANumber) {
  const struct {
    const wchar_t* name;
    LONG before;
    LONG put;
    const char* stored;
    LONG after;
  } cases[] = {
      {L"Bass", 30, 5000, "5000", 5000},  // Beyond its limits.
      {L"extra", 7, INT32_MIN, "-2147483648", INT32_MIN},
      {L"Room", 1, 0, "Small", 0},
      {L"Room", 0, 3, "3", 3},
      {L"Room", 3, -1, "-1", -1},
      {L"MFX:Width", 1, 2, "Wide", 2},  // The configuration has a number.
      {L"Taps", 1, 0, "8", 2},          // Of two equal options the last counts.
  };
  for (const auto& [name, before, put, stored, after] : cases) {
    SCOPED_TRACE(stored);
    const auto control = ControlOf(music, name);
    EXPECT_EQ(ValueOf(control), before);
    EXPECT_EQ(control->put_Value(put), S_OK);
    // Room has an option for 0, so "Small" is stored, but none for 3, which is stored as "3". For
    // Taps, 0 is stored as "8", and reading that text back finds the later option, 2.
    EXPECT_EQ(Stored(kMusic).at(name), stored);
    EXPECT_EQ(ValueOf(control), after);
    // A control from a newly listed mode must agree, so the value cannot live in the first object
    // alone.
    EXPECT_EQ(ValueOf(ControlOf(ModesOf(endpoint).at(0), name)), after);
  }
}

TEST_F(ControlTest, StoresAnyNarrowTextButAlwaysShowsTheConfigurations) {
  const struct {
    const wchar_t* text;
    HRESULT result;
    const char* stored;
    LONG value;
  } cases[] = {
      {L"Large", S_OK, "Large", 2}, {L"Sm\u0101ll", E_INVALIDARG, "Large", 2},
      {L"", S_OK, "Medium", 1},     {L"Caf\u00E9", S_OK, "Caf\xE9", -1},
      {nullptr, S_OK, "Medium", 1},
  };
  const auto room = ControlOf(music, L"Room");
  for (const auto& [text, result, stored, value] : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    // Null and empty text both bring back the configuration's "Medium", which is 1. The refused
    // text leaves the "Large" of the row before. The accented text is stored as one byte per
    // character and, matching no option, reads as -1.
    EXPECT_EQ(room->put_StrValue(CComBSTR(text).Get()), result);
    EXPECT_EQ(Stored(kMusic).at(L"Room"), stored);
    EXPECT_EQ(ValueOf(room), value);
    EXPECT_EQ(Get(room, &INUVAPOControl2::get_StrValue), L"Medium");
  }
}

TEST_F(ControlTest, AWriteThatFailsSaysSoAndChangesOnlyTheLiveValue) {
  const auto room = ControlOf(music, L"Room");
  // Stores "Large" first, so that the text left after the failures differs from the
  // configuration's "Medium".
  ASSERT_EQ(room->put_Value(2), S_OK);
  const auto failing = machine.FailRegistryWrites();
  EXPECT_EQ(room->put_Value(7), E_FAIL);
  EXPECT_EQ(room->put_StrValue(CComBSTR(L"Medium").Get()), E_FAIL);
  EXPECT_EQ(room->put_Value(0), E_FAIL);
  // The last refused write still set the live value to 0, while the stored text stands for 2.
  EXPECT_EQ(ValueOf(room), 0);
  EXPECT_EQ(Stored(kMusic).at(L"Room"), "Large");
}

TEST_F(ControlTest, OneThatAClientCreatesHasNoValue) {
  const auto control = dll.Create<NUVAPOCOMControl, INUVAPOControl2>();
  EXPECT_THAT(Describe(control), testing::FieldsAre(L"", 6, 0, 0));
  EXPECT_EQ(Get(control, &INUVAPOControl2::get_StrValue), L"0");
  LONG value = 0;
  // Called directly, because Get would throw on E_FAIL.
  EXPECT_EQ(control->get_Value(&value), E_FAIL);
  EXPECT_EQ(control->put_Value(1), E_FAIL);
  EXPECT_EQ(control->put_StrValue(CComBSTR(L"1").Get()), E_FAIL);
}

}  // namespace
