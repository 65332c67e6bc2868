#include "config/NUVAPOOperatingMode.h"
#include "tests/config/Support.h"

namespace {

TEST(OperatingModeKey, IsValidOnlyWhenTheListNamesBothValues) {
  const struct {
    NUVKTLValueList list;
    bool valid;
    std::wstring text;
  } cases[] = {
      {{}, false, L"ApoOpMode:VANT3-Undefined/VANT3-Disabled"},
      {{{"VANT3-Operating Mode", "Music"}}, false, L"ApoOpMode:Music/VANT3-Disabled"},
      {{{"VANT3-Speaker Type", "Internal"}}, false, L"ApoOpMode:VANT3-Undefined/Internal"},
      {{{"VANT3-Operating Mode", 7L}, {"VANT3-Speaker Type", "vant3-disabled"}}, true, L"ApoOpMode:7/vant3-disabled"},
      {{{"VANT3-Operating Mode", " a/b"}, {"VANT3-Speaker Type", "\xE9 "}}, true, L"ApoOpMode: a/b/\u00E9 "},
  };
  for (const auto& [list, valid, text] : cases) {
    NUVAPOOperatingModeKey key = Key("Old", "Old");
    EXPECT_EQ(key.ReadFrom(list), valid) << Describe(list);
    EXPECT_EQ(key.ToKeyText(), text);
  }
}

TEST(OperatingModeKey, WritesItselfOverAWholeListAndComparesExactly) {
  NUVKTLValueList list = {{"Other", "1"}};
  Key("Music", "Internal").WriteTo(list);
  EXPECT_EQ(Describe(list), "VANT3-Operating Mode=Music VANT3-Speaker Type=Internal");

  EXPECT_TRUE(Key("Music", "Internal") == Key("Music", "Internal"));
  EXPECT_FALSE(Key("Music", "Internal") == Key("music", "Internal"));
  EXPECT_FALSE(Key("Music", "Internal") == Key("Music", "External"));
}

TEST(OperatingMode, TakesItsKeyFromThePrivateControlsAndLaysThemOverThePublicOnes) {
  const NUVAPOOperatingMode mode(
      {{"Both", "public"}, {"Open", "1"}, {"VANT3-Operating Mode", "Decoy"}},
      {{"Both", "private"}, {"Hidden", "2"}, {"VANT3-Operating Mode", "Music"}, {"VANT3-Speaker Type", "Internal"}});
  EXPECT_EQ(mode.GetKey().ToKeyText(), L"ApoOpMode:Music/Internal");
  EXPECT_EQ(Describe(mode.GetPublicControls()), "Both=public Open=1 VANT3-Operating Mode=Decoy");
  EXPECT_EQ(Describe(mode.GetPrivateControls()), "Both=private Hidden=2");
  EXPECT_EQ(Describe(mode.GetAllControls()), "Both=private Hidden=2 Open=1 VANT3-Operating Mode=Decoy");
}

TEST(ChannelMask, JoinsTheFirstLayoutThatEachTokenNames) {
  const std::pair<const wchar_t*, int32_t> cases[] = {
      {L"Stereo;5.1 Surround", 6},
      {L"Stereo, 7.1 Surround", 10},
      {L";11.1 Surround,", 16},
      {L"Any;Mono", -1},
      {L"Monophonic", 1},
      {L"Any Stereo Mono", 1},
      {L"stereo", 0},
      {L"Quad", 0},
      {L";;", 0},
      {L"", 0},
  };
  for (const auto& [text, mask] : cases) EXPECT_EQ(ParseChannelMaskList(text), mask) << WStringToString(text);
  EXPECT_EQ(ChannelMaskFromName(nullptr), 0);
}

TEST(ChainDefinition, FindsTheFirstChainThatSharesBothLayoutsAndTheDirection) {
  const auto chain = [](const char* name, int32_t input, int32_t output, bool render) {
    return NUVAPOChainEntry{input, output, render, {{name, "", ""}}, {}};
  };
  const NUVAPOChainDefinition chains(
      {chain("mic", 1, 1, false), chain("down", 6, 2, true), chain("all", -1, -1, true)});
  const struct {
    int32_t input, output;
    bool render;
    std::string found;
  } cases[] = {
      {4, 2, true, "down"},  {3, 3, true, "down"}, {4, 4, true, "all"},  {1, 1, true, "all"},   {1, 1, false, "mic"},
      {2, 1, false, "none"}, {0, 2, true, "none"}, {2, 0, true, "none"}, {-1, 2, true, "none"}, {2, -1, true, "none"},
  };
  for (const auto& [input, output, render, found] : cases) {
    NUVAPOChainEntry out = chain("none", 0, 0, true);
    EXPECT_EQ(chains.FindChain(input, output, out, render), found != "none") << input << " " << output;
    EXPECT_EQ(out.processes.at(0).techId, found) << input << " " << output;
  }
}

}  // namespace
