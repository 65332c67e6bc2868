#include "intel/skylake/TopologySearch.h"
#include "intel/skylake/ZELAPOIntelDriverInterface_SKL.h"
#include "platform/Text.h"
#include "sim/SkylakeDsp.h"

namespace {

using sim::PartKind;
using sim::SkylakeLayout;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using Property = sim::SkylakeDriver::Property;

constexpr HRESULT kPlanned = static_cast<HRESULT>(0x80071234);

class TopologySearch : public testing::Test {
 protected:
  ~TopologySearch() override { EXPECT_EQ(sim::OpenReferences(), 0); }

  // The pins that a search offers when none is taken.
  std::vector<uint32_t> Candidates(std::wstring_view deviceId = L"{0.0.0", HRESULT expected = E_FAIL) {
    std::vector<uint32_t> pins;
    std::string log;
    const auto probe = [&](IKsControl&, uint32_t pin) {
      pins.push_back(pin);
      return false;
    };
    EXPECT_EQ(SearchTopology(deviceId, log, probe), expected);
    return pins;
  }

  // Adds an endpoint whose filters name that pin.
  SkylakeLayout AddEndpointWithPin(uint32_t pin, const sim::EndpointDescription& description = {}) {
    const SkylakeLayout added(machine, machine.AddEndpoint(description));
    added.codecControl.SetOffloadPin(SkylakeLayout::kCodecInputPin, pin);
    added.driver.SetOffloadPin(SkylakeLayout::kHostPin, pin);
    return added;
  }

  sim::Machine machine;
  sim::Endpoint& endpoint = machine.AddEndpoint();
  SkylakeLayout way{machine, endpoint};
};

TEST_F(TopologySearch, TakesSignalPathsOnlyWhenAnOffloadPinCannotBeRead) {
  EXPECT_THAT(Candidates(), ElementsAre(5));

  way.driver.SetOffloadPin(SkylakeLayout::kHostPin, std::nullopt);
  EXPECT_THAT(Candidates(), ElementsAre(2, 3, 5));

  way.input.Fail("GetLocalId");
  EXPECT_THAT(Candidates(), ElementsAre(2, 3));

  way.wave.Fail("GetSignalPath", E_FAIL, 1);
  EXPECT_THAT(Candidates(), ElementsAre(2));
}

TEST_F(TopologySearch, AsksForTheOffloadPinOfANodeByTheLow16BitsOfItsLocalId) {
  sim::Part& input = way.codec.AddConnector(0x1234, Physical_Internal);
  way.selector.ForgetIncoming();
  input.Feed(way.selector);
  way.bridge.Join(input);
  way.codecControl.SetOffloadPin(0x1234, 9);
  EXPECT_THAT(Candidates(), ElementsAre(5, 9));
}

TEST_F(TopologySearch, TriesPinsInAscendingOrderUntilOneHasTheModule) {
  way.codecControl.SetOffloadPin(SkylakeLayout::kCodecInputPin, 9);
  way.driver.SetOffloadPin(SkylakeLayout::kHostPin, std::nullopt);
  const auto requests = [&] {
    way.driver.ClearRequests();
    HRESULT result = E_UNEXPECTED;
    const ZELAPOIntelDriverInterface_SKL client(result, nullptr, endpoint.Id());
    EXPECT_EQ(result, S_OK);
    std::vector<std::pair<uint32_t, Property>> seen;
    for (const auto& request : way.driver.Requests()) seen.emplace_back(request.pin, request.property);
    return seen;
  };

  way.driver.SetPins({{2, {}}, {9, {}}});
  EXPECT_THAT(requests(),
              ElementsAre(Pair(2, Property::kVersion), Pair(2, Property::kModuleList), Pair(2, Property::kModuleList)));

  way.driver.SetPins({{2, {.apiVersion = 0x1A}}, {3, {.modules = {{.id = {}}}}}, {9, {}}});
  EXPECT_THAT(requests(),
              ElementsAre(Pair(2, Property::kVersion), Pair(3, Property::kVersion), Pair(3, Property::kModuleList),
                          Pair(3, Property::kModuleList), Pair(9, Property::kVersion), Pair(9, Property::kModuleList),
                          Pair(9, Property::kModuleList)));
  EXPECT_TRUE(machine.Log().Contains("Using pin id: 2\nError: API Version mismatch: 0x1a\n"));
}

TEST_F(TopologySearch, MatchesActiveRenderEndpointsByTheBeginningOfTheirId) {
  AddEndpointWithPin(10, {.flow = eCapture, .id = L"other-capture"});
  AddEndpointWithPin(11, {.state = DEVICE_STATE_UNPLUGGED, .id = L"other-unplugged"});
  AddEndpointWithPin(12, {.id = L"other-a"});
  AddEndpointWithPin(13, {.id = L"other-b"});

  EXPECT_THAT(Candidates(ToUpperAscii(endpoint.Id())), ElementsAre(5));
  EXPECT_THAT(Candidates(endpoint.Id() + L"x"), IsEmpty());
  EXPECT_THAT(Candidates(L"OTHER"), ElementsAre(12, 12, 13));  // The second wave filter is offered both.
}

TEST_F(TopologySearch, PointsSelectorsAtThePartThatItCameFrom) {
  sim::Part& demultiplexer = way.codec.AddSubunit(PartKind::kOutputSelector);
  way.jack.ForgetIncoming();
  way.volume.Feed(demultiplexer).Feed(way.jack);

  EXPECT_THAT(Candidates(), ElementsAre(5));
  EXPECT_EQ(demultiplexer.Selection(), way.jack.LocalId());
  EXPECT_EQ(way.selector.Selection(), way.volume.LocalId());
}

TEST_F(TopologySearch, TriesTheNextBranchAfterAFailureButNotAfterADeadEnd) {
  sim::Part& branch = way.codec.AddSubunit();
  way.jack.ForgetIncoming();
  branch.Feed(way.jack);
  way.volume.Feed(way.jack);
  EXPECT_THAT(Candidates(), IsEmpty());

  way.input.Feed(branch).Fail("GetPart");
  EXPECT_THAT(Candidates(), ElementsAre(5));
}

TEST_F(TopologySearch, EndsAtAnEndpointThatCannotBeOpened) {
  AddEndpointWithPin(12);
  const std::pair<sim::ObjectBase&, const char*> failures[] = {{machine.Audio(), "CoCreateInstance"},
                                                               {machine.Audio(), "EnumAudioEndpoints"},
                                                               {machine.Audio(), "GetCount"},
                                                               {machine.Audio(), "Item"},
                                                               {endpoint, "GetId"},
                                                               {endpoint, "QueryInterface"},
                                                               {endpoint, "GetDataFlow"},
                                                               {endpoint, "Activate"},
                                                               {way.endpointFilter, "GetConnector"}};
  for (const auto& [object, method] : failures) {
    SCOPED_TRACE(method);
    object.Fail(method, kPlanned);
    EXPECT_THAT(Candidates(L"{0.0.0", kPlanned), IsEmpty());
    object.Fail(method, S_OK);
  }
}

TEST_F(TopologySearch, PassesOverAnEndpointWhoseWayIsBroken) {
  const SkylakeLayout next = AddEndpointWithPin(12);
  const std::pair<sim::ObjectBase&, const char*> failures[] = {
      {way.plug, "IsConnected"},       {way.plug, "GetConnectedTo"},
      {way.jack, "EnumPartsIncoming"}, {way.jack, "GetCount"},
      {way.volume, "GetPartType"},     {way.volume, "GetLocalId"},
      {way.selector, "SetSelection"},  {way.selector, "GetTopologyObjects"},
      {way.codec, "GetDeviceId"},      {way.codecDevice, "Activate"},
      {way.host, "GetType"},           {way.host, "GetTopologyObjects"},
      {way.wave, "GetConnectorCount"}, {way.waveDevice, "Activate"}};
  for (const auto& [object, method] : failures) {
    std::string log;
    const IKsControl* reached = nullptr;
    object.Fail(method);
    EXPECT_EQ(
        SearchTopology(L"{0.0.0", log, [&](IKsControl& control, uint32_t) { return (reached = &control) != nullptr; }),
        S_OK)
        << method;
    EXPECT_EQ(reached, &next.driver) << method;
    object.Fail(method, S_OK);
  }

  way.sum.ForgetIncoming();
  way.wave.AddConnector(8, Physical_Internal).Feed(way.sum);  // The way ends, but not at software.
  EXPECT_THAT(Candidates(endpoint.Id()), IsEmpty());
}

TEST_F(TopologySearch, GivesUpOnAnEndlessWayAndGoesOnToTheNextEndpoint) {
  way.selector.ForgetIncoming();
  way.volume.Feed(way.selector);

  const SkylakeLayout acrossFilters = AddEndpointWithPin(12);
  acrossFilters.host.Join(acrossFilters.jack);

  const SkylakeLayout deep = AddEndpointWithPin(12);
  deep.selector.ForgetIncoming();
  sim::Part* last = &deep.input;
  for (int i = 0; i < 20000; ++i) last = &last->Feed(deep.codec.AddSubunit());
  last->Feed(deep.selector);

  AddEndpointWithPin(12);
  EXPECT_THAT(Candidates(), ElementsAre(12));
}

}  // namespace
