/*
 * Checks the catalogue of controls that is read from a technology library, and how the path of
 * that library is found. The tests of the content fill the simulated library through the machine,
 * build a catalogue from its folder and compare the text that Find makes of a record. A folder
 * once named is remembered for the whole process, so tests share it, and one that depends on the
 * remembered folder has to name it first.
 */
#include "config/NUVAPOProcessInfo.h"
#include "config/NUVAPOProcessLibrary.h"
#include "tests/config/Support.h"

namespace {

std::wstring LibraryPath(std::wstring_view folder = {}) {
  std::wstring path;
  NUVAPOProcessLibrary(folder).ResolveLibraryPath(path);
  return path;
}

// Taken before any test has named a folder, which lasts for the process.
const std::wstring kPathAtStart = LibraryPath();

class Catalogue : public testing::Test {
 protected:
  // Passing the folder also makes it the remembered one, which later lookups without a folder then
  // use.
  static NUVAPOProcessInfo Build() { return NUVAPOProcessInfo(sim::TechLibrary::Folder().c_str()); }

  // The record as "name minimum..maximum scale xfactor [option]...", or "none".
  static std::string Find(const NUVAPOProcessInfo& catalogue, const std::string& name) {
    NUVKTLControlInfo info;
    info.name = "none";
    if (!catalogue.FindControl({name, 0L}, info)) return info.name;
    std::ostringstream text;
    text << info.name << " " << info.minValue << ".." << info.maxValue << " " << info.scale << " x" << info.factor;
    for (const std::string& option : info.optionNames) text << " [" << option << "]";
    return text.str();
  }

  sim::Machine machine;
};

TEST_F(Catalogue, ReadsBothDescriptorLayoutsAndDestroysEveryProcess) {
  sim::TechLibrary& library = machine.Technology();
  const auto& plain = library.Add({.name = "Plain",
                                   .controls = {{"Level", -5, 7, 2}, {"Gain", 1, 2, 3}, {"On", 0, 1, 1, {"No", "Yes"}}},
                                   .controlsEx = {{"Unasked"}}});
  library.Add({.name = "Broken", .controls = {{"Unreachable"}}, .creatable = false});
  library.Add({.name = "Extended", .controlsEx = {{"Width", 3, 4, 2, {}, 10}, {"Depth", 5, 6, 0, {"A"}, 0.5}}});

  // The plain layout carries no factor, so it follows from the scale: 2 gives 100 for "Level", 3
  // gives 1 for "Gain". The extended layout brings its own, so "Width" has 10 with the same scale
  // 2. "Broken" cannot be created, which leaves two created processes of three.
  const NUVAPOProcessInfo catalogue = Build();
  EXPECT_EQ(Find(catalogue, "Level"), "Level -5..7 2 x100");
  EXPECT_EQ(Find(catalogue, "Gain"), "Gain 1..2 3 x1");
  EXPECT_EQ(Find(catalogue, "On"), "On 0..1 1 x1 [No] [Yes]");
  EXPECT_EQ(Find(catalogue, "Width"), "Width 3..4 2 x10");
  EXPECT_EQ(Find(catalogue, "Depth"), "Depth 5..6 0 x0.5 [A]");
  EXPECT_EQ(Find(catalogue, "Unreachable"), "none");
  EXPECT_EQ(plain.extended.calls, 0);
  EXPECT_EQ(library.CreatedProcesses(), 2);
  EXPECT_EQ(library.LiveProcesses(), 0);
}

TEST_F(Catalogue, FindsAControlWithoutItsPrefixAndInAnyCase) {
  const std::vector<std::string> names = {"b", "Z", "_x", "a:b", "A", "\xE9", "Ab", "c"};
  machine.Technology().AddNumbers(names);
  const NUVAPOProcessInfo catalogue = Build();
  // Just the part up to the first colon is a prefix: "MFX:a:b" has to find "a:b", where a cut at
  // the last colon would find "b". The order of these names depends on case folding and on the
  // sign of char, so a sorted list serves only if it is sorted and searched alike.
  for (const std::string& name : names) EXPECT_THAT(Find(catalogue, "MFX:" + name), testing::StartsWith(name + " "));
  EXPECT_THAT(Find(catalogue, "aB"), testing::StartsWith("Ab "));
  for (const char* name : {"", "Aa", "zz", "\xFF"}) EXPECT_EQ(Find(catalogue, name), "none");
}

// A plain count of 0 leads on to the extended controls, so "Two" is found and "Stale" is not. A
// plain count of 3 without an array, or of -1, yields nothing from either layout. A control
// without a name is skipped, but a missing option name stays as an empty one, which keeps "B" at
// index 1.
TEST_F(Catalogue, BelievesNoCountWithoutItsArray) {
  sim::TechLibrary& library = machine.Technology();
  library.Add({.name = "Both", .controls = {{"Stale"}}, .controlsEx = {{"One"}, {"Two", 1, 2, 0, {}, 4}}, .count = 0});
  library.Add({.name = "Null", .controlsEx = {{"Uncounted"}}, .count = 3});
  library.Add({.name = "NullEx", .countEx = 3});
  library.Add({.name = "Negative", .controls = {{"Minus"}}, .controlsEx = {{"Unasked"}}, .count = -1});
  library.Add({.name = std::nullopt});
  library.Add(
      {.name = "Holes",
       .controls = {{std::nullopt}, {"Gap", 0, 1, 1, {std::nullopt, "B"}}, {.name = "Bare", .optionCount = 9}}});

  const NUVAPOProcessInfo catalogue = Build();
  EXPECT_EQ(Find(catalogue, "Two"), "Two 1..2 0 x4");
  EXPECT_EQ(Find(catalogue, "Gap"), "Gap 0..1 1 x1 [] [B]");
  EXPECT_EQ(Find(catalogue, "Bare"), "Bare 0..0 0 x1");
  for (const char* name : {"Stale", "Uncounted", "Minus", "Unasked", ""}) EXPECT_EQ(Find(catalogue, name), "none");
}

TEST_F(Catalogue, IsEmptyWithoutAUsableLibrary) {
  machine.Technology().AddNumbers({"Gain"});
  machine.Files().Write(L"junk\\qmtech32.dll", "no program");
  // In turn: no library there, a file that is no program, a DLL without the exports, and a path
  // longer than Windows accepts.
  for (const std::wstring& folder : {machine.Files().Path(), machine.Files().Path(L"junk\\"),
                                     sim::TechLibrary::FolderWithoutExports(), std::wstring(40000, L'x') + L'\\'}) {
    EXPECT_EQ(Find(NUVAPOProcessInfo(folder.c_str()), "Gain"), "none");
  }
  EXPECT_FALSE(NUVAPOProcessLibrary(sim::TechLibrary::FolderWithoutExports()).CreateProcess("Any"));
}

TEST_F(Catalogue, LeavesTheLibraryUnloaded) {
  {
    NUVAPOProcessLibrary library(sim::TechLibrary::Folder());
    // The second Load succeeds too, and must not leave a further reference to the module, or the
    // check after the scope would still find it.
    ASSERT_TRUE(library.Load() && library.Load());
    ASSERT_NE(GetModuleHandleW(L"qmtech32.dll"), nullptr);
  }
  Build();
  EXPECT_EQ(GetModuleHandleW(L"qmtech32.dll"), nullptr);
}

// The steps build on each other. Text after the last backslash is cut off as a file name, so
// "C:\a\b" means C:\a. An empty folder then gives the one named last, which holds no library until
// Build names the simulated one.
TEST_F(Catalogue, SeeksTheLibraryBesideTheProgramUntilAFolderIsNamed) {
  EXPECT_EQ(kPathAtStart, sim::ProgramFolder() + L"qmtech32.dll");
  EXPECT_NE(LibraryPath(L"bare"), L"qmtech32.dll") << "Windows would search its whole path for that.";
  EXPECT_EQ(LibraryPath(L"C:\\a\\b"), L"C:\\a\\qmtech32.dll");
  EXPECT_EQ(LibraryPath(L"C:\\a\\b\\"), L"C:\\a\\b\\qmtech32.dll");
  EXPECT_EQ(LibraryPath(), L"C:\\a\\b\\qmtech32.dll");

  machine.Technology().AddNumbers({"Gain"});
  EXPECT_EQ(Find(NUVAPOProcessInfo(nullptr), "Gain"), "none");
  Build();
  EXPECT_NE(Find(NUVAPOProcessInfo(L""), "Gain"), "none");
}

TEST_F(Catalogue, ThreadsThatNameDifferentFoldersEachGetTheirOwn) {
  RunTogether(4, [](int number) {
    // The lengths differ widely, 1 letter for number 0 and 41 for number 1, so a path mixed from
    // two threads would not compare equal.
    const std::wstring folder = L"C:\\" + std::wstring(1 + 40 * number, L'x') + L'\\';
    for (int i = 0; i < 200; ++i) ASSERT_EQ(LibraryPath(folder), folder + L"qmtech32.dll");
  });
}

}  // namespace
