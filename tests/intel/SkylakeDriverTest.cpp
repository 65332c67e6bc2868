#include <array>
#include <cstring>

#include "intel/skylake/ZELAPOIntelDriverInterface_SKL.h"
#include "sim/SkylakeDsp.h"

namespace {

using sim::Bytes;
using sim::Fault;
using sim::SkylakeDriver;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using Property = SkylakeDriver::Property;

constexpr HRESULT kNothingToReport = static_cast<HRESULT>(0xC0000001);
constexpr uint32_t kFilterId = 0x1001440D;  // Its block has any size.

struct EightBytes {
  static constexpr uint32_t kId = 0x10014409;
  uint32_t first = 0;
  uint32_t second = 0;
};

bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags);
}

class SkylakeClient : public testing::Test {
 protected:
  ~SkylakeClient() override {
    client.reset();
    EXPECT_THAT(dsp.Complaints(), IsEmpty());
    EXPECT_EQ(sim::OpenReferences(), 0);
  }

  HRESULT Open(HANDLE event = nullptr) {
    HRESULT result = E_UNEXPECTED;
    client.emplace(result, event, endpoint.Id());
    dsp.ClearRequests();
    return result;
  }

  sim::Machine machine;
  sim::Endpoint& endpoint = machine.AddEndpoint();
  SkylakeDriver& dsp = sim::AddSkylakeDsp(machine, endpoint);
  std::optional<ZELAPOIntelDriverInterface_SKL> client;
  HRESULT status = E_UNEXPECTED;
};

TEST_F(SkylakeClient, CarriesBlocksAndFlagsToTheModuleAndBack) {
  ASSERT_EQ(Open(), S_OK);
  EightBytes read;
  uint8_t enabled = 1;
  uint8_t instantiated = 0;

  EXPECT_EQ(client->WriteBlock(EightBytes{0x0000FF0A, 2}, true), S_OK);
  EXPECT_EQ(client->ReadWholeBlock(read, false), S_OK);
  EXPECT_TRUE(client->SetStatus(status, 0, false));
  EXPECT_TRUE(client->GetStatus(status, enabled, true));
  EXPECT_EQ(client->IsModuleInstantiated(instantiated), S_OK);

  EXPECT_THAT(read, FieldsAre(0xFF0A, 2));
  EXPECT_EQ(enabled, 0);
  EXPECT_EQ(instantiated, 1);
  EXPECT_THAT(dsp.Requests(), ElementsAre(FieldsAre(Property::kParameter, true, 5, 0x10014409, true,
                                                    Bytes{0x0A, 0xFF, 0, 0, 2, 0, 0, 0}),
                                          FieldsAre(Property::kParameter, false, 5, 0x10014409, false, Bytes{}),
                                          FieldsAre(Property::kEnabled, true, 5, 0, false, Bytes{0}),
                                          FieldsAre(Property::kEnabled, false, 5, 0, true, Bytes{}),
                                          FieldsAre(Property::kInstantiated, false, 5, 0, false, Bytes{})));
  EXPECT_EQ(machine.Log().Count("\n(8 bytes): [0aff000002000000]\n"), 2u);
}

TEST_F(SkylakeClient, BelievesAnAnswerOnlyAsFarAsItFitsAndArrived) {
  constexpr EightBytes kUntouched{7, 7};
  const struct {
    const char* name;
    size_t length;
    Fault fault;
    HRESULT read;
    HRESULT wholeRead;
    EightBytes afterRead;
  } cases[] = {
      {"whole", 8, Fault::kNone, S_OK, S_OK, {0x01010101, 0x01010101}},
      {"length beyond the bytes returned", 8, Fault::kLie, E_FAIL, E_FAIL, kUntouched},
      {"refused", 8, Fault::kRefuse, SkylakeDriver::kRefused, SkylakeDriver::kRefused, kUntouched},
      {"longer than the block", 9, Fault::kNone, E_FAIL, E_FAIL, kUntouched},
      {"shorter than the block", 4, Fault::kNone, S_OK, E_FAIL, {0x01010101, 7}},
      {"empty", 0, Fault::kNone, S_OK, E_FAIL, kUntouched},
  };
  ASSERT_EQ(Open(), S_OK);
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    dsp.SetBlock(EightBytes::kId, Bytes(test.length, 1));
    dsp.Faults().From(0, test.fault);

    EightBytes block = kUntouched;
    EXPECT_EQ(client->GetParameter(status, EightBytes::kId, WritableBytesOf(block), false), SUCCEEDED(test.read));
    EXPECT_EQ(status, test.read);
    EXPECT_THAT(block, FieldsAre(test.afterRead.first, test.afterRead.second));

    block = kUntouched;
    EXPECT_EQ(client->ReadWholeBlock(block, false), test.wholeRead);
    EXPECT_EQ(block.first, SUCCEEDED(test.wholeRead) ? 0x01010101 : kUntouched.first);
  }

  dsp.Fail("KsProperty", S_FALSE);  // A success without a single byte.
  EightBytes block;
  EXPECT_EQ(client->ReadBlock(block, false), E_FAIL);
}

TEST_F(SkylakeClient, SendsAtMost64000Bytes) {
  ASSERT_EQ(Open(), S_OK);
  const std::vector data(64001, std::byte{0x5A});
  std::vector<std::byte> read(64000);

  EXPECT_FALSE(client->SetParameter(status, kFilterId, data, false));
  EXPECT_EQ(status, E_FAIL);
  EXPECT_THAT(dsp.Requests(), IsEmpty());

  EXPECT_TRUE(client->SetParameter(status, kFilterId, std::span(data).first(64000), false));
  EXPECT_TRUE(client->GetWholeParameter(status, kFilterId, read, false));
  EXPECT_TRUE(std::ranges::equal(read, std::span(data).first(64000)));
}

TEST_F(SkylakeClient, RequestsFailWithTheDriversResultOrWithoutAModule) {
  const auto expectAllToFail = [&](HRESULT expected) {
    EightBytes block;
    uint8_t flag = 9;
    EXPECT_EQ(client->WriteBlock(block, false), expected);
    EXPECT_EQ(client->ReadBlock(block, false), expected);
    EXPECT_FALSE(client->SetStatus(status = S_OK, 1, false));
    EXPECT_EQ(status, expected);
    EXPECT_FALSE(client->GetStatus(status = S_OK, flag, false));
    EXPECT_EQ(status, expected);
    EXPECT_EQ(flag, 9);
    EXPECT_EQ(client->IsModuleInstantiated(flag), expected);
    EXPECT_EQ(flag, 0);
  };
  ASSERT_EQ(Open(), S_OK);
  dsp.Faults().From(0, Fault::kFail);
  expectAllToFail(SkylakeDriver::kFailed);

  ASSERT_EQ(Open(), E_FAIL);
  expectAllToFail(E_FAIL);
  EXPECT_THAT(dsp.Requests(), IsEmpty());
  EXPECT_EQ(machine.Log().Count("Error: SKL driver handle is null. Is SST active? Status=0x80004005\n"), 3u);

  uint8_t version = 0;
  std::string text;
  EXPECT_FALSE(client->GetAPIVersion(status, version, version));
  EXPECT_EQ(status, kNothingToReport);
  EXPECT_FALSE(client->GetModuleInfo(status = S_OK, text, text));
  EXPECT_EQ(status, kNothingToReport);
  EXPECT_TRUE(machine.Log().Contains("Sorry, no PP module found on this system.\n"));
}

TEST_F(SkylakeClient, ReportsAndAddressesTheEntryWithItsModuleId) {
  dsp.SetPins({{5,
                {.modules = {{0, {}, "First", "1"},
                             {7, {}, "Second", "2"},
                             {2, SkylakeDriver::kModuleId, "Ours", "3"},
                             {1, {}, "Last", "4"}}}}});
  ASSERT_EQ(Open(), S_OK);
  uint8_t version = 0;
  uint8_t feature = 0;
  std::string name;
  std::string moduleVersion;

  EXPECT_TRUE(client->GetAPIVersion(status, version, feature));
  EXPECT_TRUE(client->GetModuleInfo(status, name, moduleVersion));
  EXPECT_THAT(std::tie(status, version, feature, name, moduleVersion), FieldsAre(S_OK, 1, 0x11, "Ours", "3"));
  EXPECT_THAT(dsp.Requests(), IsEmpty());
  EXPECT_TRUE(client->SetStatus(status, 1, false));  // The driver checks the module's type.

  const std::string id(endpoint.Id().begin(), endpoint.Id().end());
  EXPECT_TRUE(machine.Log().Contains("| Devices count: 1\nMatching device id: " + id + " against: " + id +
                                     "Using pin id: 5\n"
                                     "OK: API Version matched: 0x1\n"
                                     "Modules count: 4, modules size: 600\n"
                                     "}, type SFX, version 1, name First\n"
                                     "}, type Unknown module type, version 2, name Second\n"
                                     "}, type EFX, version 3, name Ours\n"));
}

TEST_F(SkylakeClient, ReadsAModuleListNoFurtherThanItsBytes) {
  dsp.Faults().From(0, Fault::kLie);
  ASSERT_EQ(Open(), S_OK);
  std::string name;
  std::string version;
  EXPECT_TRUE(client->GetModuleInfo(status, name, version));
  EXPECT_EQ(name, "Simulated PP" + std::string(52, '#'));
  EXPECT_EQ(version, "1.2.3" + std::string(59, '#'));

  dsp.SetPins({{5, {.modules = {{.id = {}}}}}});
  EXPECT_EQ(Open(), E_FAIL);
}

TEST_F(SkylakeClient, KeepsAHandleOfItsOwnUntilTheEventIsUnregistered) {
  UniqueHandle event = MakeEvent(EventReset::kManual);
  ASSERT_EQ(Open(event.get()), S_OK);
  ASSERT_EQ(dsp.RegisteredEvents().size(), 1u);
  const HANDLE registered = dsp.RegisteredEvents()[0];
  SetEvent(event.get());
  event.reset();

  EXPECT_EQ(WaitForSingleObject(registered, 0), WAIT_OBJECT_0);
  EXPECT_EQ(client->DeviceId(), endpoint.Id());
  client.reset();
  EXPECT_THAT(dsp.RegisteredEvents(), IsEmpty());
  EXPECT_FALSE(IsOpen(registered));
}

TEST_F(SkylakeClient, WorksButUnregistersNothingWithoutARegisteredEvent) {
  ASSERT_EQ(Open(), S_OK);
  EXPECT_TRUE(machine.Log().Contains("Warning: Event handle not opened.  Skipping event register.\n"));
  client.reset();
  EXPECT_THAT(dsp.Requests(), IsEmpty());

  const UniqueHandle event = MakeEvent(EventReset::kManual);
  dsp.Faults().At(3, Fault::kRefuse);  // After the version and the two for the module list.
  ASSERT_EQ(Open(event.get()), E_FAIL);
  EXPECT_EQ(client->WriteBlock(EightBytes{}, false), S_OK);
  client.reset();
  EXPECT_EQ(dsp.Requests().size(), 1u);
}

TEST_F(SkylakeClient, CallsNothingOnceAbandoned) {
  const UniqueHandle event = MakeEvent(EventReset::kManual);
  ASSERT_EQ(Open(event.get()), S_OK);
  client->Abandon();
  client.reset();

  EXPECT_THAT(dsp.Requests(), IsEmpty());
  ASSERT_EQ(dsp.References(), 1);
  dsp.Release();
  EXPECT_TRUE(CloseHandle(dsp.RegisteredEvents().at(0)));
}

TEST_F(SkylakeClient, OutlivesAnUnloadOfTheLibraryBehindItsControl) {
  // A copy of the control's virtual table, in the spare end of a library's header page, makes it that library's object.
  const std::wstring path = sim::ProgramFolder() + L"no-exports\\qmtech32.dll";
  UniqueLibrary library(LoadLibraryW(path.c_str()));
  ASSERT_NE(library, nullptr);
  auto* const copy = reinterpret_cast<std::byte*>(library.get()) + 0xF00;
  auto& table = *reinterpret_cast<std::byte**>(static_cast<IKsControl*>(&dsp));
  DWORD protection = 0;
  ASSERT_TRUE(VirtualProtect(copy, 0x100, PAGE_READWRITE, &protection));
  std::memcpy(copy, table, 16 * sizeof(void*));
  table = copy;
  ASSERT_EQ(Open(), S_OK);

  library.reset();  // As CoUninitialize does.
  ASSERT_NE(GetModuleHandleW(path.c_str()), nullptr);
  EXPECT_TRUE(client->SetStatus(status, 1, false));
}

TEST_F(SkylakeClient, PassesOverAPinAtAnyFailedRequest) {
  for (size_t request = 0; request < 3; ++request) {
    dsp.Faults().At(request, Fault::kFail);
    EXPECT_EQ(Open(), E_FAIL) << request;
    EXPECT_FALSE(client->IsActive());
  }
}

}  // namespace
