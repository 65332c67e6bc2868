// The object model, the analysis and the headphone profiles when memory runs out.
#include "sim/SettingsBlob.h"
#include "tests/endurance/ScarceMemory.h"

namespace {

using testing::AnyOf;

TEST_P(ScarceMemory, IsReportedAsSuch) {
  bridge->mode = {{"A control with a long name", "1"}};
  MainRoad road(*this);
  for (const MainRoad::Step& step : road.ObjectSteps()) {
    SCOPED_TRACE(step.name);
    Starve(Shortage::kEachRequest, [&] { road.Take(step); });
    Starve(Shortage::kLastingFromEachCaller, [&] { road.Take(step); });
  }
}

TEST_P(ScarceMemory, LosesNoSetting) {
  constexpr wchar_t kMusic[] = L"ApoOpMode:Music/Internal";
  const sim::Endpoint& speakers = AddEndpointWith({{"A control with a long name", "1"}, {"Other", "2"}});
  const auto endpoint = Open(speakers);
  const auto stored = [&] { return sim::ReadSettings(speakers.SettingsKey(), kMusic); };
  const sim::Settings before = {{L"A control with a long name", "10"}, {L"Other", "20"}};
  const sim::Settings after = {{L"A control with a long name", "11"}, {L"Other", "20"}};

  sim::WriteSettings(speakers.SettingsKey(), kMusic, before);
  Starve(Shortage::kEachRequest, [&] {
    EXPECT_THAT(stored(), AnyOf(before, after));  // What the run before has left.
    sim::WriteSettings(speakers.SettingsKey(), kMusic, before);
    const auto control = ControlOf(CurrentModeOf(endpoint), L"A control with a long name");
    client::Require(control->put_Value(ValueOf(control) + 1), "put_Value");
    EXPECT_EQ(stored(), after);
  });
}

// Getters asked again and again, with each request for memory refused in turn.
class ScarceGetters : public ScarceMemory {
 protected:
  // The getter hands out what it was asked for, or else leaves null in its out-pointer.
  template <typename Out, typename Getter>
  void ExpectNullOnFailure(const char* name, Getter get) {
    SCOPED_TRACE(name);
    Starve(Shortage::kEachRequest, [&] {
      const auto stale = reinterpret_cast<Out>(1);
      Out out = stale;
      const HRESULT result = get(&out);
      if (FAILED(result)) {
        EXPECT_EQ(out, nullptr);
      } else if (out == stale) {
        ADD_FAILURE() << "Nothing was handed out.";
      } else if constexpr (std::is_same_v<Out, BSTR>) {
        SysFreeString(out);
      } else {
        out->Release();
      }
      client::Require(result, name);
    });
  }
};

TEST_P(ScarceGetters, LeaveNoStalePointer) {
  // The texts are too long for a string to hold them without allocating.
  const auto endpoint =
      Open(machine.AddEndpoint({.configXml = ConfigXml(ModeXml("Music", {{"Room", "A large hall to sing in"}}),
                                                       {{"Product Name", "A product with a long name"}})}));
  const auto mode = CurrentModeOf(endpoint);
  const auto control = ControlOf(mode, L"Room");
  const auto property = Get(Get(endpoint, &INUVEndpointInfo::get_config_enum), &INUVAPOConfigEnumerator::Next);

  ExpectNullOnFailure<INUVAPOOpModeEnumerator*>("GetOpModeEnumerator",
                                                [&](auto* out) { return endpoint->GetOpModeEnumerator(out); });
  ExpectNullOnFailure<INUVAPOConfigEnumerator*>("config_enum",
                                                [&](auto* out) { return endpoint->get_config_enum(out); });
  ExpectNullOnFailure<INUVOperatingMode*>(
      "mode Next", [&](auto* out) { return Get(endpoint, &INUVEndpointInfo::GetOpModeEnumerator)->Next(out); });
  ExpectNullOnFailure<INUVAPOControl*>("control Next", [&](auto* out) { return ControlsOf(mode)->Next(out); });
  ExpectNullOnFailure<INUVAPOConfigProperty*>(
      "property Next", [&](auto* out) { return Get(endpoint, &INUVEndpointInfo::get_config_enum)->Next(out); });
  ExpectNullOnFailure<BSTR>("mode Name", [&](auto* out) { return mode->get_Name(out); });
  ExpectNullOnFailure<BSTR>("StrValue", [&](auto* out) { return control->get_StrValue(out); });
  ExpectNullOnFailure<BSTR>("property Value", [&](auto* out) { return property->get_Value(out); });
}

// Which DSP there is makes no difference to these.
INSTANTIATE_TEST_SUITE_P(, ScarceMemory, testing::Values(BridgeKind::kQualcomm), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(, ScarceGetters, testing::Values(BridgeKind::kQualcomm), testing::PrintToStringParamName());

}  // namespace
