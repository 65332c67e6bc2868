/*
 * Tests how long the module's objects live and what outlasts them. Reference counts on the
 * simulated endpoint show which objects hold on to it, a reload and a second process show what was
 * really stored, and the log shows what unloading reports.
 */
#include "tests/module/Process.h"
#include "tests/module/Speakers.h"

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;

class LifetimeTest : public ModuleTest {
 protected:
  sim::Endpoint& speakers = AddSpeakers(machine);
};

TEST_F(LifetimeTest, AChildKeepsItsParentsAliveButAPropertyKeepsNothing) {
  // Each Open() result is a temporary, so after its statement only the object fetched from it can
  // keep the endpoint alive.
  auto room = ControlOf(ModesOf(Open(speakers)).at(0), L"Room");
  auto controls = ControlsOf(ModesOf(Open(speakers)).at(0));
  auto modes = Get(Open(speakers), &INUVEndpointInfo::GetOpModeEnumerator);
  auto properties = Get(Open(speakers), &INUVEndpointInfo::get_config_enum);

  EXPECT_EQ(room->put_Value(2), S_OK);
  EXPECT_EQ(Get(Rest<INUVAPOControl>(controls).at(0), &INUVAPOControl::get_MaxValue), 120);
  EXPECT_EQ(ValueOf(ControlOf(Rest<INUVOperatingMode>(modes).at(0), L"Room")), 2);
  const auto property = Get(properties, &INUVAPOConfigEnumerator::Next);

  room.Reset();
  controls.Reset();
  modes.Reset();
  EXPECT_EQ(speakers.References(), 1);
  // The property is still held here, yet the endpoint's count drops to 0. It only keeps the DLL
  // loaded and has its own text.
  properties.Reset();
  EXPECT_EQ(speakers.References(), 0);
  EXPECT_EQ(dll.CanUnloadNow(), S_FALSE);
  EXPECT_EQ(Get(property, &INUVAPOConfigProperty::get_Value), L"Studio");
}

TEST_F(LifetimeTest, AnEndpointHasOneTableForItsFiveInterfaces) {
  const auto endpoint = Open(speakers);
  EXPECT_THAT((std::vector<void*>{As<IUnknown>(endpoint).Get(), As<INUVEndpointInfo>(endpoint).Get(),
                                  As<INUVEndpointInfo2>(endpoint).Get(), As<INUVEndpointInfo3>(endpoint).Get(),
                                  As<INUVEndpointInfo4>(endpoint).Get()}),
              testing::Each(endpoint.Get()));
}

// The inner block releases its objects before Reload(), which expects that the DLL can be
// unloaded. The other program is expected to double the value: -21 becomes -42.
TEST_F(LifetimeTest, WhatOneProcessWritesTheNextOneReads) {
  {
    const auto endpoint = Open(speakers);
    const auto music = ModesOf(endpoint).at(0);
    ASSERT_EQ(endpoint->put_OpMode(music.Get()), S_OK);
    ASSERT_EQ(ControlOf(music, L"Bass")->put_Value(-21), S_OK);
  }
  Reload();
  EXPECT_EQ(RunProgram(L'"' + sim::ProgramFolder() + L"other_client.exe\" " + machine.Name() + L' ' + speakers.Id() +
                       L" Bass"),
            0u);
  EXPECT_EQ(ValueOf(ControlOf(CurrentModeOf(Open(speakers)), L"Bass")), -42);
}

TEST_F(LifetimeTest, UnloadingReportsTheObjectsThatAreStillReferenced) {
  dll.Create<NUVAPOSystem, INUVAPOSystem>();
  // Detach() gives up the pointer without releasing it, which makes the leak. The object in the
  // line above is released at once and must not be reported.
  dll.Create<NUVAPOCOMControl, INUVAPOControl>().Detach();
  EXPECT_TRUE(machine.Log().Contains("QIThunk - "));
  machine.Log().Clear();
  dll.Unload();
  EXPECT_THAT(machine.Log().Lines(), testing::ElementsAre(AllOf(StartsWith("ATL: QIThunk - "), HasSubstr("LEAK"),
                                                                HasSubstr("CNUVAPOCOMControl"))));
}

}  // namespace
