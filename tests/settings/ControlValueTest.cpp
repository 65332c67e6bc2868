/*
 * Checks how NUVKTLValue converts what it holds to text, integer and float, how lists of such
 * values merge, and how values pass between a list and a NUVPropertySet. The conversions and merge
 * modes are tables with the input beside the expected results. In the numeric columns -1 stands
 * for a value that cannot be read, so it looks the same as a real -1.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "settings/NUVKTLControlInfo.h"
#include "settings/NUVKTLValueList.h"
#include "settings/PropertyBridges.h"
#include "tests/settings/Support.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;

std::string Describe(const NUVKTLValueList& list) {
  std::string text;
  for (const auto& [name, value] : list) text += (text.empty() ? "" : " ") + name + "=" + value.GetString();
  return text;
}

TEST(ControlValue, ReadsATextAsANumberOnlyWhenAllOfItIsOne) {
  // The rows fix the odd cases: 1.5e2 is the integer 150 but 1e2, which has no point, is none;
  // 1.0000001 counts as 1 while 1.000001 does not; and -0.7 gives 0 though 7.25 gives -1.
  const struct {
    const char* text;
    int32_t integer;
    float real;
  } cases[] = {
      {"Enabled", 1, -1},
      {"Disabled", 0, -1},
      {"enabled", -1, -1},
      {"7", 7, 7},
      {"+7", 7, 7},
      {"+-7", -1, -1},
      {"-2147483648", INT32_MIN, -2147483648.0f},
      {"2147483648", -1, 2147483648.0f},
      {"3.0", 3, 3},
      {"1.0000001", 1, 1.0000001f},
      {"1.000001", -1, 1.000001f},
      {"7.25", -1, 7.25f},
      {"-0.7", 0, -0.7f},
      {"1.5e2", 150, 150},
      {"1e2", -1, 100},
      {"2147483648.0", -1, 2147483648.0f},
      {"-2147483648.0", -1, -2147483648.0f},
      {"1.0e50", -1, -1},
      {"", -1, -1},
      {" 7", -1, -1},
      {"7.0 ", -1, -1},
      {"0x10", -1, -1},
      {"nan", -1, -1},
  };
  for (const auto& [text, integer, real] : cases) {
    const NUVKTLValue value("X", text);
    EXPECT_EQ(value.GetInt(), integer) << text;
    EXPECT_EQ(value.GetFloat(), real) << text;
  }
}

TEST(ControlValue, ReadsOtherTypesByTheirOwnRules) {
  // A held float is cut toward zero, -2.75 to -2, and gives the integer -1 outside the range of
  // int32_t. A short, bool, double or wide string, like an empty value, yields an empty text and
  // -1.
  const struct {
    boost::any held;
    const char* text;
    int32_t integer;
    float real;
  } cases[] = {
      {-5L, "-5", -5, -5},
      {48000, "48000", 48000, 48000},
      {0.1f, "0.100000001", 0, 0.1f},
      {-2.75f, "-2.75", -2, -2.75f},
      {2147483648.0f, "2.14748365e+09", -1, 2147483648.0f},
      {-INFINITY, "-inf", -1, -INFINITY},
      {NAN, "nan", -1, NAN},
      {short{3}, "", -1, -1},
      {true, "", -1, -1},
      {3.0, "", -1, -1},
      {L"3"s, "", -1, -1},
      {{}, "", -1, -1},
  };
  for (const auto& [held, text, integer, real] : cases) {
    SCOPED_TRACE(held.type().name() + " "s + text);
    NUVKTLValue value;
    value.value = held;
    EXPECT_EQ(value.GetString(), text);
    EXPECT_EQ(value.GetInt(), integer);
    EXPECT_THAT(value.GetFloat(), testing::NanSensitiveFloatEq(real));
  }
}

TEST(ControlValue, ComparesByNameAndText) {
  EXPECT_TRUE(NUVKTLValue() == NUVKTLValue("Unnamed", "0"));
  EXPECT_FALSE(NUVKTLValue("X", 5) == NUVKTLValue("x", 5));
  EXPECT_FALSE(NUVKTLValue("X", 5) == NUVKTLValue("X", "5.0"));
}

TEST(ControlValue, ItsControlNameFollowsTheFirstColon) {
  for (const auto& [name, control] : {std::pair{"a:b:c", "b:c"}, {"abc", "abc"}, {"abc:", ""}}) {
    EXPECT_EQ(NUVKTLValue(name, 1).GetControlName(), control);
  }
}

TEST(ControlValue, KeepsItsValueWhenAWideTextNarrowsToNothing) {
  NUVKTLValue value("X", "old");
  value.SetWString(L"");
  // 0x100 does not fit a byte, so the whole text narrows to nothing, not just that character.
  value.SetWString(L"a\x0100");
  EXPECT_EQ(value.GetString(), "old");
  value.SetWString(L"\x00E9");
  EXPECT_EQ(value.GetString(), "\xE9");
}

TEST(ControlValueList, MergesByMode) {
  // The list is a=2 B=1 and the other a=20 b=30; case matters, so only a is in both. Mode 0 takes
  // the other list, 1 adds and overwrites, 2 only overwrites, 3 only adds, 4 removes what both
  // have, and -1 acts as 0.
  const struct {
    int mode;
    const char* withOther;
    const char* withItself;
  } cases[] = {
      {0, "a=20 b=30", "B=1 a=2"},
      {1, "B=1 a=20 b=30", "B=1 a=2"},
      {2, "B=1 a=20", "B=1 a=2"},
      {3, "B=1 a=2 b=30", "B=1 a=2"},
      {4, "B=1", ""},
      {-1, "a=20 b=30", "B=1 a=2"},
  };
  for (const auto& [mode, withOther, withItself] : cases) {
    NUVKTLValueList list{{"a", 2}, {"B", 1}};
    NUVKTLValueList twin = list;
    list.Merge({{"a", 20}, {"b", 30}}, MergeMode{mode});
    // Source and target are one object here, so Merge must not lose its source while it writes.
    twin.Merge(twin, MergeMode{mode});
    EXPECT_EQ(Describe(list), withOther) << mode;
    EXPECT_EQ(Describe(twin), withItself) << mode;
  }
}

TEST(NameList, RemovesTheFirstExactMatch) {
  NUVKTLNameList names{"a", "A", "b", "A"};
  names.Remove("A");
  names.Remove("B");
  EXPECT_THAT(names, ElementsAre("a", "b", "A"));
}

TEST(ControlInfo, TakesItsFactorAndOptionsFromTheDescriptor) {
  const char* const options[] = {"Off", nullptr, "On"};
  NUVKTLControlInfo info;
  info.SetFromDescriptor({"Level", -5, 9, 77, 3, options, 2});
  // Scale 2 gives the factor 100. The 77 shows up in none of these fields, and a null option
  // becomes an empty name.
  EXPECT_EQ(std::tie(info.name, info.minValue, info.maxValue, info.scale, info.factor),
            std::tuple("Level", -5, 9, 2, 100.0f));
  EXPECT_THAT(info.optionNames, ElementsAre("Off", "", "On"));

  info.SetFromDescriptorEx({{"Level", 0, 1, 0, 3, nullptr, 2}, 0.5f});
  EXPECT_EQ(info.factor, 0.5f);
  EXPECT_TRUE(info.optionNames.empty());

  info.SetFromDescriptor({"Level", 0, 1, 0, -1, options, 3});
  EXPECT_EQ(info.factor, 1.0f);
  EXPECT_TRUE(info.optionNames.empty());
}

TEST(PropertyBridges, AnEmptyListTakesEveryPropertyAndAnyOtherOnlyItsOwn) {
  NUVPropertySet set;
  set.SetAllProperties({{L"Long", 1L}, {L"Narrow", "n"s}, {L"Wide", L"w"s}, {L"Int", 4}}, false);

  NUVKTLValueList all;
  PropertiesToValueList(set, all);
  // The value of an int is not taken over: a new entry stays at 0, and in the second list the
  // existing 8 stays.
  EXPECT_EQ(Describe(all), "Int=0 Long=1 Narrow=n Wide=w");

  // WIDE matches Wide without regard to case and keeps its own spelling.
  NUVKTLValueList some{{"WIDE", 7}, {"Int", 8}, {"Missing", 9}};
  PropertiesToValueList(set, some);
  EXPECT_EQ(Describe(some), "Int=8 Missing=9 WIDE=w");
}

TEST(PropertyBridges, ValuesBecomeNarrowStrings) {
  NUVPropertySet set;
  ValueListToProperties({{"X", 5}}, set);
  boost::any stored;
  ASSERT_TRUE(set.GetProperty(L"X", stored));
  EXPECT_EQ(boost::any_cast<std::string>(stored), "5");
}

}  // namespace
