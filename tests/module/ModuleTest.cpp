/*
 * Builds endpoints for the tests and takes the DLL down again. Reload() and the destructor share
 * one set of checks, which expect that no object, handle or list is left.
 */
#include "tests/module/ModuleTest.h"

ModuleTest::~ModuleTest() { UnloadAndCheck(); }

sim::Endpoint& ModuleTest::AddEndpointWith(const ControlTexts& controls, sim::EndpointDescription description) {
  std::vector<std::string> names;
  // Without a colon find() returns npos, and npos + 1 wraps to 0, which keeps the whole name.
  for (const auto& [name, text] : controls) names.push_back(name.substr(name.find(':') + 1));  // Without "MFX:".
  machine.Technology().AddNumbers(names);
  description.configXml = ConfigXml(ModeXml("Music", controls));
  return machine.AddEndpoint(description);
}

CComPtr<INUVEndpointInfo5> ModuleTest::Open(const sim::Endpoint& endpoint) {
  return EndpointOf(dll.System(sim::TechLibrary::Folder()), endpoint.Id());
}

void ModuleTest::Reload() {
  UnloadAndCheck();
  dll = client::Dll();
  machine.Attach(dll.Handle());
}

void ModuleTest::ExpectLogged(std::initializer_list<const char*> endings) {
  const auto lines = machine.Log().Lines();
  for (const char* ending : endings) EXPECT_THAT(lines, testing::Contains(testing::EndsWith(ending)));
}

void ModuleTest::UnloadAndCheck() {
  // A test may have unloaded the DLL itself, for instance to provoke a leak; then the checks are
  // skipped.
  if (!dll.Handle()) return;
  EXPECT_EQ(dll.CanUnloadNow(), S_OK);
  dll.Unload();
  EXPECT_EQ(GetModuleHandleW(L"qmcnt32.dll"), nullptr) << "The DLL is still loaded.";
  EXPECT_THAT(machine.Log().Lines(), testing::Each(testing::Not(testing::HasSubstr("LEAK"))));
  EXPECT_EQ(sim::OpenReferences(), 0);
  EXPECT_EQ(machine.Interfaces().OpenHandles(), 0u);
  EXPECT_EQ(machine.Interfaces().OpenLists(), 0u);
}
