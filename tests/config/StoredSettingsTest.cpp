#include "config/NUVAPOGlobalSettings.h"
#include "config/SettingsLock.h"
#include "sim/SettingsBlob.h"
#include "sim/UnwritableKey.h"
#include "tests/config/Support.h"

namespace {

using sim::Settings;

constexpr wchar_t kValue[] = L"ApoOpMode:Music/Internal";
constexpr wchar_t kGlobalValue[] = L"NuvApoGlobal";

NUVAPOOperatingMode Music(NUVKTLValueList publicControls) {
  return {std::move(publicControls),
          {{"VANT3-Operating Mode", "Music"}, {"VANT3-Speaker Type", "Internal"}, {"Private", "9"}}};
}

// The answer and the values, as "yes A=1 B=2".
std::string Read(NUVAPOPublicSettings& settings) {
  NUVKTLValueList list = {{"Stale", "0"}};
  const bool found = settings.ReadControls(list, true);
  return (found ? "yes " : "no ") + Describe(list);
}

struct SettingsCallback : INUVAPOSettingsCallback, Inbox {
  void OnControlChanged(NUVAPOPublicSettings&, const NUVKTLValue& value) override {
    if (reaction) reaction(value);
    Post(value.name + "=" + value.GetString());
  }

  std::function<void(const NUVKTLValue&)> reaction;
};

class StoredSettings : public SettingsKeyTest {
 protected:
  void SetUp() override { ASSERT_TRUE(settings.Init(record, mode)); }
  Settings Stored() const { return sim::ReadSettings(key, kValue); }
  void Store(const Settings& values) const { sim::WriteSettings(key, kValue, values); }

  const NUVAPOOperatingMode mode = Music({{"A", "1"}, {"B", "2"}});
  SettingsCallback callback;
  NUVAPOPublicSettings settings;
};

TEST_F(StoredSettings, StoredValuesLieOverThePublicControls) {
  EXPECT_TRUE(machine.Log().Contains("| NUVAPOPublicSettings::Init | OK: Software\\Endpoint found in registry\n"));
  EXPECT_EQ(Read(settings), "no A=1 B=2");
  Store({{L"a", "5"}, {L"C", "6"}, {L"Private", "7"}});
  EXPECT_EQ(Read(settings), "yes A=5 B=2");

  NUVKTLValueList chosen = {{"A", "0"}, {"Other", "0"}};
  EXPECT_TRUE(settings.ReadControls(chosen, false));
  EXPECT_EQ(Describe(chosen), "A=5 Other=0");
}

// A read skips a blob that holds just what the object has; one that differs by a single byte is no such blob.
TEST_F(StoredSettings, AReadSeesAValueThatOthersChangedByOneByte) {
  ASSERT_TRUE(settings.WriteControl({"B", 3L}));
  EXPECT_EQ(Read(settings), "yes A=1 B=3");
  Store({{L"A", "1"}, {L"B", "4"}});
  EXPECT_EQ(Read(settings), "yes A=1 B=4");
}

TEST_F(StoredSettings, AnUnusableValueLeavesTheConfigurationInForceAndIsReplacedByAWrite) {
  const std::vector<uint8_t> sound = sim::EncodeSettings({{L"A", "5"}});
  const std::tuple<DWORD, std::vector<uint8_t>, std::string> cases[] = {
      {REG_BINARY, {}, "no A=1 B=2"},
      {REG_DWORD, {5, 0, 0, 0}, "no A=1 B=2"},
      {REG_NONE, sound, "no A=1 B=2"},
      {REG_BINARY, {sound.begin(), sound.end() - 1}, "yes A=1 B=2"},
  };
  for (const auto& [type, bytes, answer] : cases) {
    StoreBytes(kValue, type, bytes);
    ASSERT_TRUE(settings.Init(record, mode));
    EXPECT_EQ(Read(settings), answer) << type;
    EXPECT_TRUE(settings.WriteControl({"B", 3L}));
    EXPECT_EQ(Stored(), (Settings{{L"A", "1"}, {L"B", "3"}}));
  }
}

TEST_F(StoredSettings, OneControlIsWrittenOnlyWhenItIsPublic) {
  EXPECT_FALSE(settings.WriteControl({"Private", 1L}));
  EXPECT_TRUE(machine.Log().Contains("| WriteControl: Unable to get property Private\n"));
  EXPECT_EQ(Stored(), Settings{});

  EXPECT_TRUE(settings.WriteControl({"a", -40L}));
  EXPECT_EQ(Stored(), (Settings{{L"A", "-40"}, {L"B", "2"}}));
  EXPECT_TRUE(settings.DeleteValue());
  EXPECT_FALSE(settings.DeleteValue());
  EXPECT_EQ(Read(settings), "no A=-40 B=2");
}

TEST_F(StoredSettings, AListIsWrittenWholeAndItsOtherNamesLastUntilTheNextInit) {
  EXPECT_TRUE(settings.WriteControls({{"A", "5"}, {"New", 6L}}));
  EXPECT_EQ(Stored(), (Settings{{L"A", "5"}, {L"B", "2"}, {L"New", "6"}}));
  EXPECT_EQ(Read(settings), "yes A=5 B=2 New=6");
  ASSERT_TRUE(settings.Init(record, mode));
  EXPECT_EQ(Read(settings), "yes A=5 B=2");
}

TEST_F(StoredSettings, TheDefaultsAreHandedOutButNeverStored) {
  NUVKTLValueList list = {{"Stale", "0"}};
  EXPECT_FALSE(settings.ReadControlsWithDefaults(list, false));
  EXPECT_EQ(Describe(list), "A=1 B=2 Private=9");

  ASSERT_TRUE(settings.WriteControl({"A", 5L}) && settings.DeleteValue());
  EXPECT_TRUE(settings.WriteDefaults());
  EXPECT_EQ(Stored(), (Settings{{L"A", "5"}, {L"B", "2"}}));
  EXPECT_TRUE(settings.ReadControlsWithDefaults(list, true));
  EXPECT_EQ(Describe(list), "A=1 B=2 Private=9");
}

TEST_F(StoredSettings, WithoutItsKeyNothingIsReadOrStored) {
  Store({{L"A", "5"}});
  {
    const sim::UnwritableKey unwritable(machine.Registry().Key(kPath));
    for (const wchar_t* path : {kPath, L"Software\\Missing", L""}) {
      EXPECT_FALSE(settings.Init(RecordAt(path), mode));
      EXPECT_FALSE(NUVAPOGlobalSettings().Init(RecordAt(path)));
      EXPECT_FALSE(settings.WriteControl({"A", 6L}));
      EXPECT_FALSE(settings.WriteControls({{"A", 6L}}));
      EXPECT_FALSE(settings.WriteDefaults());
      EXPECT_FALSE(settings.DeleteValue());
      EXPECT_EQ(Read(settings), "no ");
      NUVKTLValueList list;
      EXPECT_FALSE(settings.ReadControlsWithDefaults(list, true));
      EXPECT_EQ(Describe(list), "A=1 B=2 Private=9");
    }
  }
  EXPECT_EQ(Stored(), (Settings{{L"A", "5"}}));
  EXPECT_TRUE(machine.Log().Contains("| Error: Software\\Missing NOT found in registry\n"));
  EXPECT_EQ(machine.Log().Count("| WriteControl: Registry key is not opened.\n"), 3u);
}

TEST_F(StoredSettings, AWriteKeepsWhatOthersStoredSinceTheLastRead) {
  Store({{L"A", "5"}, {L"B", "6"}, {L"Gone", "7"}});
  EXPECT_TRUE(settings.WriteControl({"A", 1L}));
  EXPECT_EQ(Stored(), (Settings{{L"A", "1"}, {L"B", "6"}}));

  Store({{L"A", "8"}, {L"B", "6"}});
  EXPECT_TRUE(settings.WriteControls({{"B", 9L}}));
  EXPECT_EQ(Stored(), (Settings{{L"A", "8"}, {L"B", "9"}}));
}

TEST_F(StoredSettings, AFailedWriteChangesNothingStoredThenOrLater) {
  const Settings before = {{L"A", "5"}, {L"B", "6"}};
  Store(before);
  {
    const auto refusal = machine.FailRegistryWrites();
    EXPECT_FALSE(settings.WriteControl({"A", 7L}));
  }
  EXPECT_EQ(Stored(), before);
  EXPECT_TRUE(settings.WriteControl({"B", 8L}));
  EXPECT_EQ(Stored(), (Settings{{L"A", "5"}, {L"B", "8"}}));
}

TEST_F(StoredSettings, AValueThatCannotBeReadIsNotOverwritten) {
  struct Failing {
    static LSTATUS WINAPI Query(HKEY, LPCWSTR, DWORD*, DWORD*, BYTE*, DWORD*) { return ERROR_NO_SYSTEM_RESOURCES; }
  };
  Store({{L"B", "6"}});
  {
    const sim::ImportRedirect redirect(sim::ThisProgram(), "RegQueryValueExW", Failing::Query);
    EXPECT_FALSE(settings.WriteControl({"A", 7L}));
  }
  EXPECT_EQ(Stored(), (Settings{{L"B", "6"}}));
}

TEST_F(StoredSettings, ATextWithoutAStoredFormDoesNotBlockLaterWrites) {
  EXPECT_FALSE(settings.WriteControl({"A", ""}));
  EXPECT_TRUE(settings.WriteControl({"B", 3L}));
  EXPECT_EQ(Stored(), (Settings{{L"A", "1"}, {L"B", "3"}}));
}

TEST_F(StoredSettings, ObjectsAndThreadsThatWriteAtOnceLoseNothing) {
  constexpr int kThreads = 6;
  NUVKTLValueList controls;
  for (int number = 0; number < kThreads; ++number) controls.SetValue({std::to_string(number), "0"});
  NUVAPOPublicSettings objects[kThreads / 2];
  for (auto& object : objects) ASSERT_TRUE(object.Init(record, Music(controls)));
  ASSERT_TRUE(objects[0].SetCallback(&callback));

  RunTogether(kThreads, [&](int number) {
    for (long value = 1; value <= 50; ++value) {
      ASSERT_TRUE(objects[number / 2].WriteControl({std::to_string(number), value}));
      ASSERT_EQ(Stored()[std::to_wstring(number)], std::to_string(value));
    }
  });
  EXPECT_EQ(Read(objects[0]), "yes 0=50 1=50 2=50 3=50 4=50 5=50");
}

TEST_F(StoredSettings, TheWatcherReportsWhatOthersStore) {
  Store({{L"A", "5"}});
  ASSERT_TRUE(settings.SetCallback(&callback));
  EXPECT_EQ(callback.Next(), "A=5");
  Store({{L"A", "5"}, {L"B", "6"}, {L"C", "7"}});
  EXPECT_EQ(callback.Next(), "B=6");

  ASSERT_TRUE(settings.Init(record, mode));
  EXPECT_TRUE(settings.WriteControl({"A", 8L}));
  EXPECT_TRUE(callback.IsEmpty());
}

TEST_F(StoredSettings, NoChangeIsReportedBeforeTheFirstInit) {
  NUVAPOPublicSettings fresh;
  ASSERT_TRUE(fresh.SetCallback(&callback));
  EXPECT_FALSE(fresh.WriteControls({{"A", 5L}}));
  EXPECT_TRUE(callback.IsEmpty());
}

TEST_F(StoredSettings, OperationsWaitForTheWatchersReload) {
  Inbox entered;
  callback.reaction = [&](const NUVKTLValue&) {
    entered.Post("");
    Sleep(50);
  };
  ASSERT_TRUE(settings.SetCallback(&callback));
  Store({{L"A", "5"}, {L"B", "6"}});
  entered.Next();
  EXPECT_TRUE(settings.WriteDefaults());  // Stores the set as it is, which halfway through the reload has B=2.
  EXPECT_EQ(Stored(), (Settings{{L"A", "5"}, {L"B", "6"}}));
  settings.SetCallback(nullptr);
}

TEST_F(StoredSettings, AWriteReportsItsOwnValueAndNeverTheStaleOne) {
  // With a watcher that hears of no change, only the writes can find what was stored.
  struct Deaf {
    static LSTATUS WINAPI Notify(HKEY, BOOL, DWORD, HANDLE, BOOL) { return ERROR_SUCCESS; }
  };
  const sim::ImportRedirect redirect(sim::ThisProgram(), "RegNotifyChangeKeyValue", Deaf::Notify);
  Store({{L"A", "3"}});
  ASSERT_TRUE(settings.SetCallback(&callback));
  ASSERT_EQ(callback.Next(), "A=3");

  Store({{L"A", "5"}, {L"B", "6"}});
  EXPECT_TRUE(settings.WriteControl({"A", 7L}));
  EXPECT_EQ(callback.Next(), "A=7");
  EXPECT_EQ(callback.Next(), "B=6");

  Store({{L"A", "8"}, {L"B", "6"}});
  EXPECT_TRUE(settings.WriteControl({"A", 8L}));
  EXPECT_EQ(callback.Next(), "A=8");
  EXPECT_TRUE(callback.IsEmpty());
}

TEST_F(StoredSettings, ACallbackMayReadAndWrite) {
  NUVAPOPublicSettings other;
  ASSERT_TRUE(other.Init(record, mode));
  callback.reaction = [&](const NUVKTLValue& value) {
    if (value.name == "A") other.WriteControl({"B", 6L});
    Read(settings);
  };
  ASSERT_TRUE(settings.SetCallback(&callback));
  EXPECT_TRUE(settings.WriteControl({"A", 5L}));
  EXPECT_EQ(Stored(), (Settings{{L"A", "5"}, {L"B", "6"}}));
  EXPECT_EQ(Read(settings), "yes A=5 B=6");
  settings.SetCallback(nullptr);
}

TEST_F(StoredSettings, GlobalSettingsStartFromTheirDefaultsAndKeepUnknownNames) {
  NUVAPOGlobalSettings global;
  ASSERT_TRUE(global.Init(record));
  EXPECT_FALSE(static_cast<NUVAPOPublicSettings&>(global).Init(record, mode));
  EXPECT_EQ(Read(global), "no VANT3-Mic Monitor Enable=0 VANT3-Process Enable=1");

  sim::WriteSettings(key, kGlobalValue, {{L"VANT3-Mic Monitor Enable", "1"}, {L"Third", "3"}});
  EXPECT_TRUE(global.WriteControl({"VANT3-Process Enable", 0L}));
  EXPECT_EQ(sim::ReadSettings(key, kGlobalValue),
            (Settings{{L"Third", "3"}, {L"VANT3-Mic Monitor Enable", "1"}, {L"VANT3-Process Enable", "0"}}));

  sim::WriteSettings(key, kGlobalValue, {{L"Fourth", "4"}});
  ASSERT_TRUE(global.Init(record));
  EXPECT_EQ(Read(global), "yes Fourth=4 Third=3 VANT3-Mic Monitor Enable=0 VANT3-Process Enable=1");
}

// Other programs derive the name by the rule of docs/registry.md, whose example this is.
TEST(SettingsLockName, HashesPathAndValueNameInAnyLetterCase) {
  constexpr wchar_t kName[] = L"Global\\NuvApoSettingsLock-b1752d941edf3ea8";
  EXPECT_EQ(SettingsLockName(L"Software\\ZAV Ivaz\\APO\\{5AD1C0DE-7E57-4A0D-B10C-A0D100000001}", L"NuvApoGlobal"),
            kName);
  EXPECT_EQ(SettingsLockName(L"SOFTWARE\\zav ivaz\\apo\\{5ad1c0de-7e57-4a0d-b10c-a0d100000001}", L"nuvapoglobal"),
            kName);
  // A value name may hold a backslash, so the path ends in a unit that no path holds.
  EXPECT_NE(SettingsLockName(L"A\\B", L"C"), SettingsLockName(L"A", L"B\\C"));
}

}  // namespace
