/*
 * Checks how an endpoint record is filled from an audio device, its registry keys and the files
 * beside them, all on a simulated machine. Each test first arranges keys, properties and files,
 * then loads a record and compares its fields, because later changes are seen only by loading
 * again. The default folders, the choice of configuration file, the stored library path, the
 * access rights asked for and the reference count of the device are covered as well.
 */
#include "config/ApoLocations.h"
#include "config/NUVAPOGlobalSettings.h"
#include "sim/KeyRequests.h"
#include "tests/config/Support.h"

namespace {

// The names differ only in the number after the comma: 0 gives the path of the settings key, 2 the
// configuration file and 5 a further key to search.
constexpr wchar_t kSettingsPath[] = L"{7A8B74C8-FA66-4460-8542-D6119C59E9D4},0";
constexpr wchar_t kConfigPath[] = L"{7A8B74C8-FA66-4460-8542-D6119C59E9D4},2";
constexpr wchar_t kExtraKey[] = L"{7A8B74C8-FA66-4460-8542-D6119C59E9D4},5";
constexpr wchar_t kClass[] = L"{0123abcd-0001-0002-0304-05060708090a}";

std::wstring Effect(int id) { return L"{d04e05a6-594b-4fb6-a80d-01af5eed7d1d}," + std::to_wstring(id); }

class EndpointRecord : public testing::Test {
 protected:
  // The second argument of Init follows the flow, 1 for render and 0 for capture. EXPECT_TRUE does
  // not end the test, so a failed load is reported and the record is still returned.
  static NUVAPOEndpointInfo Read(sim::Endpoint& endpoint) {
    NUVAPOEndpointInfo record;
    EXPECT_TRUE(record.Init(&endpoint, endpoint.Flow() == eRender ? 1 : 0));
    return record;
  }

  // Only builds the path; WriteDataFile is what makes the file exist.
  std::wstring DataFile(const std::wstring& name) {
    return machine.Files().Path(L"ProgramData\\ZAV Ivaz\\APO\\" + name);
  }
  void WriteDataFile(const std::wstring& name) { machine.Files().Write(L"ProgramData\\ZAV Ivaz\\APO\\" + name, "x"); }
  std::wstring DefaultConfig() { return machine.Files().Path(L"Program Files\\ZAV Ivaz\\APO\\nuv_apo_config.xml"); }

  sim::Machine machine;
};

// The GUID at the end of the device id names the registry keys and comes back in upper case,
// though it was given in lower case. Of the four effect values only number 1 is a complete GUID in
// text form; a plain word, a number and a shortened GUID each leave an empty entry without making
// the load fail.
TEST_F(EndpointRecord, IsFilledFromTheDeviceAndItsKeys) {
  auto& endpoint = machine.AddEndpoint(
      {.name = L"Speakers", .adapter = L"Codec", .id = L"{0.0.0.00000000}.{0123abcd-0001-0002-0304-05060708090a}"});
  endpoint.FxPropertiesKey().SetText(Effect(1).c_str(), kClass);
  endpoint.FxPropertiesKey().SetText(Effect(5).c_str(), L"StdFont");
  endpoint.FxPropertiesKey().SetNumber(Effect(6).c_str(), 5);
  endpoint.FxPropertiesKey().SetText(Effect(7).c_str(), L"{0123abcd-0001}");

  const NUVAPOEndpointInfo record = Read(endpoint);
  const std::wstring guid = L"{0123ABCD-0001-0002-0304-05060708090A}";
  EXPECT_EQ(record.deviceId, endpoint.Id());
  EXPECT_EQ(record.endpointGuid.text, guid);
  EXPECT_EQ(record.friendlyName, L"Codec Speakers");
  EXPECT_EQ(record.GetPropertiesKeyPath(),
            L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\Render\\" + guid + L"\\Properties");
  EXPECT_EQ(record.settingsKeyPath, L"Software\\ZAV Ivaz\\APO\\" + guid);
  EXPECT_EQ(record.configPath, DefaultConfig());

  const auto none = testing::FieldsAre(GUID{}, L"");
  // The last two groups of the text, 0304 and 05060708090a, are the eight bytes 3 to 10.
  const GUID value = {0x0123ABCD, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  EXPECT_THAT(record.effectClsids, testing::ElementsAre(testing::FieldsAre(value, guid), none, none, none));
}

TEST_F(EndpointRecord, TheExtraKeySuppliesOnlyWhatThePropertiesLack) {
  auto& endpoint = machine.AddEndpoint({.name = L"Speakers", .adapter = L""});
  endpoint.PropertiesKey().SetText(kSettingsPath, L"Software\\Own");
  endpoint.PropertiesKey().SetText(kExtraKey, L"Software\\Extra");
  const CRegKey extra = machine.Registry().Key(L"Software\\Extra");
  // Loses to the path in the endpoint's own properties, whereas the next two values have no rival
  // there.
  extra.SetText(kSettingsPath, L"Software\\Ignored");
  extra.SetText(kConfigPath, L"C:\\extra.xml");
  extra.SetText(L"{b3f8fa53-0004-438e-9003-51a46e139bfc},6", L"Late");

  const NUVAPOEndpointInfo record = Read(endpoint);
  EXPECT_EQ(record.settingsKeyPath, L"Software\\Own");
  EXPECT_EQ(record.configPath, L"C:\\extra.xml");
  EXPECT_EQ(record.interfaceText, L"Late");
  // Adapter and name are joined by a space, which stays when the adapter is empty.
  EXPECT_EQ(record.friendlyName, L" Speakers");
  // The test only named this key, so loading the record must have created it.
  EXPECT_TRUE(machine.Registry().HasKey(L"Software\\Own"));
}

TEST_F(EndpointRecord, LoadsWhenOneKeyWasReadAndStopsAtAnUnreadableValue) {
  // A type that the load cannot take; it ends the reading at that point.
  const auto spoil = [](const CRegKey& key) { key.Set(L"Wide", REG_QWORD, std::array<std::byte, 8>{}); };
  NUVAPOEndpointInfo record;
  EXPECT_FALSE(record.Init(nullptr, 1));

  auto& bare = machine.AddEndpoint({.hasKeys = false});
  EXPECT_FALSE(record.Init(&bare, 1));
  // Asking for the key creates it, and one key without values is enough for Init.
  bare.FxPropertiesKey();
  EXPECT_TRUE(record.Init(&bare, 1));
  bare.Fail("GetId");
  EXPECT_FALSE(record.Init(&bare, 1));
  // The id from the successful load before must not survive the failed one.
  EXPECT_EQ(record.deviceId, L"");

  auto& spoilt = machine.AddEndpoint();
  spoil(spoilt.FxPropertiesKey());
  // The properties were read before the spoilt effects key, so the description is there and Init
  // succeeds. The steps after it are skipped: no configuration is chosen and no settings key is
  // created.
  EXPECT_TRUE(record.Init(&spoilt, 1));
  EXPECT_EQ(record.deviceDescription, L"Speakers");
  EXPECT_EQ(record.configPath, L"");
  EXPECT_FALSE(machine.Registry().HasKey(spoilt.SettingsPath()));
  spoil(spoilt.PropertiesKey());
  EXPECT_FALSE(record.Init(&spoilt, 1));
}

TEST_F(EndpointRecord, TheDefaultConfigurationIsUnderTheNativeProgramFiles) {
  EXPECT_EQ(GetDefaultConfigPath(), DefaultConfig());
  EXPECT_EQ(GetApoDataFolder() + L"\\", DataFile(L""));
  machine.Windows().SetKnownFoldersAvailable(false);
  EXPECT_EQ(GetDefaultConfigPath(), L"");
  EXPECT_EQ(GetApoDataFolder(), L"");

  // Known folders are still unavailable here, so under WOW64 the path must come from the registry.
  machine.Windows().SetWow64(true);
  EXPECT_EQ(GetDefaultConfigPath(), DefaultConfig());
  const CRegKey windows = machine.Registry().Key(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
  // 260 characters fill MAX_PATH and leave no room for the terminating null.
  windows.SetText(L"ProgramFilesDir", std::wstring(260, L'x'));
  EXPECT_EQ(GetDefaultConfigPath(), L"");
  // The bytes 43 00 00 00 would read as the text "C", so the value's type has to be checked.
  windows.SetNumber(L"ProgramFilesDir", 0x43);
  EXPECT_EQ(GetDefaultConfigPath(), L"");
}

// In the first case the number and "x" are passed over, the lower-case match is returned in upper
// case up to the "&", and the later match is ignored. In the second, a mark with no digits behind
// it does not count, and two digits suffice. The third has a space for the underscore, so both the
// id and the presets path are empty.
TEST_F(EndpointRecord, TheSubsystemIdIsTheFirstThatAPropertyNames) {
  const std::pair<std::vector<sim::Device::PropertyValue>, std::wstring> cases[] = {
      {{7u, L"x", L"ven_10ec&subsys_17aa22be&rev", L"SUBSYS_11111111"}, L"17AA22BE"},
      {{L"SUBSYS_", L"SUBSYS_1a"}, L"1A"},
      {{L"SUBSYS 11111111"}, L""},
  };
  for (const auto& [values, id] : cases) {
    auto& endpoint = machine.AddEndpoint();
    DWORD index = 0;
    for (const auto& value : values) endpoint.SetProperty({GUID{}, ++index}, value);
    NUVAPOEndpointInfo record = Read(endpoint);
    endpoint.Fail("OpenPropertyStore");  // What was found is remembered.
    EXPECT_EQ(record.GetSubsystemId(), id);
    EXPECT_EQ(record.GetPresetsFilePath(), id.empty() ? L"" : DataFile(L"presets_" + id + L".xml"));
  }
}

TEST_F(EndpointRecord, APresetsFileReplacesTheDefaultConfigurationOfARenderEndpoint) {
  const std::wstring hardwareId = L"SUBSYS_12345678";
  // Loaded before any presets file exists, hence the default.
  EXPECT_EQ(Read(machine.AddEndpoint({.hardwareId = hardwareId})).configPath, DefaultConfig());

  WriteDataFile(L"presets_12345678.xml");
  WriteDataFile(L"presets_12345678_81.xml");
  // Effects 1 and 5 lead to presets_12345678.xml, effects 6 and 7 to presets_12345678_81.xml.
  for (const auto& [effect, ending] : {std::pair{1, L".xml"}, {5, L".xml"}, {6, L"_81.xml"}, {7, L"_81.xml"}}) {
    auto& endpoint = machine.AddEndpoint({.hardwareId = hardwareId});
    endpoint.FxPropertiesKey().SetText(Effect(effect).c_str(), kClass);
    EXPECT_EQ(Read(endpoint).configPath, DataFile(L"presets_12345678") + ending) << effect;
  }

  // A capture endpoint ignores the presets, and a configuration of the endpoint's own goes before
  // them.
  EXPECT_EQ(Read(machine.AddEndpoint({.flow = eCapture, .hardwareId = hardwareId})).configPath, DefaultConfig());
  auto& configured = machine.AddEndpoint({.configXml = "x", .hardwareId = hardwareId});
  EXPECT_EQ(Read(configured).configPath, configured.ConfigPath());
}

TEST_F(EndpointRecord, AMissingSharedConfigurationBecomesTheOneOfTheWindowsVersion) {
  auto& endpoint = machine.AddEndpoint();
  endpoint.PropertiesKey().SetText(kConfigPath, DataFile(L"qmconfig.xml"));
  const std::pair<sim::WindowsSetup::Version, const wchar_t*> cases[] = {
      {{6, 1, 1}, L"qmconfig_WIN7.xml"}, {{6, 3}, L"qmconfig_WIN81.xml"}, {{10, 0}, L"qmconfig_WIN81.xml"}};
  for (const auto& [version, name] : cases) {
    machine.Windows().SetVersion(version);
    EXPECT_EQ(Read(endpoint).configPath, DataFile(name));
  }
  // The loop left version 10.0 set. It counts as later than 6.1 although its minor number is
  // smaller, so the major number must decide first.
  EXPECT_TRUE(IsWindowsVersion(6, 1, 0, 0, /*orGreater=*/true));

  // Once the named file exists it is used, whatever the version.
  WriteDataFile(L"qmconfig.xml");
  EXPECT_EQ(Read(endpoint).configPath, DataFile(L"qmconfig.xml"));
}

TEST_F(EndpointRecord, WritesTheLibraryPathUnlessAUsableOneIsThere) {
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring written = std::wstring(system) + L"\\qmtech32.dll";
  auto& endpoint = machine.AddEndpoint();
  const auto pathAfterLoad = [&] {
    Read(endpoint);
    return endpoint.SettingsKey().Query(L"NuvApoTechDllPath").value_or(RegistryValue{}).Text();
  };
  EXPECT_EQ(pathAfterLoad(), written);

  machine.Windows().SetWow64(true);
  // The length excludes the null, so terminated(260) stores 261 characters.
  const auto terminated = [](size_t length) { return std::wstring(length, L'x') + L'\0'; };
  const struct {
    DWORD type;
    std::wstring data;
    bool kept;
  } cases[] = {
      {REG_SZ, terminated(260), true},   {REG_EXPAND_SZ, terminated(1), true}, {REG_SZ, terminated(261), false},
      {REG_DWORD, terminated(1), false}, {REG_MULTI_SZ, terminated(1), false}, {REG_SZ, L"", false},
  };
  const auto store = [&](DWORD type, std::wstring_view data) {
    endpoint.SettingsKey().Set(L"NuvApoTechDllPath", type, std::as_bytes(std::span(data)));
  };
  for (const auto& [type, data, kept] : cases) {
    store(type, data);
    // c_str() drops the stored null from the comparison.
    EXPECT_EQ(pathAfterLoad(), kept ? data.c_str() : written) << type << " " << data.size();
  }
  // Stores "unt" without a null, which makes the text unusable.
  store(REG_SZ, std::wstring_view(L"unterminated").substr(0, 3));
  EXPECT_EQ(pathAfterLoad(), written);

  store(REG_BINARY, terminated(2));
  // With writes refused the load still succeeds and the old bytes stay.
  const auto refusal = machine.FailRegistryWrites();
  EXPECT_EQ(pathAfterLoad(), L"xx");
}

// On 64-bit Windows, a 32-bit process gets the other view by default.
TEST_F(EndpointRecord, ItsKeysAreOpenedInThe64BitViewWithNoMoreRightsThanNeeded) {
  machine.Windows().SetWow64(true);
  auto& endpoint = machine.AddEndpoint();
  const sim::KeyRequests requests(sim::ThisProgram());

  NUVAPOGlobalSettings().Init(Read(endpoint));
  // 0x100 selects the 64-bit view. With it, 0x101 only queries values, 0x2011F is KEY_READ with
  // KEY_WRITE, and 0x113 queries, sets and watches for changes. The last request comes from the
  // global settings, the others from loading the record.
  EXPECT_THAT(requests.Take(), testing::ElementsAre(0x101, 0x101, 0x101, 0x2011F, 0x113));
  // The defaults are known before the endpoint's keys are read.
  EXPECT_THAT(requests.TakePaths(),
              testing::ElementsAre(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion", endpoint.PropertiesPath(),
                                   endpoint.FxPropertiesPath(), endpoint.SettingsPath(), endpoint.SettingsPath()));
}

TEST_F(EndpointRecord, EachCopyHoldsOneReferenceAlsoWhenAssignedToItself) {
  auto& endpoint = machine.AddEndpoint({.flow = eCapture});
  NUVAPOEndpointInfo record = Read(endpoint);
  const NUVAPOEndpointInfo& same = record;
  // Releasing the old device before taking the new one would drop the only reference here.
  record = same;
  EXPECT_EQ(record.device.Get(), &endpoint);
  EXPECT_EQ(record.deviceId, endpoint.Id());
  EXPECT_EQ(endpoint.References(), 1);

  const NUVAPOEndpointInfo copy = record;
  EXPECT_EQ(endpoint.References(), 2);
  record.Clear();
  EXPECT_EQ(endpoint.References(), 1);
  // The flow returns to 1, the value for render, although a capture endpoint was loaded.
  EXPECT_EQ(record.flow, 1);
  EXPECT_EQ(record.settingsKeyPath, L"");
}

}  // namespace
