#include <set>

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
  dll.Create<NUVAPOCOMControl, INUVAPOControl>().Detach();
  EXPECT_TRUE(machine.Log().Contains("QIThunk - "));
  machine.Log().Clear();
  dll.Unload();
  EXPECT_THAT(machine.Log().Lines(), testing::ElementsAre(AllOf(StartsWith("ATL: QIThunk - "), HasSubstr("LEAK"),
                                                                HasSubstr("CNUVAPOCOMControl"))));
}

// Refuses one of the DLL's requests for memory, and follows the blocks that it gets.
class ScarceMemory {
 public:
  ScarceMemory(HMODULE module, int refusedRequest)
      : m_allocate(module, "malloc", Allocate), m_free(module, "free", Free) {
    s_untilRefusal = refusedRequest;
    s_blocks.clear();
  }

  static bool HasRefused() { return s_untilRefusal < 0; }
  static size_t Blocks() { return s_blocks.size(); }

 private:
  static void* Allocate(size_t size) { return s_untilRefusal-- == 0 ? nullptr : *s_blocks.insert(malloc(size)).first; }

  static void Free(void* block) {
    s_blocks.erase(block);
    free(block);
  }

  static inline int s_untilRefusal = 0;
  static inline std::set<void*> s_blocks;
  sim::ImportRedirect m_allocate;
  sim::ImportRedirect m_free;
};

TEST_F(LifetimeTest, RunningOutOfMemoryAnywhereIsReportedAndLosesNothing) {
  const sim::Endpoint& small = AddEndpointWith({{"A control with a long name", "1"}, {"Other", "2"}});
  const auto endpoint = Open(small);
  const auto stored = [&] { return sim::ReadSettings(small.SettingsKey(), kMusic); };
  const sim::Settings before = {{L"A control with a long name", "10"}, {L"Other", "20"}};
  const sim::Settings after = {{L"A control with a long name", "11"}, {L"Other", "20"}};

  for (int request = 0;; ++request) {
    SCOPED_TRACE(request);
    sim::WriteSettings(small.SettingsKey(), kMusic, before);
    const ScarceMemory memory(dll.Handle(), request);
    try {
      const auto control = ControlOf(CurrentModeOf(endpoint), L"A control with a long name");
      client::Require(control->put_Value(ValueOf(control) + 1), "put_Value");
      ASSERT_EQ(stored(), after);
    } catch (const std::runtime_error& failure) {
      ASSERT_THAT(failure.what(), testing::EndsWith("0x8007000E"));
      ASSERT_THAT(stored(), testing::AnyOf(before, after));
    }
    // The first exception sets up the runtime's own data.
    ASSERT_TRUE(request == 0 || memory.Blocks() == 0) << memory.Blocks();
    if (!memory.HasRefused()) {
      EXPECT_GT(request, 20);
      break;
    }
  }
}

}  // namespace
