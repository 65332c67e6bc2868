/*
 * Checks the listing of endpoints, the reading and setting of the default one, and the way
 * notifications reach listeners. A notification from the simulated audio stack enters the tools
 * object, becomes an event code and is delivered on a worker thread. Listeners post the code to an
 * inbox, where the test waits for it with Next, so the order of arrival can be checked too.
 */
#include "config/NUVAPOEndpointTools.h"
#include "tests/config/Support.h"

namespace {

constexpr GUID kEndpointProperties = {0x1DA5D803, 0xD492, 0x4EDD, {0x8C, 0x23, 0xE0, 0xC0, 0xFF, 0xEE, 0x7F, 0x0E}};

struct EventListener : INUVAPOEndpointListener, Inbox {
  void OnEndpointEvent(EndpointEvent code) override {
    // Runs before the post, so a code in the inbox shows that the reaction has finished.
    if (reaction) reaction();
    Post(std::to_string(static_cast<int>(code)));
  }

  std::function<void()> reaction;
};

class EndpointTools : public testing::Test {
 protected:
  // Runs while the tools object is still alive, so references must be given back after each call
  // and not just on destruction.
  void TearDown() override { EXPECT_EQ(sim::OpenReferences(), 0); }

  std::wstring ListedNames() {
    // Starts with one blank record, which the call has to remove even when it finds nothing.
    std::vector<NUVAPOEndpointInfo> endpoints(1);
    const bool any = tools.EnumerateEndpoints(endpoints);
    EXPECT_EQ(any, !endpoints.empty());
    std::wstring names;
    for (const NUVAPOEndpointInfo& endpoint : endpoints) names += endpoint.deviceDescription;
    return names;
  }

  sim::Machine machine;
  EventListener first;
  EventListener second;
  // Declared last and so destroyed first, while the listeners and the machine that it uses still
  // exist.
  NUVAPOEndpointTools tools;
};

TEST_F(EndpointTools, ListsTheActiveRenderEndpointsWhoseKeysCanBeRead) {
  EXPECT_EQ(ListedNames(), L"");
  machine.AddEndpoint({.name = L"A"});
  machine.AddEndpoint({.name = L"off", .state = DEVICE_STATE_DISABLED});
  machine.AddEndpoint({.name = L"out", .state = DEVICE_STATE_UNPLUGGED});
  machine.AddEndpoint({.name = L"mic", .flow = eCapture});
  machine.AddEndpoint({.name = L"bare", .hasKeys = false});
  auto& middle = machine.AddEndpoint({.name = L"B"});
  machine.AddEndpoint({.name = L"C"});
  EXPECT_EQ(ListedNames(), L"ABC");

  // An error ends the listing at that endpoint: A is kept and C is not reached. A disabled
  // endpoint, by contrast, is merely skipped.
  middle.Fail("GetState");
  EXPECT_EQ(ListedNames(), L"A");
  for (const char* method : {"Item", "GetCount", "EnumAudioEndpoints", "CoCreateInstance"}) {
    machine.Audio().Fail(method);
    EXPECT_EQ(ListedNames(), L"") << method;
    // Setting S_OK lifts the failure before the next method is tried.
    machine.Audio().Fail(method, S_OK);
  }
}

TEST_F(EndpointTools, ReadsTheMultimediaDefaultAndSetsTheConsoleOne) {
  NUVAPOEndpointInfo record;
  EXPECT_FALSE(tools.GetDefaultEndpoint(record));

  auto& speakers = machine.AddEndpoint();
  auto& headphones = machine.AddEndpoint({.name = L"Headphones"});
  // Moves one role only, so the speakers stay the default for communications, which the later
  // check relies on.
  machine.Audio().SetDefault(headphones.Id(), eMultimedia);
  ASSERT_TRUE(tools.GetDefaultEndpoint(record));
  EXPECT_EQ(record.deviceDescription, L"Headphones");

  EXPECT_TRUE(tools.SetDefaultEndpoint(record));
  EXPECT_EQ(machine.Audio().DefaultId(eConsole), headphones.Id());
  EXPECT_EQ(machine.Audio().DefaultId(eCommunications), speakers.Id());
  for (const char* method : {"SetDefaultEndpoint", "CoCreateInstance"}) {
    machine.Policy().Fail(method);
    EXPECT_FALSE(tools.SetDefaultEndpoint(record));
  }
}

TEST_F(EndpointTools, TurnsNotificationsIntoEventCodes) {
  auto& endpoint = machine.AddEndpoint();
  sim::AudioStack& audio = machine.Audio();
  tools.AddListener(&first);
  ASSERT_TRUE(tools.StartNotifications());

  // Each state other than active gives code 1, and the return to active gives 2.
  for (const DWORD state : {DEVICE_STATE_DISABLED, DEVICE_STATE_NOTPRESENT, DEVICE_STATE_UNPLUGGED}) {
    audio.SetState(endpoint, state);
    EXPECT_EQ(first.Next(), "1");
    audio.SetState(endpoint, DEVICE_STATE_ACTIVE);
    EXPECT_EQ(first.Next(), "2");
  }
  audio.NotifyPropertyChanged(endpoint, {kEndpointProperties, 5});
  EXPECT_EQ(first.Next(), "3");

  // A stray event of either kind would arrive before the second of these.
  audio.NotifyPropertyChanged(endpoint, {kEndpointProperties, 4});
  // Neither the right property set with number 4 nor number 5 of another set may give an event.
  // The change of default does, even for capture and with no device id.
  audio.NotifyPropertyChanged(endpoint, {GUID{}, 5});
  audio.Notify(
      [](IMMNotificationClient& client) { client.OnDefaultDeviceChanged(eCapture, eCommunications, nullptr); });
  EXPECT_EQ(first.Next(), "0");
  audio.NotifyPropertyChanged(endpoint, {kEndpointProperties, 5});
  EXPECT_EQ(first.Next(), "3");
  EXPECT_TRUE(tools.StopNotifications());
  // Checked after the stop, when the worker can deliver nothing more.
  EXPECT_TRUE(first.IsEmpty());
}

TEST_F(EndpointTools, TheSecondListenerStartsTheServiceAndDestructionEndsIt) {
  {
    NUVAPOEndpointTools own;
    own.AddListener(&first);
    EXPECT_EQ(machine.Audio().NotificationClients(), 0u);
    own.AddListener(&second);
    EXPECT_EQ(machine.Audio().NotificationClients(), 1u);
    // The service already runs, so this succeeds without registering a second client.
    EXPECT_TRUE(own.StartNotifications());
    EXPECT_EQ(machine.Audio().NotificationClients(), 1u);
  }
  EXPECT_EQ(machine.Audio().NotificationClients(), 0u);

  machine.Audio().Fail("RegisterEndpointNotificationCallback");
  EXPECT_FALSE(tools.StartNotifications());
  // The failed start left nothing running to stop.
  EXPECT_FALSE(tools.StopNotifications());
}

TEST_F(EndpointTools, ARemovedListenerHearsNothingUntilItIsAddedAgain) {
  tools.AddListener(&first);
  tools.AddListener(nullptr);
  tools.RemoveListener(&first);
  tools.FireEndpointEvent(EndpointEvent::kBecameActive);
  tools.AddListener(&first);
  tools.FireEndpointEvent(EndpointEvent::kDefaultChanged);
  // An event kept from the time without a listener would arrive ahead of this one.
  EXPECT_EQ(first.Next(), "0");
}

TEST_F(EndpointTools, AListenerMayChangeTheListeners) {
  first.reaction = [&] {
    // Called on the delivering thread. Removal waits for a call under way, but here it must not
    // wait for its own.
    tools.RemoveListener(&first);
    tools.AddListener(&second);
  };
  tools.AddListener(&first);
  ASSERT_TRUE(tools.StartNotifications());
  tools.OnDefaultDeviceChanged(eRender, eConsole, L"");
  EXPECT_EQ(first.Next(), "0");
  tools.OnPropertyValueChanged(L"", {kEndpointProperties, 5});
  std::string heard = second.Next();
  if (heard == "0") heard = second.Next();  // Whether it hears the event that added it depends on its address.
  EXPECT_EQ(heard, "3");
  EXPECT_TRUE(first.IsEmpty());
}

TEST_F(EndpointTools, RemovingAListenerWaitsForTheCallUnderWay) {
  Inbox entered;
  first.reaction = [&] {
    entered.Post("");
    Sleep(100);
  };
  tools.AddListener(&first);
  ASSERT_TRUE(tools.StartNotifications());
  tools.OnDefaultDeviceChanged(eRender, eConsole, L"");
  // Returns once the worker is inside the listener, so the removal falls within its sleep. The
  // code is posted only after that sleep, and finding it shows that the removal waited.
  entered.Next();
  tools.RemoveListener(&first);
  EXPECT_FALSE(first.IsEmpty());
}

TEST_F(EndpointTools, AFailedWaitEndsTheWorker) {
  static std::atomic<int> waits;
  waits = 0;
  struct Failing {
    // Succeeds from the hundredth call on, so a worker that kept retrying would not fail forever;
    // the count would then exceed 1.
    static DWORD WINAPI Wait(DWORD, const HANDLE*, BOOL, DWORD) { return ++waits < 100 ? WAIT_FAILED : WAIT_OBJECT_0; }
  };
  const sim::ImportRedirect redirect(sim::ThisProgram(), "WaitForMultipleObjects", Failing::Wait);
  ASSERT_TRUE(tools.StartNotifications());
  tools.StopNotifications();
  EXPECT_EQ(waits, 1);
}

TEST_F(EndpointTools, AnswersOnlyForItsOwnInterfaces) {
  void* out = nullptr;
  for (const IID& iid : {__uuidof(IUnknown), __uuidof(IMMNotificationClient)}) {
    EXPECT_EQ(tools.QueryInterface(iid, &out), S_OK);
    EXPECT_EQ(out, static_cast<IMMNotificationClient*>(&tools));
  }
  // A refusal also clears the pointer, which still holds the earlier answer.
  EXPECT_EQ(tools.QueryInterface(__uuidof(IMMDevice), &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(tools.QueryInterface(__uuidof(IUnknown), nullptr), E_NOINTERFACE);
}

}  // namespace
