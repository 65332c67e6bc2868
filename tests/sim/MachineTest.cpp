// What other tests take for granted about the machine, and would not notice if it stopped being true.
#include <filesystem>
#include <thread>

#include <gmock/gmock.h>

#include "platform/CComPtr.h"
#include "platform/DeviceInterface.h"
#include "settings/SystemLookup.h"
#include "sim/FaultPlan.h"
#include "sim/Machine.h"
#include "sim/SettingsBlob.h"
#include "sim/UnwritableKey.h"

namespace {

using sim::Fault;

TEST(Machine, ServesEveryApartmentAndCountsTheReferencesOfItsClients) {
  sim::Machine machine;
  sim::Endpoint& speakers = machine.AddEndpoint();
  CComPtr<IMMDevice> device;

  // The device is fetched in an apartment that ends with this thread, then used by the test's own
  // thread. Joining first makes sure it has been set.
  std::thread([&] {
    CComPtr<IMMDeviceEnumerator> enumerator;
    // Comes before the apartment exists, and so proves that the simulation insists on COM being
    // initialised.
    EXPECT_EQ(CreateDeviceEnumerator(enumerator), CO_E_NOTINITIALIZED);
    const ComApartment apartment(COINIT_MULTITHREADED);
    GetDeviceById(speakers.Id(), device);
  }).join();

  EXPECT_EQ(GetDeviceId(device.Get()), speakers.Id());
  // The pointer above is the one client left, so any higher count would be a reference leaked by
  // the lookup.
  EXPECT_EQ(speakers.References(), 1);
  EXPECT_EQ(sim::OpenReferences(), 1);
  device.Reset();
  EXPECT_EQ(sim::OpenReferences(), 0);
}

TEST(Machine, LeavesNothingBehind) {
  std::wstring name;
  std::wstring folder;
  {
    // The inner block ends the machine's life before the checks. Its name and folder are copied
    // out because they can't be asked for afterwards.
    sim::Machine machine;
    ASSERT_TRUE(std::filesystem::exists(machine.AddEndpoint({.configXml = "<a/>"}).ConfigPath()));
    // The folder name holds a character outside ASCII, so a path that passes through a narrow code
    // page on the way would not match.
    const std::wstring file = machine.Files().Write(L"ProgramData\\\x4E2D\\a.xml", "");
    EXPECT_EQ(file, GetKnownFolderPath(FOLDERID_ProgramData) + L"\x4E2D\\a.xml");
    machine.Technology().AddNumbers({"Gain"});
    name = machine.Name();
    folder = machine.Files().Path();
  }
  EXPECT_EQ(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(CRegKey().Open(HKEY_CURRENT_USER, L"Software\\" + name, KEY_READ), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetModuleHandleW(L"qmtech32.dll"), nullptr);
  EXPECT_EQ(sim::LiveObjects(), 0);
}

TEST(Machine, MakesRegistryWritesFailForAScope) {
  sim::Machine machine;
  const CRegKey key = machine.Registry().Key(L"Key");
  {
    // Refuses new handles that ask for write access, while opening for reading still works.
    const sim::UnwritableKey unwritable(machine.Registry().Key(L"Key"));
    EXPECT_EQ(CRegKey().Create(HKEY_LOCAL_MACHINE, L"Key", KEY_WRITE), ERROR_ACCESS_DENIED);
    EXPECT_EQ(CRegKey().Open(HKEY_LOCAL_MACHINE, L"Key", KEY_READ), ERROR_SUCCESS);
    // Covers what the line above doesn't: a handle opened earlier, whose writes would otherwise go
    // through. The result has to be kept, since the failures last as long as it does.
    const auto failing = machine.FailRegistryWrites();
    EXPECT_EQ(key.SetNumber(L"Value", 1), ERROR_ACCESS_DENIED);
  }
  EXPECT_EQ(CRegKey().Create(HKEY_LOCAL_MACHINE, L"Key", KEY_WRITE), ERROR_SUCCESS);
  EXPECT_EQ(key.SetNumber(L"Value", 1), ERROR_SUCCESS);
}

// Returns the control code as the error, so a caller picks the outcome of a request by the code it
// sends.
struct EchoDriver : sim::Driver {
  static constexpr GUID kInterfaceClass = {1, 2, 3, {4}};
  DWORD Control(DWORD code, std::span<const uint8_t>, std::span<uint8_t>, DWORD&) override { return code; }
};

TEST(Machine, CarriesRequestsToTheFirstInterfaceThatOpens) {
  sim::Machine machine;
  // Both defective interfaces are added ahead of the working one, so opening succeeds only by
  // moving on past each kind of failure.
  machine.Interfaces().AddDefective(EchoDriver::kInterfaceClass, sim::DeviceInterfaces::Defect::kNoDetail);
  machine.Interfaces().AddDefective(EchoDriver::kInterfaceClass);
  machine.AddDriver<EchoDriver>();
  EXPECT_FALSE(OpenDeviceInterface(GUID{}));

  UniqueHandle device = OpenDeviceInterface(EchoDriver::kInterfaceClass);
  DWORD returned = 0;
  // The code sent is ERROR_BUSY, which the driver echoes, so the call fails and the same number
  // arrives as the last error.
  EXPECT_FALSE(DeviceIoControl(device.get(), ERROR_BUSY, nullptr, 0, nullptr, 0, &returned, nullptr));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_BUSY});
  EXPECT_EQ(machine.Interfaces().OpenHandles(), 1u);
  device.reset();
  EXPECT_EQ(machine.Interfaces().OpenHandles(), 0u);
  EXPECT_EQ(machine.Interfaces().OpenLists(), 0u);
}

TEST(Machine, HasALibraryThatLoadsAndExportsNothing) {
  // Loading must succeed, so that code looking up an export meets a missing function and not a
  // missing library.
  const UniqueLibrary library(LoadLibraryW((sim::TechLibrary::FolderWithoutExports() + L"qmtech32.dll").c_str()));
  ASSERT_TRUE(library);
  EXPECT_EQ(GetProcAddress(library.get(), "NUVTechEnumProcesses"), nullptr);
}

TEST(FaultPlan, CountsRequestsFromTheMomentOfPlanning) {
  sim::FaultPlan plan;
  // Uses up one request before anything is planned. Were it counted, the faults below would come
  // one request early.
  plan.Next();
  plan.From(1, Fault::kFail);
  plan.At(2, Fault::kLie);
  // Numbering starts at 0: request 0 is untouched, 1 fails, 2 lies because a fault for a single
  // request wins over the open-ended one, and 3 fails again.
  for (const Fault expected : {Fault::kNone, Fault::kFail, Fault::kLie, Fault::kFail}) EXPECT_EQ(plan.Next(), expected);
}

TEST(SettingsBlob, HasTheStoredLayout) {
  // The first number is 2 for the name with its terminator, and the third is 2 for the text "42".
  // The total is 12 + 2 + 1 + 2 = 17 bytes.
  const std::vector<uint8_t> blob = {2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 'A', 0, 6, '4', '2'};
  const sim::Settings settings = {{L"A", "42"}};
  EXPECT_EQ(sim::EncodeSettings(settings), blob);
  EXPECT_EQ(sim::DecodeSettings(blob), settings);
  // Sixteen bytes cut off the last character of the text, which must be an error and not a shorter
  // value.
  EXPECT_ANY_THROW(sim::DecodeSettings(std::span(blob).first(16)));
}

}  // namespace
