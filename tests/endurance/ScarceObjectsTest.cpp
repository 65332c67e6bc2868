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

// Which DSP there is makes no difference to these.
INSTANTIATE_TEST_SUITE_P(, ScarceMemory, testing::Values(BridgeKind::kQualcomm), testing::PrintToStringParamName());

}  // namespace
