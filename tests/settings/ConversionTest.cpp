/*
 * Checks the conversions between typed values, narrow and wide text and BSTRs, and two lookups of
 * system facts. The lookups run against fakes that ImportRedirect puts in place of the Windows
 * functions for the length of a test. The fakes answer from the globals g_knownFolder and
 * g_architecture, which a test sets before it asks.
 */
#include <clocale>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/CComBSTR.h"
#include "settings/SystemLookup.h"
#include "settings/TextConversion.h"
#include "settings/TypedValue.h"
#include "sim/ImportRedirect.h"

namespace {

using namespace std::string_literals;

TEST(Conversion, EveryKnownTypeHasTheSameTextInBothWidths) {
  // Nine significant digits for a float and seventeen for a double are enough to read the same
  // number back, hence 0.100000001 for 0.1f.
  const std::pair<boost::any, std::wstring> cases[] = {
      {-5, L"-5"},
      {7L, L"7"},
      {short{-3}, L"-3"},
      {0.1f, L"0.100000001"},
      {0.1, L"0.10000000000000001"},
      {-1.2345678901234567e-300, L"-1.2345678901234568e-300"},
      {1e10f, L"1e+10"},
      {-NAN, L"-nan"},
      {true, L"1"},
      {ByteVector{0x0A, -1}, L"0AFF"},
      {UnsignedByteVector{0x80}, L"80"},
      {ByteVector{}, L""},
      {"\xE9"s, L"\x00E9"},
      {L"\x00E9"s, L"\x00E9"},
  };
  for (const auto& [value, expected] : cases) {
    std::string narrow = "stale";
    std::wstring wide = L"stale";
    EXPECT_TRUE(AnyToString(value, narrow) && AnyToWString(value, wide));
    EXPECT_EQ(narrow, std::string(expected.begin(), expected.end()));
    EXPECT_EQ(wide, expected);
  }

  std::wstring text = L"stale";
  // unsigned int is not a known type; the failure also clears the old text.
  EXPECT_FALSE(AnyToWString(5u, text));
  EXPECT_FALSE(AnyToWString({}, text));
  EXPECT_EQ(text, L"");
}

TEST(Conversion, OneCharacterAbove255NarrowsTheWholeTextToNothing) {
  std::string text = "stale";
  EXPECT_FALSE(WideToNarrowString(L"a\x0100", text));
  EXPECT_EQ(text, "");
  // Through AnyToString the same text counts as a success, with an empty result.
  EXPECT_TRUE(AnyToString(L"a\x0100"s, text));
  EXPECT_EQ(text, "");
}

TEST(Conversion, IgnoresTheLocaleOfTheHost) {
  // German writes a decimal comma, which would spoil the conversions below if they followed the
  // locale. The setting holds for the whole process, so it is set back at the end.
  ASSERT_NE(std::setlocale(LC_ALL, "German"), nullptr);
  std::string text;
  AnyToString(0.5f, text);
  EXPECT_EQ(text, "0.5");
  EXPECT_EQ(ParseFloat("0.5"), 0.5f);
  EXPECT_EQ(StringToWString("\x80"), L"\x0080");  // The euro sign in that locale.
  std::setlocale(LC_ALL, "C");
}

TEST(Conversion, AnEmptyTextIsABstrThatEqualsNull) {
  CComBSTR text;
  EXPECT_EQ(StringToBSTR("", text.Put()), S_OK);
  EXPECT_NE(text.Get(), nullptr);
  EXPECT_TRUE(WStringEqualsBSTR(text.Text(), nullptr));
  EXPECT_EQ(StringToBSTR("x", nullptr), E_POINTER);
  EXPECT_EQ(WStringToBSTR(L"x", nullptr), E_POINTER);
}

const wchar_t* g_knownFolder = nullptr;

// Allocates with CoTaskMemAlloc, as the real function does, since its caller frees the path. The
// 64 bytes hold at most 31 characters and the terminator.
HRESULT WINAPI FakeKnownFolder(REFKNOWNFOLDERID, DWORD, HANDLE, wchar_t** path) {
  *path = nullptr;
  if (!g_knownFolder) return E_FAIL;
  *path = wcscpy(static_cast<wchar_t*>(CoTaskMemAlloc(64)), g_knownFolder);
  return S_OK;
}

TEST(SystemLookup, AKnownFolderEndsInOneBackslashOrIsEmpty) {
  const sim::ImportRedirect redirect(sim::ThisProgram(), "SHGetKnownFolderPath", FakeKnownFolder);
  for (const auto& [reported, expected] : {std::pair{L"C:\\Data", L"C:\\Data\\"}, {L"C:\\", L"C:\\"}, {nullptr, L""}}) {
    g_knownFolder = reported;
    EXPECT_EQ(GetKnownFolderPath(GUID{}), expected);
  }
}

WORD g_architecture = PROCESSOR_ARCHITECTURE_INTEL;

void WINAPI FakeNativeSystemInfo(SYSTEM_INFO* info) {
  *info = {};
  info->wProcessorArchitecture = g_architecture;
}

// The first answer stands for the life of the process, so no other test of this program may ask.
TEST(SystemLookup, AnyArchitectureButX86IsSixtyFourBitAndTheFirstAnswerStays) {
  const sim::ImportRedirect redirect(sim::ThisProgram(), "GetNativeSystemInfo", FakeNativeSystemInfo);
  g_architecture = PROCESSOR_ARCHITECTURE_ARM64;
  EXPECT_TRUE(Is64BitWindows());
  // A second query would now say x86, so true proves that the first answer was kept.
  g_architecture = PROCESSOR_ARCHITECTURE_INTEL;
  EXPECT_TRUE(Is64BitWindows());
}

}  // namespace
