/*
 * Checks what the DLL's registration entry points write to the registry and take away again. Most
 * tests call them in this process against scratch registry roots and compare the result with the
 * kClasses table. Where the choice between machine and user or a failure matters, the type library
 * functions are replaced by recorders with a static record, so only one set of them may be alive
 * at a time. The last test runs regsvr32 on the real registry and creates an object through COM.
 */
#include "tests/module/Classes.h"
#include "tests/module/ModuleTest.h"
#include "tests/module/Process.h"

namespace {

using client::GuidText;
using testing::ElementsAre;

constexpr wchar_t kLibraryId[] = L"{B6866F41-EA84-4BF3-B1FB-14AC039523C6}";
constexpr wchar_t kUserClasses[] = L"Software\\Classes\\";

std::wstring ClassKey(REFCLSID clsid) { return L"CLSID\\" + GuidText(clsid); }

// Nothing for a key or a value that is missing.
std::optional<std::wstring> TextAt(HKEY root, const std::wstring& path, const wchar_t* name = L"") {
  CRegKey key;
  if (key.Open(root, path, KEY_QUERY_VALUE) != ERROR_SUCCESS) return std::nullopt;
  const std::optional<RegistryValue> value = key.Query(name);
  // A value of another type counts as missing too, so a path stored as REG_EXPAND_SZ would fail
  // the comparisons.
  return value && value->type == REG_SZ ? std::optional(value->Text()) : std::nullopt;
}

DWORD SubkeyCount(const CRegKey& key) {
  DWORD count = 0;
  RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr);
  return count;
}

// Stands in for the four functions that register type libraries, because Wine's per-user ones work machine-wide.
class TypeLibraryCalls {
 public:
  explicit TypeLibraryCalls(HMODULE module, HRESULT result = S_OK)
      : m_redirects{{module, "RegisterTypeLib", Register<'M'>},
                    {module, "RegisterTypeLibForUser", Register<'U'>},
                    {module, "UnRegisterTypeLib", Unregister<'M'>},
                    {module, "UnRegisterTypeLibForUser", Unregister<'U'>}} {
    // The record is static because the replacements are plain functions without an object, so each
    // new set has to empty it.
    s_calls.clear();
    s_result = result;
  }

  // "+M" is a registration for the machine, "-U" a removal for the user.
  static const std::vector<std::string>& Made() { return s_calls; }

 private:
  template <char kScope>
  static HRESULT WINAPI Register(ITypeLib*, const wchar_t*, const wchar_t*) {
    // The DLL has to put the thread into the system's locale before this call.
    EXPECT_EQ(GetThreadLocale(), GetSystemDefaultLCID());
    s_calls.push_back({'+', kScope});
    return s_result;
  }

  template <char kScope>
  static HRESULT WINAPI Unregister(REFGUID, WORD, WORD, LCID, SYSKIND) {
    // Succeeds even when registrations are set to fail, so that a removal after a failure runs to
    // its end.
    s_calls.push_back({'-', kScope});
    return S_OK;
  }

  static inline std::vector<std::string> s_calls;
  static inline HRESULT s_result = S_OK;
  sim::ImportRedirect m_redirects[4];
};

class RegistrationTest : public ModuleTest {
 protected:
  static void ExpectClassKeys(HKEY root, const std::wstring& prefix, const std::wstring& modulePath) {
    for (const RegisteredClass& row : kClasses) {
      SCOPED_TRACE(testing::PrintToString(row.name));
      const std::wstring key = prefix + ClassKey(row.clsid);
      EXPECT_EQ(TextAt(root, key), row.name);
      EXPECT_EQ(TextAt(root, key + L"\\InprocServer32"), modulePath);
      EXPECT_EQ(TextAt(root, key + L"\\InprocServer32", L"ThreadingModel"), row.threadingModel);
      EXPECT_EQ(TextAt(root, key + L"\\TypeLib"), kLibraryId);
      EXPECT_EQ(TextAt(root, key + L"\\Version"), L"1.0");
      // Compares two truths: the key must exist for this one class and must be missing for the
      // others.
      EXPECT_EQ(CRegKey().Open(root, key + L"\\Programmable", KEY_READ) == ERROR_SUCCESS,
                row.clsid == __uuidof(NUVCOMEndpointInfo));
    }
  }

  sim::ScratchRegistry classes{HKEY_CLASSES_ROOT};
  sim::ScratchRegistry user{HKEY_CURRENT_USER};
};

TEST_F(RegistrationTest, ReplacesTheClassKeysWholeAndRemovesOnlyThem) {
  const std::wstring stale = ClassKey(__uuidof(NUVAPOSystem)) + L"\\TreatAs";
  const std::wstring library = std::wstring(L"TypeLib\\") + kLibraryId + L"\\1.4\\409\\win32";
  classes.Key(stale);
  classes.Key(L"CLSID\\Someone else's");

  ASSERT_EQ(dll.RegisterServer(), S_OK);
  ExpectClassKeys(HKEY_CLASSES_ROOT, L"", client::DllPath());
  // Twelve classes and the foreign key. The stale subkey is gone because a class's key is replaced
  // whole, not written over.
  EXPECT_EQ(SubkeyCount(classes.Key(L"CLSID")), 13u);
  EXPECT_FALSE(classes.HasKey(stale));
  EXPECT_FALSE(classes.HasKey(L"AppID"));
  EXPECT_EQ(TextAt(HKEY_CLASSES_ROOT, library), client::DllPath());

  EXPECT_EQ(dll.UnregisterServer(), S_OK);
  EXPECT_EQ(SubkeyCount(classes.Key(L"CLSID")), 1u);
  EXPECT_FALSE(classes.HasKey(library));
}

TEST_F(RegistrationTest, TheModulePathIsDataWhateverItHolds) {
  // The apostrophe, the percent signs, the brace and the Cyrillic letter would each spoil the
  // result if the path were parsed as script, expanded or narrowed to a Latin code page.
  const std::wstring path = machine.Files().Write(L"it's 100% %APPID% ' } Evil = s '\u0416\\copy.dll", "");
  ASSERT_TRUE(CopyFileW(client::DllPath().c_str(), path.c_str(), FALSE));
  ASSERT_EQ(client::Dll(path).RegisterServer(), S_OK);
  ExpectClassKeys(HKEY_CLASSES_ROOT, L"", path);
}

TEST_F(RegistrationTest, AModulePathThatFillsItsBufferIsNeverUsed) {
  const sim::ImportRedirect longPath(
      dll.Handle(), "GetModuleFileNameW", +[](HMODULE, wchar_t* path, DWORD size) WINAPI {
        // GetModuleFileNameW returns the buffer's size when the path does not fit, so a full
        // buffer has to be taken for a cut path.
        std::fill_n(path, size, L'\\');
        return size;
      });
  constexpr auto kInsufficientBuffer = static_cast<HRESULT>(0x8007007A);
  EXPECT_EQ(dll.RegisterServer(), kInsufficientBuffer);
  // The path is checked before the first class key is made, so nothing is left behind.
  EXPECT_FALSE(classes.HasKey(L"CLSID"));
  const auto system = dll.Create<NUVAPOSystem, INUVAPOSystem>();
  EXPECT_EQ(system->InitializeSystem(nullptr), kInsufficientBuffer);
}

TEST_F(RegistrationTest, OnlyTheWordUserSwitchesToTheUsersKeysAndThenForGood) {
  const TypeLibraryCalls calls(dll.Handle());
  // Neither a longer word nor a shorter one matches, so these three calls go to the machine's
  // keys.
  for (const wchar_t* commandLine : {static_cast<const wchar_t*>(nullptr), L"username", L"use"}) {
    EXPECT_EQ(dll.Install(TRUE, commandLine), S_OK);
  }
  EXPECT_EQ(dll.Install(FALSE, L""), S_OK);
  EXPECT_FALSE(user.HasKey(kUserClasses));

  EXPECT_EQ(dll.Install(TRUE, L"USER"), S_OK);
  ExpectClassKeys(HKEY_CURRENT_USER, kUserClasses, client::DllPath());
  EXPECT_EQ(SubkeyCount(classes.Key(L"CLSID")), 0u);
  // This call gets no command line, yet it removes the user's keys: the DLL has kept the switch
  // from the Install before it.
  EXPECT_EQ(dll.UnregisterServer(), S_OK);
  EXPECT_EQ(SubkeyCount(user.Key(L"Software\\Classes\\CLSID")), 0u);
  EXPECT_THAT(calls.Made(), ElementsAre("+M", "+M", "+M", "-M", "+U", "-U"));
}

TEST_F(RegistrationTest, AFailureEndsItAndOnlyInstallTakesBackWhatWasWritten) {
  const TypeLibraryCalls calls(dll.Handle(), TYPE_E_REGISTRYACCESS);
  const LCID original = GetThreadLocale();
  constexpr LCID kIcelandic = 0x040F;
  ASSERT_TRUE(SetThreadLocale(kIcelandic));
  {
    const auto failing = machine.FailRegistryWrites();
    EXPECT_EQ(dll.RegisterServer(), E_ACCESSDENIED);
    // Registration stopped at the first class and left its key. It did not reach the type library,
    // so the record has no entry for this call.
    EXPECT_EQ(SubkeyCount(classes.Key(L"CLSID")), 1u);
  }
  EXPECT_EQ(dll.RegisterServer(), TYPE_E_REGISTRYACCESS);
  // The classes come before the type library, so all twelve are there when that fails. Install
  // fails in the same place but then removes them.
  EXPECT_EQ(SubkeyCount(classes.Key(L"CLSID")), 12u);
  EXPECT_EQ(dll.Install(TRUE, nullptr), TYPE_E_REGISTRYACCESS);
  EXPECT_EQ(SubkeyCount(classes.Key(L"CLSID")), 0u);
  EXPECT_THAT(calls.Made(), ElementsAre("+M", "+M", "-M"));
  EXPECT_EQ(GetThreadLocale(), kIcelandic);
  SetThreadLocale(original);
}

// The one test that writes the real registry, which on Windows takes an administrator. No other test reads these keys.
TEST(Regsvr32, MakesTheSystemClassAvailableToComAndTakesItAwayAgain) {
  const UniqueHandle turn(CreateMutexW(nullptr, FALSE, L"qmcnt32-regsvr32-test"));  // Against another build's run.
  // An abandoned mutex passes as well, since that wait also gives ownership.
  ASSERT_NE(WaitForSingleObject(turn.get(), 120'000), static_cast<DWORD>(WAIT_TIMEOUT));
  // Declared after the handle, so that the mutex is released before the handle closes.
  const std::unique_ptr<void, decltype(&ReleaseMutex)> endTurn(turn.get(), ReleaseMutex);

  const std::wstring serverKey = ClassKey(__uuidof(NUVAPOSystem)) + L"\\InprocServer32";
  // A missing key passes, and so does one left by this same DLL.
  ASSERT_EQ(TextAt(HKEY_CLASSES_ROOT, serverKey).value_or(client::DllPath()), client::DllPath())
      << "This would replace the registration of another copy.";

  const auto create = [] {
    // Declared before the pointer, so that the object is released before COM is shut down.
    const ComApartment apartment(COINIT_APARTMENTTHREADED);
    CComPtr<INUVAPOSystem> system;
    const HRESULT result =
        CoCreateInstance(__uuidof(NUVAPOSystem), nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(system.Put()));
    return FAILED(result) ? result : system->InitializeSystem(nullptr);
  };
  const std::wstring quotedPath = L'"' + client::DllPath() + L'"';
  EXPECT_EQ(RunProgram(L"regsvr32 /s " + quotedPath), 0u);
  EXPECT_EQ(create(), S_OK);
  EXPECT_EQ(RunProgram(L"regsvr32 /s /u " + quotedPath), 0u);
  EXPECT_EQ(create(), REGDB_E_CLASSNOTREG);
  EXPECT_NE(CRegKey().Open(HKEY_CLASSES_ROOT, std::wstring(L"TypeLib\\") + kLibraryId, KEY_READ), ERROR_SUCCESS);
}

}  // namespace
