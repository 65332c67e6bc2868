/*
 * Checks how a configuration file is turned into properties, operating modes and chains, and which
 * status a load returns. Tests compose XML from the helpers below, write it to the scratch folder
 * and load it into the fixture's file, then compare short texts made from the result. Two kinds of
 * state outlive a load: the file keeps its default mode when a later load fails, and parsed
 * documents are cached by path for longer than one file object. Write therefore gives each text a
 * path of its own, and tests of the cache choose theirs by hand.
 */
#include <random>

#include "config/NUVAPOConfigurationFile.h"
#include "tests/config/Support.h"

namespace {

const std::string kProperties = "<properties><control name='Product Name'>Sound</control></properties>";
// Dropped because it names neither an operating mode nor a speaker type.
const std::string kDroppedMode = "<operating_mode><control name='A'>1</control></operating_mode>";

std::string Root(const std::string& content) { return "<nuv_configuration>" + content + "</nuv_configuration>"; }

// The text goes in unescaped, so a caller can pass markup, entities and comments as well.
std::string Control(const std::string& name, const std::string& text) {
  return "<control name='" + name + "'>" + text + "</control>";
}

// The name is "mode/speaker".
std::string Mode(const std::string& name, const std::string& attributes = "", const std::string& content = "") {
  // Without a slash, npos + 1 wraps to 0 and the whole name would serve as both mode and speaker.
  const size_t slash = name.find('/');
  return "<operating_mode " + attributes + ">" + Control("VANT3-Operating Mode", name.substr(0, slash)) +
         Control("VANT3-Speaker Type", name.substr(slash + 1)) + content + "</operating_mode>";
}

std::string NameOf(const NUVAPOOperatingModeKey& key) { return key.mode.GetString() + "/" + key.speaker.GetString(); }

std::string ModeNames(const NUVAPOConfigurationFile& file) {
  std::string names;
  for (const auto& mode : file.GetOperatingModes()) names += (names.empty() ? "" : " ") + NameOf(mode->GetKey());
  return names;
}

class ConfigurationFile : public testing::Test {
 protected:
  // Under a path that the cache has not seen.
  std::wstring Write(std::string_view xml) const {
    // Static, so the numbering goes on from one test to the next instead of starting again with
    // each fixture.
    static int count = 0;
    return machine.Files().Write(std::to_wstring(++count) + L".xml", xml);
  }

  int LoadPath(const std::wstring& path, int32_t filter = 0, int32_t location = 0) {
    return static_cast<int>(file.Load(path, filter, ApoLocation{location}));
  }
  int Load(std::string_view xml, int32_t filter = 0, int32_t location = 0) {
    return LoadPath(Write(xml), filter, location);
  }

  sim::Machine machine;
  NUVAPOConfigurationFile file;
};

TEST_F(ConfigurationFile, ReadsPropertiesAndModes) {
  // Element names and the value "true" match in any case, but the attribute name does not, which
  // makes C private. The second A replaces the first, and D is lost because it is not a direct
  // child of the mode.
  const std::string controls =
      "<control name='A' public='TRUE'>1</control><control name='A' public='true'>2</control>"
      "<CONTROL name='B' public='yes'>3</CONTROL><control name='C' Public='true'>4</control>"
      "<other><control name='D'>5</control></other>";
  ASSERT_EQ(Load("\xEF\xBB\xBF<?xml version='1.0'?><!-- note -->\n<NUV_Configuration>\n" + kProperties + "stray text" +
                 Mode("Music/Internal", "auto_mic='True'", controls) + Mode("Voice/Internal", "auto_mic='1'") +
                 "</NUV_Configuration>"),
            0);
  EXPECT_EQ(file.GetProductName(), L"Sound");
  ASSERT_EQ(ModeNames(file), "Music/Internal Voice/Internal");
  const NUVAPOOperatingMode& music = *file.GetOperatingModes()[0];
  EXPECT_EQ(Describe(music.GetPublicControls()), "A=2");
  EXPECT_EQ(Describe(music.GetPrivateControls()), "B=3 C=4");
  EXPECT_TRUE(music.IsAutoMic());
  EXPECT_FALSE(file.GetOperatingModes()[1]->IsAutoMic());
  EXPECT_TRUE(machine.Log().Contains("| NUVAPOConfigurationFile::Load | pXML->load 1\n"));
  EXPECT_TRUE(machine.Log().Contains("| pXML->get_documentElement 0x"));
}

// A control's text is joined from its child nodes: text, comments and CDATA give their content,
// while an element gives its tag name and loses what it holds. So "a", the comment "b", the
// element c and the CDATA "<d>" make "abc<d>". Blanks are kept. A control without text is skipped
// rather than stored empty, so it does not erase the earlier A=1.
TEST_F(ConfigurationFile, TakesAControlsTextUnchanged) {
  const std::pair<std::string, std::string> cases[] = {
      {Control("A", " 1 "), "A= 1 "},
      {Control("A", "  "), "A=  "},
      {Control("A", "&lt;&#65;&amp;"), "A=<A&"},
      {Control("A", "a > "), "A=a > "},
      {Control("A", "a<!--b--><c>lost</c><![CDATA[<d>]]>"), "A=abc<d>"},
      {Control("A", "<!--b--> \t<c/>\n"), "A=b \tc\n"},
      {Control("A", "<![CDATA[<control> </control>]]>"), "A=<control> </control>"},
      {Control("A", "<!--<control> </control>-->"), "A=<control> </control>"},
      {Control("A", "1") + Control("A", ""), "A=1"},
      {Control("", "1") + "<control>1</control><control name='B'/>", ""},
  };
  for (const auto& [xml, properties] : cases) {
    EXPECT_EQ(Load(Root("<properties>" + xml + "</properties>")), 0) << xml;
    EXPECT_EQ(Describe(file.GetProperties()), properties) << xml;
  }
}

TEST_F(ConfigurationFile, TheLastPropertiesOrDroppedModeDecidesTheStatus) {
  // Both names are there, but the mode name is marked public, and that is enough for the mode to
  // be dropped.
  const std::string publicKey = "<operating_mode><control name='VANT3-Operating Mode' public='true'>M</control>" +
                                Control("VANT3-Speaker Type", "S") + "</operating_mode>";
  // Properties with content set 0, empty ones 2 and a dropped mode 3, each overwriting the status
  // before it. A comment or blanks count as content. A valid mode changes nothing, so a file with
  // modes alone stays at 6, as does one that does not parse. A mode that the filter rules out is
  // not a dropped one. The explicit length in the last case keeps the zeros inside the text.
  const std::pair<std::string, int> cases[] = {
      {Root(kDroppedMode + kProperties), 0},
      {Root("<properties><!-- nothing --></properties>"), 0},
      {Root("<properties>\n  </properties>" + Mode("M/S")), 0},
      {Root(kProperties + "<operating_mode selector='dsp'/>"), 0},
      {Root("<properties/>" + Mode("M/S")), 2},
      {Root(kProperties + kDroppedMode + "<properties></properties>"), 2},
      {Root(kProperties + kDroppedMode + Mode("M/S")), 3},
      {Root(kProperties + "<operating_mode/>"), 3},
      {Root(kProperties + publicKey), 3},
      {Root(Mode("M/S")), 6},
      {Root("<!-- nothing -->"), 6},
      {Root("\n "), 6},
      {"<other>" + kProperties + "</other>" + Root(kProperties), 6},
      {"<!-- no root -->", 6},
      {"<nuv_configuration>" + kProperties, 6},
      {"", 6},
      {std::string("MZ\x90\0\3\0<\xFF", 8), 6},
  };
  for (const auto& [xml, status] : cases) EXPECT_EQ(Load(xml), status) << xml;

  // Cleared because the cases above have logged failed loads too, and the count below is for these
  // three paths: a missing file, a folder and an empty path.
  machine.Log().Clear();
  for (const std::wstring& path : {machine.Files().Path(L"missing.xml"), machine.Files().Path(), std::wstring()}) {
    EXPECT_EQ(LoadPath(path), 6);
  }
  EXPECT_EQ(machine.Log().Count("pXML->load 0\n"), 3u);
}

// The properties are replaced as a whole, not merged, while the product name survives a block that
// does not give one.
TEST_F(ConfigurationFile, LaterPropertiesReplaceEarlierOnesButForTheProductName) {
  ASSERT_EQ(Load(Root(kProperties + "<properties>" + Control("A", "1") + "</properties>")), 0);
  EXPECT_EQ(Describe(file.GetProperties()), "A=1");
  EXPECT_EQ(file.GetProductName(), L"Sound");
}

TEST_F(ConfigurationFile, TheFilterSelectsTheModes) {
  const std::wstring path = Write(Root(kProperties + Mode("Plain/S") + Mode("Dsp/S", "selector='DSP'") +
                                       Mode("Other/S", "selector='x'") + Mode("Blank/S", "selector=''")));
  // Filter 0 takes modes whose selector is absent or empty, and 1 takes those for the DSP. Other
  // filters match no mode, which still counts as a successful load. The same path is loaded each
  // time, so the filter has to be applied anew to a document that is already cached.
  for (const auto& [filter, names] : {std::pair{0, "Plain/S Blank/S"}, {1, "Dsp/S"}, {2, ""}, {-1, ""}}) {
    EXPECT_EQ(LoadPath(path, filter), 0);
    EXPECT_EQ(ModeNames(file), names);
    EXPECT_EQ(file.GetSelectorFilter(), filter);
  }
}

TEST_F(ConfigurationFile, TheLocationSelectsTheChains) {
  // Location 0 reads the old chain elements and ignores chain_v2, even one with the position
  // "PreBlue". The others read chain_v2 by a position that must match in case, so "efx" is passed
  // over. The first two chains have no process with a tech_id and must not stand in the way of
  // "old".
  const std::string chains =
      "<chain><process hook='no id'/></chain><chain/>"
      "<chain><process tech_id='old'/></chain>"
      "<chain_v2 position='PreBlue'><process tech_id='never'/></chain_v2>"
      "<chain_v2 position='efx'><process tech_id='never'/></chain_v2>"
      "<chain_v2 position='SFX'><process tech_id='stream'/></chain_v2>"
      "<chain_v2 position='MFX'><process tech_id='mode'/></chain_v2>"
      "<chain_v2 position='EFX'><process tech_id='endpoint'/></chain_v2>";
  const std::wstring path = Write(Root(kProperties + Mode("M/S", "", chains)));
  for (const auto& [location, techId] : {std::pair{0, "old"}, {1, "stream"}, {2, "mode"}, {3, "endpoint"}, {4, ""}}) {
    ASSERT_EQ(LoadPath(path, 0, location), 0);
    NUVAPOChainEntry chain;
    const bool found = file.GetOperatingModes().at(0)->GetChains().FindChain(2, 2, chain, true);
    EXPECT_EQ(found ? chain.processes.at(0).techId : "", techId);
  }
  EXPECT_STREQ(GetApoLocationName(ApoLocation{-1}), L"Invalid APO location!");
}

// "Mono;Stereo" sets two bits, which makes 3, and an empty list becomes -1, all bits set. The
// process without a tech_id is left out, and absent attributes read as empty text. A control
// inside a chain belongs to the chain and does not show up among those of the mode.
TEST_F(ConfigurationFile, ReadsAChain) {
  ASSERT_EQ(Load(Root(kProperties + Mode("M/S", "",
                                         "<chain type='Capture' input='Mono;Stereo' output=''><process/>"
                                         "<process tech_id='a' instance_id='b' hook='c'/><process tech_id='d'/>" +
                                             Control("A", "1") + "</chain>"))),
            0);
  const NUVAPOOperatingMode& mode = *file.GetOperatingModes().at(0);
  NUVAPOChainEntry chain;
  ASSERT_TRUE(mode.GetChains().FindChain(1, 8, chain, false));
  EXPECT_EQ(chain.inputMask, 3);
  EXPECT_EQ(chain.outputMask, -1);
  EXPECT_THAT(chain.processes,
              testing::ElementsAre(testing::FieldsAre("a", "b", "c"), testing::FieldsAre("d", "", "")));
  EXPECT_EQ(Describe(chain.controls), "A=1");
  EXPECT_TRUE(mode.GetAllControls().empty());
}

TEST_F(ConfigurationFile, TheDefaultModeIsTheNamedOneOrElseTheFirst) {
  const std::string modes = Mode("First/S") + Mode("Second/S");
  // Left open, so that a case can add the speaker type or close the element without it.
  const std::string half = "<properties>" + Control("VANT3-Operating Mode", "Named");
  Load(Root(half + Control("VANT3-Speaker Type", "T") + "</properties>" + modes));
  EXPECT_EQ(NameOf(file.GetDefaultModeKey()), "Named/T");
  Load(Root(half + "</properties>" + modes));
  EXPECT_EQ(NameOf(file.GetDefaultModeKey()), "First/S");

  // Each load fails with its own status, 2, 3 and 6, although it holds a valid mode. The default
  // must stay at First/S from the last successful load and not move to Other/S.
  for (const std::string& failing : {std::string("<properties/>"), kProperties + kDroppedMode, std::string()}) {
    ASSERT_NE(Load(Root(failing + Mode("Other/S"))), 0);
    EXPECT_EQ(NameOf(file.GetDefaultModeKey()), "First/S") << failing;
  }

  // With no mode to fall back on, the half-named key is kept and its speaker filled in with
  // "VANT3-Disabled".
  ASSERT_EQ(Load(Root(half + "</properties>")), 0);
  EXPECT_EQ(NameOf(file.GetDefaultModeKey()), "Named/VANT3-Disabled");
  EXPECT_EQ(machine.Log().Count("SetDefaultMode returning false...no modes available.\n"), 1u);
}

TEST_F(ConfigurationFile, ALookupCopiesTheLastMatchAndIsTrueForExactlyOne) {
  int id = 0;
  const auto mode = [&](const char* name, const char* attributes = "") {
    return Mode(name, attributes, Control("Id", std::to_string(++id)));
  };
  // The ids count up in file order: 1 to 4 for the plain modes, then 5 to 7 for the auto-mic ones.
  // An id in a result thus tells which mode was copied.
  std::string xml = kProperties;
  for (const char* name : {"Twin/A", "Twin/A", "Solo/B", "Solo/C"}) xml += mode(name);
  for (const char* name : {"Mic/B", "Mic/C", "Mic2/C"}) xml += mode(name, "auto_mic='true'");
  ASSERT_EQ(Load(Root(xml)), 0);

  // GetMode finds Twin/A twice, so it copies the last, 2, and returns false. GetModeAutoMic
  // prefers another auto-mic mode with the same speaker: Solo/B gets 5, and Mic2/C gets 6 rather
  // than itself. Two candidates, as for Solo/C, give the last, 7, and false. With no candidate it
  // falls back on the mode asked for, and is then true even for the doubled Twin/A.
  const struct {
    const char *mode, *speaker;
    std::string plain, autoMic;
  } cases[] = {
      {"Twin", "A", "no Id=2", "yes Id=2"}, {"Solo", "B", "yes Id=3", "yes Id=5"}, {"Solo", "C", "yes Id=4", "no Id=7"},
      {"Mic", "B", "yes Id=5", "yes Id=5"}, {"Mic2", "C", "yes Id=7", "yes Id=6"}, {"Unknown", "B", "no ", "yes Id=5"},
      {"Unknown", "A", "no ", "no "},
  };
  for (const auto& test : cases) {
    const auto ask = [&](auto lookup) {
      NUVAPOOperatingMode out;
      const bool found = (file.*lookup)(Key(test.mode, test.speaker), out);
      return (found ? "yes " : "no ") + Describe(out.GetAllControls());
    };
    EXPECT_EQ(ask(&NUVAPOConfigurationFile::GetMode), test.plain) << test.mode << test.speaker;
    EXPECT_EQ(ask(&NUVAPOConfigurationFile::GetModeAutoMic), test.autoMic) << test.mode << test.speaker;
  }
}

TEST_F(ConfigurationFile, AFailedLoadEmptiesTheListsButAHeldModeLivesOn) {
  ASSERT_EQ(Load(Root(kProperties + Mode("M/S", "", Control("A", "1")))), 0);
  // A shared pointer of its own, which keeps the mode alive when the failed load empties the list.
  const auto held = file.GetOperatingModes().at(0);
  ASSERT_EQ(Load("broken"), 6);
  EXPECT_EQ(ModeNames(file), "");
  EXPECT_EQ(Describe(file.GetProperties()), "");
  EXPECT_EQ(file.GetProductName(), L"");
  EXPECT_EQ(Describe(held->GetAllControls()), "A=1");
}

// A failed parse is not cached, so the repaired file is read at the second attempt. From then on
// the path gives Old/S, even after the file has been overwritten and deleted. The cache compares
// paths by case, though Windows does not, so "CACHED.xml" is a new entry that reads the current
// text, New/S.
TEST_F(ConfigurationFile, AFileThatParsedIsNeverReadAgainUnderTheSamePath) {
  const std::wstring path = machine.Files().Write(L"cached.xml", "<broken");
  EXPECT_EQ(LoadPath(path), 6);
  machine.Files().Write(L"cached.xml", Root(kProperties + Mode("Old/S")));
  EXPECT_EQ(LoadPath(path), 0);

  machine.Files().Write(L"cached.xml", Root(kProperties + Mode("New/S")));
  EXPECT_EQ(LoadPath(machine.Files().Path(L"CACHED.xml")), 0);
  EXPECT_EQ(ModeNames(file), "New/S");
  ASSERT_TRUE(DeleteFileW(path.c_str()));
  EXPECT_EQ(LoadPath(path), 0);
  EXPECT_EQ(ModeNames(file), "Old/S");
}

TEST_F(ConfigurationFile, OpensAPathThatCannotBeNarrowed) {
  EXPECT_EQ(LoadPath(machine.Files().Write(L"\u97F3\u0416\\\u03A9.xml", Root(kProperties))), 0);
}

TEST_F(ConfigurationFile, ThreadsThatLoadOnePathAtOnceGetEqualResults) {
  std::string controls;
  NUVKTLValueList expected;
  for (int i = 0; i < 300; ++i) {
    // Entities are resolved once, so "&amp;amp;" ends as "&amp;" and not as "&", and the parser
    // turns the line break \r\n into \n.
    controls += Control("&lt;" + std::to_string(i), "&amp;amp;\r\n&#65;");
    expected.SetValue({"<" + std::to_string(i), "&amp;\nA"});
  }
  for (int round = 0; round < 5; ++round) {
    // A new path for each round, or else the later rounds would all be served from the cache and
    // no two threads would meet in the parsing.
    const std::wstring path = Write(Root("<properties>" + controls + "</properties>"));
    RunTogether(8, [&](int) {
      NUVAPOConfigurationFile own;
      EXPECT_EQ(own.Load(path, 0, ApoLocation::kPreBlue), ConfigStatus::kLoaded);
      // Compared as a bool, so that a mismatch does not print both texts of 300 controls.
      EXPECT_TRUE(Describe(own.GetProperties()) == Describe(expected));
    });
  }
}

// The limit lies between the two depths: 90 levels inside the root still load, and 200000 must end
// in a status instead of a crash.
TEST_F(ConfigurationFile, DeepNestingIsRefusedBeforeItExhaustsTheStack) {
  const auto nested = [](int depth) {
    std::string opening, closing;
    for (int i = 0; i < depth; ++i) opening += "<a>", closing += "</a>";
    return Root(kProperties + opening + closing);
  };
  EXPECT_EQ(Load(nested(90)), 0);
  EXPECT_EQ(Load(nested(200000)), 6);
}

TEST_F(ConfigurationFile, AHugeFileIsRefusedUnread) {
  std::string xml = Root(kProperties);
  // One byte over 64 MiB. The text in front of the zeros is a valid configuration that would load
  // with 0, so the 6 can come only from the size.
  xml.resize((64 << 20) + 1);  // The parser would stop at the first zero.
  EXPECT_EQ(Load(xml), 6);
}

// Each round damages a valid text in one of three ways, taken in turn: cut off, a few bytes
// removed, or a piece of markup inserted. Whatever comes out, the status has to be a known one and
// the modes that remain need valid keys.
TEST_F(ConfigurationFile, ADamagedFileGetsAStatusAndYieldsOnlyValidModes) {
  const std::string sound =
      Root(kProperties + Mode("M/S", "auto_mic='true'", Control("A", " ") + Control("B", "&#65;")) +
           Mode("N/S", "", "<!-- c --><chain input='Mono'><process tech_id='t'/></chain>"));
  const std::string pieces[] = {"<",    ">",         "</", "/>",   "&#x",  "'",
                                "<!--", "<![CDATA[", "<?", "\xFF", {'\0'}, "<control>"};
  // The fixed seed gives the same damage in every run, and mt19937 yields the same numbers on
  // every platform.
  std::mt19937 random(20240607);
  std::map<int, int> statuses;
  for (int round = 0; round < 300; ++round) {
    std::string xml = sound;
    const size_t at = random() % xml.size();
    if (round % 3 == 0) xml.resize(at);
    if (round % 3 == 1) xml.erase(at, 1 + random() % 4);
    if (round % 3 == 2) xml.insert(at, pieces[random() % std::size(pieces)]);

    const int status = Load(xml);
    ++statuses[status];
    EXPECT_THAT(status, testing::AnyOf(0, 2, 3, 6)) << xml;
    // A cut loses at least the last character, so the root is never closed and the parse must
    // fail.
    EXPECT_TRUE(round % 3 != 0 || status == 6) << xml;
    for (const auto& mode : file.GetOperatingModes()) EXPECT_TRUE(mode->GetKey().IsValid()) << xml;
  }
  // Status 3 needs a document that parses but has lost a mode's key. Asking the map for a status
  // that never came gives 0, which fails the check as it should.
  EXPECT_TRUE(statuses[0] > 0 && statuses[3] > 0) << "The damage never got past the parser.";
}

}  // namespace
