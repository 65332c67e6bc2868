#include "tests/module/ClientMode.h"
#include "tests/module/Speakers.h"

namespace {

using testing::ElementsAre;

using EndpointTest = SpeakersTest;

TEST_F(EndpointTest, EveryMethodRefusesANullPointerOrAnUnknownNumber) {
  for (const HRESULT result :
       {endpoint->get_FriendlyName(nullptr), endpoint->get_ConfigFile(nullptr), endpoint->get_RegistryPath(nullptr),
        endpoint->GetOpModeEnumerator(nullptr), endpoint->put_OpMode(nullptr), endpoint->get_OpMode(nullptr),
        endpoint->GetConfig(nullptr), endpoint->GetQCDSPInterface(nullptr), endpoint->get_config_enum(nullptr),
        endpoint->get_AnalysisData(nullptr), endpoint->get_EndpointProp(kZELAPO_EPProp_Count, nullptr),
        endpoint->get_HeadsetConnected(nullptr), endpoint->GetIntelInterface(nullptr)}) {
    EXPECT_EQ(result, E_POINTER);
  }

  ULONG flow = 9;
  for (const int32_t number : {2, -1, INT32_MAX}) {
    EXPECT_EQ(endpoint->SetConfig(Forged<NUVAPOEndpointConfig>(number)), E_INVALIDARG);
    EXPECT_EQ(endpoint->get_EndpointProp(Forged<ZELAPOEndpointProperty>(number - 1), &flow), E_INVALIDARG);
  }
  EXPECT_EQ(flow, 9u);
  EXPECT_EQ(endpoint->get_EndpointProp(kZELAPO_EPProp_Type, &flow), S_OK);
  EXPECT_EQ(flow, 0u);
}

TEST_F(EndpointTest, TheCurrentModeIsTheDefaultUntilOneIsStored) {
  EXPECT_EQ(NameOf(CurrentModeOf(endpoint)), kMovie);

  const auto otherEndpointsMusic = CurrentModeOf(Open(AddEndpointWith({})));
  EXPECT_EQ(endpoint->put_OpMode(otherEndpointsMusic.Get()), S_OK);
  EXPECT_EQ(Stored(L"NuvApoCurrOpMode"),
            (sim::Settings{{L"VANT3-Operating Mode", "Music"}, {L"VANT3-Speaker Type", "Internal"}}));
  const auto current = CurrentModeOf(Open(speakers));
  EXPECT_EQ(NameOf(current), kMusic);
  EXPECT_EQ(ValueOf(ControlOf(current, L"Bass")), 30);

  EXPECT_EQ(endpoint->SetDefault(), S_OK);
  EXPECT_EQ(NameOf(CurrentModeOf(Open(speakers))), kMovie);
}

TEST_F(EndpointTest, AStoredModeThatIsGoneIsNotFound) {
  sim::WriteSettings(speakers.SettingsKey(), L"NuvApoCurrOpMode",
                     {{L"VANT3-Operating Mode", "Game"}, {L"VANT3-Speaker Type", "Internal"}});
  INUVOperatingMode* untouched = music.Get();
  EXPECT_EQ(endpoint->get_OpMode(&untouched), kNotFound);
  EXPECT_EQ(untouched, music.Get());
}

TEST_F(EndpointTest, AModeThatCannotBeSelectedLeavesTheStoredOne) {
  ASSERT_EQ(endpoint->put_OpMode(music.Get()), S_OK);
  const std::pair<const wchar_t*, HRESULT> cases[] = {
      {nullptr, E_INVALIDARG}, {L"", E_INVALIDARG}, {L"ApoOpMode:movie/Internal", E_FAIL},
      {kOffload, E_FAIL},      {L"%s%n%S", E_FAIL},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(endpoint->put_OpMode(std::make_shared<ClientMode>(name).get()), expected) << name;
  }

  const auto movie = std::make_shared<ClientMode>(kMovie);
  movie->Fail("get_Name", E_ACCESSDENIED, 1);
  {
    const auto failing = machine.FailRegistryWrites();
    EXPECT_EQ(endpoint->put_OpMode(movie.get()), E_FAIL);
    EXPECT_EQ(endpoint->SetDefault(), E_FAIL);
  }
  EXPECT_EQ(endpoint->put_OpMode(movie.get()), E_ACCESSDENIED);
  EXPECT_EQ(NameOf(CurrentModeOf(endpoint)), kMusic);
}

TEST_F(EndpointTest, ReportsBadRequestsAndTheModeItSelects) {
  EXPECT_EQ(endpoint->put_OpMode(nullptr), E_POINTER);
  EXPECT_EQ(endpoint->get_config_enum(nullptr), E_POINTER);
  EXPECT_EQ(endpoint->put_OpMode(std::make_shared<ClientMode>(L"").get()), E_INVALIDARG);
  EXPECT_EQ(endpoint->put_OpMode(music.Get()), S_OK);
  ExpectLogged({
      "| CNUVCOMEndpointInfo::put_OpMode | Error: called with NULL mode\n",
      "| CNUVCOMEndpointInfo::get_config_enum | CNUVCOMEndpointInfo::get_config_enum called with NULL pointer.",
      "| CNUVCOMEndpointInfo::SetOpModeByName | Error: called with bad mode\n",
      "| CNUVCOMEndpointInfo::SetOpModeByName | OK: called with [ApoOpMode:Music/Internal] mode\n",
  });
}

TEST_F(EndpointTest, SetConfigLoadsOtherModesWhileEarlierObjectsStayUsable) {
  const auto modes = Get(endpoint, &INUVEndpointInfo::GetOpModeEnumerator);
  const auto properties = Get(endpoint, &INUVEndpointInfo::get_config_enum);
  const auto controls = ControlsOf(music);
  const auto bass = ControlOf(music, L"Bass");
  EXPECT_EQ(Get(endpoint, &INUVEndpointInfo::GetConfig), kNUVAPO_EPCfg_None);

  ASSERT_EQ(endpoint->SetConfig(kNUVAPO_EPCfg_DSP), S_OK);
  EXPECT_EQ(Get(endpoint, &INUVEndpointInfo::GetConfig), kNUVAPO_EPCfg_DSP);
  EXPECT_THAT(ModesOf(endpoint), ElementsAre(testing::ResultOf(NameOf, kOffload)));

  EXPECT_THAT(Rest<INUVOperatingMode>(modes),
              ElementsAre(testing::ResultOf(NameOf, kMusic), testing::ResultOf(NameOf, kMovie)));
  EXPECT_EQ(Rest<INUVAPOConfigProperty>(properties).size(), 4u);
  EXPECT_EQ(Rest<INUVAPOControl>(controls).size(), 5u);
  EXPECT_EQ(bass->put_Value(31), S_OK);
  EXPECT_EQ(Stored(kMusic).at(L"Bass"), "31");
}

TEST_F(EndpointTest, SetConfigBringsTheDefaultOfTheNewModes) {
  const auto other =
      Open(machine.AddEndpoint({.configXml = ConfigXml(ModeXml("Music", {}) + ModeXml("Offload", {}, {}, "dsp"))}));
  ASSERT_EQ(other->SetConfig(kNUVAPO_EPCfg_DSP), S_OK);
  EXPECT_EQ(NameOf(CurrentModeOf(other)), kOffload);
}

TEST_F(EndpointTest, SetConfigFailsForModesThatDoNotLoadAndCanBeUndone) {
  const auto other =
      Open(machine.AddEndpoint({.configXml = ConfigXml(ModeXml("Music", {}) + "<operating_mode selector='dsp'/>")}));
  EXPECT_EQ(other->SetConfig(kNUVAPO_EPCfg_DSP), E_FAIL);
  EXPECT_THAT(ModesOf(other), ElementsAre());
  EXPECT_EQ(other->SetConfig(kNUVAPO_EPCfg_None), S_OK);
  EXPECT_EQ(NameOf(CurrentModeOf(other)), kMusic);
}

TEST_F(EndpointTest, SetConfigCreatesTheSettingsKeyAgain) {
  machine.Registry().DeleteKey(speakers.SettingsPath());
  EXPECT_EQ(endpoint->SetConfig(kNUVAPO_EPCfg_None), S_OK);
  EXPECT_EQ(endpoint->SetDefault(), S_OK);
  EXPECT_TRUE(machine.Log().Contains("CNUVCOMEndpointInfo::SetInfo reg key creation: 0x0, 1\n"));
}

std::wstring Describe(const CComPtr<INUVAPOConfigProperty>& property) {
  return Get(property, &INUVAPOConfigProperty::get_Key) + L"=" + Get(property, &INUVAPOConfigProperty::get_Value);
}

TEST_F(EndpointTest, ListsPropertiesInByteOrderAndFindsThemInAnyCase) {
  const auto properties = Get(endpoint, &INUVEndpointInfo::get_config_enum);
  const CComBSTR key(L"product name");
  CComPtr<INUVAPOConfigProperty> found;
  auto* stale = reinterpret_cast<INUVAPOConfigProperty*>(1);
  EXPECT_EQ(properties->get_ConfigProperty(CComBSTR(L"Product").Get(), &stale), E_INVALIDARG);
  EXPECT_EQ(stale, nullptr);
  EXPECT_EQ(properties->get_ConfigProperty(nullptr, found.Put()), E_POINTER);
  EXPECT_EQ(properties->get_ConfigProperty(key.Get(), nullptr), E_POINTER);
  EXPECT_EQ(properties->Next(nullptr), E_POINTER);
  ASSERT_EQ(properties->get_ConfigProperty(key.Get(), found.Put()), S_OK);
  EXPECT_EQ(Describe(found), L"Product Name=Studio");
  EXPECT_EQ(found->get_Key(nullptr), E_POINTER);
  EXPECT_EQ(found->get_Value(nullptr), E_POINTER);

  std::vector<std::wstring> listed;
  for (const auto& property : Rest<INUVAPOConfigProperty>(properties)) listed.push_back(Describe(property));
  EXPECT_THAT(listed, ElementsAre(L"Product Name=Studio", L"VANT3-Operating Mode=Movie", L"VANT3-Speaker Type=Internal",
                                  L"author=Us"));
}

TEST_F(EndpointTest, ConfigurationObjectsThatAClientCreatesAreEmpty) {
  const auto properties = dll.Create<NUVAPOConfigEnumerator, INUVAPOConfigEnumerator>();
  CComPtr<INUVAPOConfigProperty> property;
  EXPECT_EQ(properties->Next(property.Put()), S_FALSE);
  EXPECT_EQ(properties->get_ConfigProperty(CComBSTR(L"Product Name").Get(), property.Put()), E_INVALIDARG);
  EXPECT_EQ(Describe(dll.Create<NUVAPOConfigProperty, INUVAPOConfigProperty>()), L"=");
}

}  // namespace
