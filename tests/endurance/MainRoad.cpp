#include "tests/endurance/MainRoad.h"

#include "sim/SettingsBlob.h"

using client::Require;
using testing::ElementsAre;

namespace {

constexpr wchar_t kMusic[] = L"ApoOpMode:Music/Internal";
constexpr wchar_t kVoice[] = L"ApoOpMode:Voice/Internal";
constexpr wchar_t kRoom[] = L"The size of the room";
constexpr wchar_t kUnknown[] = L"Unknown to the catalogue";

}  // namespace

std::vector<MainRoad::Step> MainRoad::ObjectSteps() {
  return {
      {"Initialize", &MainRoad::Initialize},     {"Enumerate", &MainRoad::Enumerate},
      {"ReadEndpoint", &MainRoad::ReadEndpoint}, {"ListModes", &MainRoad::ListModes},
      {"SelectMode", &MainRoad::SelectMode},     {"RestoreDefaults", &MainRoad::RestoreDefaults},
      {"ReadControls", &MainRoad::ReadControls}, {"WriteControl", &MainRoad::WriteControl},
      {"Analyse", &MainRoad::Analyse},           {"ListProfiles", &MainRoad::ListProfiles},
  };
}

std::vector<MainRoad::Step> MainRoad::BridgeSteps() const {
  std::vector<Step> steps = {{"OpenDsp", &MainRoad::OpenDsp}, {"PushMode", &MainRoad::PushMode}};
  if (m_test.IsIntel()) {
    steps.insert(steps.end(), {{"WriteProperty", &MainRoad::WriteProperty}, {"PushFile", &MainRoad::PushFile}});
  }
  return steps;
}

void MainRoad::Take(const Step& step) {
  m_test.Forget();
  (this->*step.take)();
}

void MainRoad::Travel() {
  for (const Step& step : ObjectSteps()) Take(step);
  for (const Step& step : BridgeSteps()) Take(step);
  m_held = {};
  m_test.Forget();
}

void MainRoad::Initialize() { m_held.system = m_test.dll.System(); }

void MainRoad::Enumerate() {
  const auto endpoints = Rest<INUVEndpointInfo>(Get(m_held.system, &INUVAPOSystem::EnumerateNUVEndpoints));
  ASSERT_EQ(endpoints.size(), 1u);
  m_held.endpoint = As<INUVEndpointInfo5>(endpoints[0]);
  EXPECT_EQ(Get(m_held.endpoint, &INUVEndpointInfo::get_ConfigFile), m_endpoint.ConfigPath());
  EXPECT_EQ(Get(m_held.endpoint, &INUVEndpointInfo::get_RegistryPath), m_endpoint.SettingsPath());
}

void MainRoad::ReadEndpoint() {
  EXPECT_EQ(Get(m_held.endpoint, &INUVEndpointInfo::get_FriendlyName), L"Simulated Audio Speakers");
  const auto property = Get(Get(m_held.endpoint, &INUVEndpointInfo::get_config_enum), &INUVAPOConfigEnumerator::Next);
  EXPECT_EQ(Get(property, &INUVAPOConfigProperty::get_Key), L"Product Name");
  EXPECT_EQ(Get(property, &INUVAPOConfigProperty::get_Value), L"Test");
}

void MainRoad::ListModes() {
  const auto modes = ModesOf(m_held.endpoint);
  ASSERT_EQ(modes.size(), 2u);
  m_held.music = modes[0];
  m_held.voice = modes[1];
}

void MainRoad::SelectMode() {
  Require(m_held.endpoint->put_OpMode(m_held.voice.Get()), "put_OpMode");
  EXPECT_EQ(Get(CurrentModeOf(m_held.endpoint), &INUVOperatingMode::get_Name), kVoice);
  Require(m_held.endpoint->SetDefault(), "SetDefault");
  EXPECT_EQ(Get(CurrentModeOf(m_held.endpoint), &INUVOperatingMode::get_Name), kMusic);
}

void MainRoad::RestoreDefaults() {
  Require(m_held.voice->RestoreDefaults(), "RestoreDefaults");
  Require(m_held.voice->put_APOEnable(0), "put_APOEnable");
  EXPECT_EQ(Get(m_held.voice, &INUVOperatingMode::get_APOEnable), 0);
}

void MainRoad::ReadControls() {
  std::vector<std::pair<std::wstring, long>> controls;
  for (const auto& control : Rest<INUVAPOControl>(ControlsOf(m_held.voice))) {
    controls.emplace_back(Get(control, &INUVAPOControl::get_DisplayValue), ValueOf(control));
  }
  EXPECT_THAT(controls, ElementsAre(std::pair(kRoom, 0), std::pair(L"", 7)));
}

void MainRoad::WriteControl() {
  Require(ControlOf(m_held.voice, kRoom)->put_Value(1), "put_Value");
  Require(ControlOf(m_held.voice, kUnknown)->put_StrValue(CComBSTR(L"A text that is no number").Get()), "put_StrValue");
  EXPECT_EQ(sim::ReadSettings(m_endpoint.SettingsKey(), kVoice),
            (sim::Settings{{kRoom, "A large hall to sing in"}, {kUnknown, "A text that is no number"}}));
}

void MainRoad::Analyse() {
  const auto analysis = Get(m_held.endpoint, &INUVEndpointInfo2::get_AnalysisData);
  m_engine.Queue(sim::Tone{.hertz = 3000}.Render(480), 3);
  ULONG hertz = 3000;
  float magnitude = 0;
  float peaks[8] = {};
  Require(analysis->GetSpectralData(0, 1, &hertz, &magnitude), "GetSpectralData");
  Require(analysis->GetPeaks(peaks), "GetPeaks");
  EXPECT_NEAR(peaks[0], -6.02, 0.01);
}

void MainRoad::ListProfiles() {
  HpeqType profile{};
  Require(m_test.dll.Create<CoHpeq, IHpeqInfo>()->get_HPEQInfo(2, &profile), "get_HPEQInfo");
  EXPECT_STREQ(profile.Name, L"Over-Ear Headphones");
  SysFreeString(profile.Name);
}

void MainRoad::OpenDsp() { m_held.dsp = m_test.bridge->Open(m_held.endpoint); }

void MainRoad::PushMode() {
  Require(m_test.bridge->Push(m_held.dsp, *m_held.music), "WriteControls");
  ExpectWholeMode(m_modeWrites);
}

void MainRoad::PushFile() {
  Require(As<IZELAPOIntelDSP>(m_held.dsp)->ProcessConfigFile(m_dspFile.Get(), nullptr, FALSE), "ProcessConfigFile");
  ExpectWholeMode(m_fileWrites);
}

void MainRoad::WriteProperty() {
  const auto dsp = As<IZELAPOIntelDSP2>(m_held.dsp);
  CComBSTR name;
  CComBSTR version;
  Require(dsp->GetModuleInfo(name.Put(), version.Put()), "GetModuleInfo");
  VARIANT value{};
  value.vt = VT_I4;
  value.lVal = 42;
  Require(dsp->put_Property(CComBSTR(m_test.bridge->marker.c_str()).Get(), FALSE, value), "put_Property");
  EXPECT_THAT(m_test.bridge->Markers(), ElementsAre(42));
  // This one sends a filter and then the block that selects it.
  const bool isSkylake = m_test.GetParam() == BridgeKind::kSkylake;
  const CComBSTR compound(isSkylake ? L"AT3D-LVHD Speaker Audio Custom Size" : L"OPALSN-Space HPF Custom Freq");
  Require(dsp->put_Property(compound.Get(), FALSE, value), "put_Property");
  EXPECT_EQ(m_test.bridge->Written().size(), 3u);
}

// Which bytes are right is for the tests of each bridge to say. Here every push has to send the same as the first.
void MainRoad::ExpectWholeMode(Bridge::Writes& first) {
  const Bridge::Writes writes = m_test.bridge->Written();
  if (first.empty()) first = writes;
  EXPECT_GE(writes.size(), 6u);
  EXPECT_TRUE(writes == first);
}
