/*
 * Runs registry scripts through a Registrar against HKEY_CLASSES_ROOT as held by a
 * ScratchRegistry, then compares the keys and values left there. Covered are escapes and
 * replacements in quoted text, the marks that decide what registering and unregistering remove,
 * and scripts that must fail before they change anything.
 */
#include <gmock/gmock.h>

#include "platform/Registrar.h"
#include "sim/ScratchRegistry.h"

namespace {

class RegistrarTest : public testing::Test {
 protected:
  std::wstring TextAt(const wchar_t* path, const wchar_t* name) const {
    return classes.Key(path).Query(name).value().Text();
  }

  sim::ScratchRegistry classes{HKEY_CLASSES_ROOT};
  Registrar registrar{RegistryScope::kMachine};
};

TEST_F(RegistrarTest, UndoesEscapesInTheScriptButNotInReplacements) {
  // Looks like escapes and a replacement, so it shows that inserted text is not scanned again.
  // %PATH% in the script finds it despite the different case.
  registrar.AddReplacement(L"Path", L"'' %% %Path%");
  ASSERT_EQ(
      registrar.Run("HKCR { 'A key' = s 'it''s 5%% of %PATH%' { val 'NoRemove' = s '' } }", ScriptAction::kRegister),
      S_OK);
  EXPECT_EQ(TextAt(L"A key", L""), L"it's 5% of '' %% %Path%");
  EXPECT_EQ(TextAt(L"A key", L"NoRemove"), L"");
}

TEST_F(RegistrarTest, TheMarksOfAKeyDecideWhatSurvives) {
  constexpr char kScript[] = "HKCR { NoRemove Shared { Plain ForceRemove Forced } }";
  classes.Key(L"Shared\\Plain\\Old");
  classes.Key(L"Shared\\Forced\\Old");
  ASSERT_EQ(registrar.Run(kScript, ScriptAction::kRegister), S_OK);
  EXPECT_TRUE(classes.HasKey(L"Shared\\Plain\\Old"));
  EXPECT_TRUE(classes.HasKey(L"Shared\\Forced"));
  EXPECT_FALSE(classes.HasKey(L"Shared\\Forced\\Old"));

  EXPECT_EQ(registrar.Run(kScript, ScriptAction::kUnregister), S_OK);
  EXPECT_TRUE(classes.HasKey(L"Shared"));
  EXPECT_FALSE(classes.HasKey(L"Shared\\Plain"));
  // The keys to remove are already gone, which is no error.
  EXPECT_EQ(registrar.Run(kScript, ScriptAction::kUnregister), S_OK);
}

TEST_F(RegistrarTest, AMalformedScriptChangesNothing) {
  registrar.AddReplacement(L"Empty", L"");
  for (const char* script : {"", "HKLM { A }", "HKCR { A", "HKCR { A } B", "HKCR { A = d '1' }", "HKCR { A = s 'x }",
                             "HKCR { A = s '", "HKCR { A = s '5%' }", "HKCR { A = s '%Unknown%' }",
                             "HKCR { A ForceRemove %Empty% }", "HKCR { A val B = s 'x' }"}) {
    EXPECT_EQ(registrar.Run(script, ScriptAction::kRegister), HRESULT_FROM_WIN32(ERROR_INVALID_DATA)) << script;
  }
  // Several of the scripts begin soundly with A, so a script must be checked to its end before the
  // first key is written.
  EXPECT_FALSE(classes.HasKey(L"A"));
  EXPECT_TRUE(FAILED(registrar.RunResource(nullptr, 101, ScriptAction::kRegister)));
}

}  // namespace
