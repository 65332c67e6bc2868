/*
 * Exercises the system object and its endpoint enumerator through the COM interfaces of the loaded
 * DLL. A system must be initialised once before it enumerates, and the enumerator then works on a
 * fixed list made at its creation. The tests cover repeated and concurrent initialisation, the
 * folder the catalogue comes from, which endpoints are listed, and lookup by id. Output pointers
 * are preset with stale values where a failure has to clear them.
 */
#include <thread>

#include "tests/module/ModuleTest.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;

class SystemTest : public ModuleTest {
 protected:
  // Reads the enumerator to its end, so a second call gives nothing until Reset.
  static std::vector<std::wstring> NamesOfRest(const CComPtr<INUVEndpointEnumerator>& endpoints) {
    std::vector<std::wstring> names;
    for (const auto& endpoint : Rest<INUVEndpointInfo>(endpoints)) {
      names.push_back(Get(endpoint, &INUVEndpointInfo::get_FriendlyName));
    }
    return names;
  }

  // One mode without any controls is enough for an endpoint to be listed.
  const std::string config = ConfigXml(ModeXml("Music", {}));
};

TEST_F(SystemTest, EnumeratesOnlyOnceInitialisedAndInitialisesOnlyOnce) {
  machine.Technology();
  const auto system = dll.Create<NUVAPOSystem, INUVAPOSystem>();
  CComPtr<INUVEndpointEnumerator> endpoints;
  EXPECT_EQ(system->EnumerateNUVEndpoints(nullptr), E_POINTER);
  // A non-null value that is never dereferenced; it only shows that the failing call sets the
  // output to null.
  auto* stale = reinterpret_cast<INUVEndpointEnumerator*>(1);
  EXPECT_EQ(system->EnumerateNUVEndpoints(&stale), static_cast<HRESULT>(0x801F0007));
  EXPECT_EQ(stale, nullptr);

  EXPECT_EQ(system->InitializeSystem(nullptr), S_OK);
  // The second result is positive, so SUCCEEDED() holds for it too. Only a comparison with S_OK
  // tells which call did the work, and the single enumeration confirms that the catalogue was not
  // read again.
  EXPECT_EQ(system->InitializeSystem(CComBSTR(sim::TechLibrary::Folder().c_str()).Get()), 1247);
  EXPECT_EQ(machine.Technology().Enumerations(), 1);
  ASSERT_EQ(system->EnumerateNUVEndpoints(endpoints.Put()), S_OK);
  EXPECT_THAT(NamesOfRest(endpoints), ElementsAre());
}

TEST_F(SystemTest, TakesTheCatalogueFromTheNamedFolderOrElseFromItsOwn) {
  const sim::Endpoint& speakers = AddEndpointWith({{"Bass", "3"}});
  const std::wstring folder = sim::TechLibrary::Folder();
  const std::pair<std::wstring, std::wstring> cases[] = {
      {folder, L"Bass"},
      {folder.substr(0, folder.size() - 1), L"Bass"},
      {folder + L"missing", L""},
      {L"", L"Bass"},  // Not the folder of the call before.
  };
  for (const auto& [requested, displayName] : cases) {
    // The control exists even when no catalogue is found; just its display value is then empty.
    const auto control = ControlOf(CurrentModeOf(EndpointOf(dll.System(requested), speakers.Id())), L"Bass");
    EXPECT_EQ(Get(control, &INUVAPOControl::get_DisplayValue), displayName) << requested;
  }
}

TEST_F(SystemTest, OneOfManyThreadsInitialisesItAndItsCountSurvivesThem) {
  const auto system = dll.Create<NUVAPOSystem, INUVAPOSystem>();
  // The preset value would expose a thread that never stored its result. Each thread writes its
  // own element and the vector is not resized, so no lock is needed.
  std::vector<HRESULT> results(4, E_UNEXPECTED);
  {
    // Without the log, whose lock would keep the threads apart.
    const sim::ImportRedirect quiet(
        dll.Handle(), "OutputDebugStringA", +[](const char*) WINAPI {});
    // Declared after the redirect, so it is destroyed first: the threads are joined before the log
    // function is restored and before the results are read.
    std::vector<std::jthread> threads;
    for (HRESULT& result : results) {
      threads.emplace_back([&] {
        result = system->InitializeSystem(nullptr);
        for (int i = 0; i < 10'000; ++i) system->AddRef();
        for (int i = 0; i < 10'000; ++i) system->Release();
      });
    }
  }
  EXPECT_THAT(results, testing::UnorderedElementsAre(S_OK, 1247, 1247, 1247));
  // One reference belongs to the smart pointer and one to this AddRef. Any lost update among the
  // 40,000 pairs would show as another count.
  EXPECT_EQ(system->AddRef(), 2u);
  system->Release();
}

// Of the seven endpoints, the unplugged one, the microphone and the one added late are never
// counted. Four are found, and the missing and the broken file bring them down to two.
TEST_F(SystemTest, ListsASnapshotOfTheActiveRenderEndpointsWhoseConfigurationLoads) {
  machine.AddEndpoint({.name = L"Speakers", .configXml = config});
  machine.AddEndpoint({.name = L"No file"});
  machine.AddEndpoint({.name = L"Broken", .configXml = "<nuv_configuration><prop"});
  machine.AddEndpoint({.name = L"Unplugged", .configXml = config, .state = DEVICE_STATE_UNPLUGGED});
  machine.AddEndpoint({.name = L"Microphone", .configXml = config, .flow = eCapture});
  machine.AddEndpoint({.name = L"Headphones", .configXml = config});
  const auto endpoints = Get(dll.System(), &INUVAPOSystem::EnumerateNUVEndpoints);
  machine.AddEndpoint({.name = L"Late", .configXml = config});

  const auto expected = ElementsAre(L"Simulated Audio Speakers", L"Simulated Audio Headphones");
  EXPECT_EQ(endpoints->Next(nullptr), E_POINTER);
  EXPECT_THAT(NamesOfRest(endpoints), expected);
  auto* stale = reinterpret_cast<INUVEndpointInfo*>(1);
  // The end of the list is S_FALSE with a null output, so a caller that only checks for failure
  // would use a null pointer.
  EXPECT_EQ(endpoints->Next(&stale), S_FALSE);
  EXPECT_EQ(stale, nullptr);
  EXPECT_EQ(endpoints->Reset(), S_OK);
  EXPECT_THAT(NamesOfRest(endpoints), expected);

  const auto lines = machine.Log().Lines();
  ExpectLogged({
      "| CNUVEndpointEnumerator::FinalConstruct | CNUVEndpointEnumerator found 4 endpoints\n",
      "| CNUVEndpointEnumerator::FinalConstruct | CNUVEndpointEnumerator: 2 endpoints remaining after checking config "
      "file.",
  });
  EXPECT_THAT(lines,
              Contains(testing::AllOf(testing::HasSubstr("| CNUVEndpointEnumerator::CreateEnumerator | "
                                                         "CNUVEndpointEnumerator::CreateEnumerator status 0x0, e: 0x"),
                                      EndsWith("\n"))));
  EXPECT_EQ(machine.Log().Count("| `anonymous-namespace'::CantLoadConfigFile | Load code: 6\n"), 2u);
  EXPECT_EQ(machine.Log().Count("| `anonymous-namespace'::CantLoadConfigFile | Load code: 0\n"), 2u);
}

TEST_F(SystemTest, FindsAListedEndpointByItsIdInAnyCaseWithoutMovingOn) {
  sim::Endpoint& speakers = machine.AddEndpoint({.name = L"Speakers", .configXml = config});
  const sim::Endpoint& headphones = machine.AddEndpoint({.name = L"Headphones", .configXml = config});
  const sim::Endpoint& dropped = machine.AddEndpoint({.name = L"No file"});
  const auto endpoints = Get(dll.System(), &INUVAPOSystem::EnumerateNUVEndpoints);

  const CComBSTR id(ToUpperAscii(headphones.Id()).c_str());
  // Makes sure that the id contains lower-case letters, without which the search would not test
  // case at all.
  ASSERT_NE(id.Text(), headphones.Id());
  CComPtr<INUVEndpointInfo> found;
  ASSERT_EQ(endpoints->GetEndpointFromDevice(id.Get(), found.Put()), S_OK);
  EXPECT_EQ(Get(found, &INUVEndpointInfo::get_ConfigFile), headphones.ConfigPath());
  EXPECT_EQ(Get(found, &INUVEndpointInfo::get_RegistryPath), headphones.SettingsPath());

  INUVEndpointInfo* stale = found.Get();
  // The device exists, but it was dropped from the list for want of a configuration, so its id is
  // unknown here.
  EXPECT_EQ(endpoints->GetEndpointFromDevice(CComBSTR(dropped.Id().c_str()).Get(), &stale), E_INVALIDARG);
  EXPECT_EQ(stale, nullptr);
  // A device that cannot say its id has none, not the empty one.
  speakers.Fail("GetId");
  EXPECT_EQ(endpoints->GetEndpointFromDevice(CComBSTR(L"").Get(), found.Put()), E_INVALIDARG);
  speakers.Fail("GetId", S_OK);
  EXPECT_EQ(endpoints->GetEndpointFromDevice(nullptr, found.Put()), E_POINTER);
  EXPECT_EQ(endpoints->GetEndpointFromDevice(id.Get(), nullptr), E_POINTER);
  // Both names are still to come, which shows that none of the searches moved the position.
  EXPECT_EQ(NamesOfRest(endpoints).size(), 2u);
}

}  // namespace
