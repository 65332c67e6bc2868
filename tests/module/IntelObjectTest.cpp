#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "sim/BroadwellDriver.h"
#include "sim/SkylakeDsp.h"
#include "tests/module/IntelTest.h"
#include "tests/module/SkylakeMode.h"

using sim::Fault;
using skylake::I16;
using skylake::kAt3d;
using testing::EndsWith;
using testing::IsEmpty;
using testing::Pair;
using testing::SizeIs;

namespace {

using Dsp = CComPtr<IZELAPOIntelDSP4>;

// Nothing when the object answers E_FAIL.
std::optional<std::pair<int, int>> ApiVersionOf(const Dsp& dsp) {
  unsigned char version = 0;
  unsigned char features = 0;
  const HRESULT result = dsp->GetAPIVersion(&version, &features);
  if (result == E_FAIL) return std::nullopt;
  EXPECT_EQ(result, S_OK);
  return std::pair(version, features);
}

// "name version", or empty when the object answers E_FAIL.
std::wstring ModuleInfoOf(const Dsp& dsp) {
  CComBSTR name;
  CComBSTR version;
  const HRESULT result = dsp->GetModuleInfo(name.Put(), version.Put());
  if (result == E_FAIL && !name.Get() && !version.Get()) return {};
  EXPECT_EQ(result, S_OK);
  return std::wstring(name.Text()) + L" " + std::wstring(version.Text());
}

auto EachWithSetDefault() { return testing::Each(testing::Field(&sim::SkylakeDriver::Request::setDefault, true)); }

class IntelObject : public IntelTest {
 protected:
  HRESULT GetIntelInterface(const CComPtr<INUVEndpointInfo5>& endpoint) {
    CComPtr<IZELAPOIntelDSP> dsp;
    const HRESULT result = endpoint->GetIntelInterface(dsp.Put());
    EXPECT_EQ(SUCCEEDED(result), static_cast<bool>(dsp));
    return result;
  }

  sim::Endpoint& speakers = AddEndpointWith({{"AT3D-Bass Gain", "3"}});
};

TEST_F(IntelObject, WithoutADspQueriesFailAndPushesSucceed) {
  const auto endpoint = Open(speakers);
  EXPECT_EQ(GetIntelInterface(endpoint), E_FAIL);

  const Dsp dsp = CreateDsp();
  VARIANT value{};
  EXPECT_EQ(Get(dsp, &IZELAPOIntelDSP4::get_ApoVersion), L"3.5.10.0");
  EXPECT_EQ(ApiVersionOf(dsp), std::nullopt);
  EXPECT_EQ(ModuleInfoOf(dsp), L"");
  EXPECT_EQ(dsp->put_APOEnable(1, FALSE), E_FAIL);
  EXPECT_EQ(dsp->get_Property(CComBSTR(L"AT3D-Process Enable").Get(), FALSE, &value), E_FAIL);
  EXPECT_EQ(dsp->put_Property(nullptr, FALSE, value), E_FAIL);
  EXPECT_FALSE(EventWasSet());

  EXPECT_EQ(PutNumber(dsp, L"AT3D-Bass Gain", 1), E_FAIL);
  EXPECT_TRUE(EventWasSet());
  EXPECT_EQ(dsp->WriteControls(CurrentModeOf(endpoint).Get(), nullptr, FALSE), S_OK);
  EXPECT_TRUE(EventWasSet());
  EXPECT_EQ(dsp->ProcessConfigFile(DspConfigFile({{"AT3D-Bass Gain", "3"}}).Get(), nullptr, FALSE), S_OK);
  EXPECT_TRUE(EventWasSet());
  EXPECT_TRUE(machine.Log().Contains("Error: Unsupported DSP type\n"));
}

TEST_F(IntelObject, RejectsNullPointers) {
  const Dsp dsp = CreateDsp();
  unsigned char byte = 0;
  BSTR text = nullptr;
  EXPECT_THAT((std::array{dsp->GetAPIVersion(nullptr, &byte), dsp->GetAPIVersion(&byte, nullptr),
                          dsp->GetModuleInfo(nullptr, &text), dsp->GetModuleInfo(&text, nullptr),
                          dsp->ProcessConfigFile(nullptr, &text, FALSE), dsp->WriteControls(nullptr, nullptr, FALSE),
                          dsp->get_Property(nullptr, FALSE, nullptr), dsp->put_dspDeviceId(nullptr),
                          dsp->get_ApoVersion(nullptr)}),
              testing::Each(E_POINTER));
}

TEST_F(IntelObject, CreationFailsOnlyForWantOfTheAudioStack) {
  sim::AddSkylakeDsp(machine, speakers);
  speakers.Fail("GetId");
  EXPECT_EQ(ApiVersionOf(CreateDsp()), std::nullopt);
  machine.Audio().Fail("GetDefaultAudioEndpoint");
  EXPECT_EQ(ApiVersionOf(CreateDsp()), std::nullopt);

  machine.Audio().Fail("CoCreateInstance", REGDB_E_CLASSNOTREG);
  Dsp dsp;
  EXPECT_EQ(dll.ClassObject(__uuidof(ZELAPOIntelDSP))->CreateInstance(nullptr, IID_PPV_ARGS(dsp.Put())),
            REGDB_E_CLASSNOTREG);
}

TEST_F(IntelObject, BroadwellComesFirstAndIgnoresTheDeviceId) {
  const auto& skylake = sim::AddSkylakeDsp(machine, speakers);
  auto& driver = machine.AddDriver<sim::BroadwellDriver>();
  const Dsp dsp = DspOf(Open(speakers));
  EXPECT_EQ(dsp->put_dspDeviceId(std::wstring(speakers.Id()).data()), S_OK);
  EXPECT_EQ(ApiVersionOf(dsp), std::pair(2, 0x15));
  EXPECT_EQ(ModuleInfoOf(dsp), L"OpalSn01 4.5.6");
  EXPECT_EQ(dsp->put_APOEnable(5, TRUE), S_OK);
  EXPECT_EQ(driver.Block(0), sim::Pack(1));
  EXPECT_TRUE(driver.Requests().back().setDefault);
  EXPECT_THAT(skylake.Requests(), IsEmpty());
  EXPECT_EQ(Printed(), "");
  EXPECT_FALSE(EventWasSet());

  driver.SetRefusal(1);  // Not an error to the driver client, but not 0 either.
  for (const Fault fault : {Fault::kFail, Fault::kRefuse}) {
    driver.Faults().From(0, fault);
    EXPECT_EQ(ApiVersionOf(dsp), std::nullopt);
    EXPECT_EQ(ModuleInfoOf(dsp), L"");
    EXPECT_EQ(dsp->put_APOEnable(0, FALSE), E_FAIL);
  }
}

TEST_F(IntelObject, AForeignBroadwellModuleLeavesSkylakeToTheEndpoint) {
  auto& driver = machine.AddDriver<sim::BroadwellDriver>("opalsn01");
  const auto endpoint = Open(speakers);
  EXPECT_EQ(GetIntelInterface(endpoint), E_FAIL);

  sim::AddSkylakeDsp(machine, speakers);
  EXPECT_EQ(ApiVersionOf(CreateDsp()), std::nullopt);
  EXPECT_EQ(ApiVersionOf(DspOf(endpoint)), std::pair(1, 0x11));

  driver.Faults().From(0, Fault::kRefuse);  // One that does not tell its name is as good as none.
  EXPECT_EQ(ApiVersionOf(CreateDsp()), std::pair(1, 0x11));
}

class SkylakeObject : public IntelObject {
 protected:
  ~SkylakeObject() override { EXPECT_THAT(driver.Complaints(), IsEmpty()); }

  sim::SkylakeDriver& driver = sim::AddSkylakeDsp(machine, speakers);
};

TEST_F(SkylakeObject, KeepsItsEndpointAliveAndWorksWithoutTheEvent) {
  changeEvent.reset();
  const auto endpoint = Open(speakers);
  const Dsp dsp = DspOf(endpoint);
  endpoint->AddRef();
  EXPECT_EQ(endpoint->Release(), 2u);
  EXPECT_TRUE(machine.Log().Contains("OpenEvent() failed DWORD: 2, HRESULT: 0x80070002\n"));
  EXPECT_THAT(driver.RegisteredEvents(), IsEmpty());
  EXPECT_EQ(PutNumber(dsp, L"AT3D-Bass Gain", 1), S_OK);
}

TEST_F(SkylakeObject, AFaultAtAnyRequestOfTheCreationEndsInAResult) {
  const auto endpoint = Open(speakers);
  ASSERT_EQ(GetIntelInterface(endpoint), S_OK);
  driver.ClearRequests();
  ASSERT_EQ(GetIntelInterface(endpoint), S_OK);
  const size_t requests = driver.Requests().size();

  int failures = 0;
  for (size_t request = 0; request < requests; ++request) {
    driver.Faults().At(request, Fault::kFail);
    const HRESULT result = GetIntelInterface(endpoint);
    EXPECT_THAT(result, testing::AnyOf(S_OK, E_FAIL)) << request;
    failures += result == E_FAIL;
    driver.Faults().Clear();
    ASSERT_EQ(GetIntelInterface(endpoint), S_OK) << request;
  }
  EXPECT_EQ(failures, 4);  // The last attempt decides: version, size of the module list, the list, registration.
}

TEST_F(SkylakeObject, ModuleInfoIsPrintedWithTheModulesStatus) {
  const std::string heading =
      "Intel audio codec module info:\n"
      "    PP Module Name: Simulated PP\n"
      "    PP Module Version: 1.2.3\n"
      "    PP Module Status: ";
  const Dsp dsp = CreateDsp();
  EXPECT_EQ(ModuleInfoOf(dsp), L"Simulated PP 1.2.3");
  std::string expected = heading + "Enabled\n\n";
  for (const std::string block : {"AT3D", "LWISHD", "VXLC", "COMMONCONTROLS", "RC3D", "WRHP", "GEQ", "TONE_CONTROLS",
                                  "AEQ", "MVOL", "HARDLIMITER", "ADVGAIN"}) {
    expected +=
        "OK: [ZEL_PARAM_ATLTON3D_" + block + "_CONTROLS_STU] ZELAPOIntelDSP_SKL::GetAT3DParameters() succeeded.\n";
  }
  EXPECT_EQ(Printed(), expected);

  driver.Faults().At(13, Fault::kRefuse);  // the last block
  EXPECT_EQ(ModuleInfoOf(dsp), L"");
  EXPECT_THAT(Printed(), EndsWith("ADVGAIN_CONTROLS_STU] ZELAPOIntelDSP_SKL::GetAT3DParameters() failed.\n"));

  driver.SetEnabled(false);
  EXPECT_EQ(ModuleInfoOf(dsp), L"Simulated PP 1.2.3");
  EXPECT_EQ(Printed(), heading + "Disabled\n\n");
  driver.SetInstantiated(false);
  EXPECT_EQ(ModuleInfoOf(dsp), L"Simulated PP 1.2.3");
  EXPECT_EQ(Printed(), heading + "Not instantiated\n\n");
}

TEST_F(SkylakeObject, ProcessEnableReadsAsBothSwitches) {
  const Dsp dsp = CreateDsp();
  const CComBSTR name(L"AT3D-Process Enable");
  const struct {
    bool module;
    int32_t block;
    long value;
    const char* lines;
  } cases[] = {
      {true, 5, 1, "OK: PP Module Status: Enabled\nOK: PP FW Status: Enabled\n"},
      {true, 0, 0, "OK: PP Module Status: Enabled\nOK: PP FW Status: Disabled\n"},
      {false, 1, 0, "OK: PP Module Status: Disabled\nOK: PP FW Status: Enabled\n"},
  };
  for (const auto& row : cases) {
    driver.SetEnabled(row.module);
    driver.SetBlock(kAt3d, sim::Pack(row.block, 0, 0, 0));
    driver.ClearRequests();
    VARIANT value{};
    EXPECT_EQ(dsp->get_Property(name.Get(), TRUE, &value), S_OK);
    EXPECT_THAT(driver.Requests(), EachWithSetDefault());
    EXPECT_THAT(std::pair(value.vt, value.lVal), Pair(VT_I4, row.value));
    EXPECT_EQ(Printed(), row.lines);
  }

  VARIANT value{};
  driver.Faults().At(0, Fault::kFail);
  EXPECT_EQ(dsp->get_Property(name.Get(), FALSE, &value), driver.kFailed);
  driver.Faults().At(1, Fault::kRefuse);
  EXPECT_EQ(dsp->get_Property(name.Get(), FALSE, &value), driver.kRefused);
  EXPECT_EQ(Printed(), "OK: PP Module Status: Disabled\nError: failed to get AT3D FW status.\n");
  EXPECT_EQ(dsp->get_Property(CComBSTR(L"AT3D-Bass Gain").Get(), FALSE, &value), E_NOTIMPL);
  EXPECT_EQ(dsp->get_Property(nullptr, FALSE, &value), E_NOTIMPL);
  EXPECT_EQ(value.vt, VT_EMPTY);
}

TEST_F(SkylakeObject, ApoEnableSetsBothSwitchesAndReportsEitherFailing) {
  const Dsp dsp = CreateDsp();
  driver.SetEnabled(false);
  driver.SetBlock(kAt3d, sim::Pack(0, I16(100), I16(200), 3, 1));
  driver.ClearRequests();
  EXPECT_EQ(dsp->put_APOEnable(5, 0x100), S_OK);
  EXPECT_EQ(driver.Block(kAt3d), sim::Pack(5, I16(100), I16(200), 3, 1));
  EXPECT_TRUE(driver.IsEnabled());
  EXPECT_THAT(driver.Requests(), EachWithSetDefault());
  EXPECT_FALSE(EventWasSet());

  for (size_t request = 0; request < 3; ++request) {
    driver.Faults().At(request, Fault::kRefuse);
    EXPECT_EQ(dsp->put_APOEnable(1, FALSE), E_FAIL) << request;
  }

  driver.SetBlock(kAt3d, sim::Pack(1, I16(100)));
  driver.ClearRequests();
  EXPECT_EQ(dsp->put_APOEnable(0, FALSE), E_FAIL);
  EXPECT_THAT(driver.Writes(), IsEmpty()) << "Half a block was written back.";
  EXPECT_FALSE(driver.IsEnabled());
}

TEST_F(SkylakeObject, EachObjectKeepsToItsOwnEndpoint) {
  sim::Endpoint& headphones = AddEndpointWith({}, {.name = L"Headphones"});
  const sim::SkylakeDriver& otherDriver = sim::AddSkylakeDsp(machine, headphones);
  const Dsp first = DspOf(Open(speakers));
  const Dsp second = CreateDsp();
  std::wstring id = headphones.Id();
  ASSERT_EQ(second->put_dspDeviceId(id.data()), S_OK);
  std::ranges::fill(id, L'x');  // The text is the client's.

  EXPECT_EQ(PutNumber(first, L"AT3D-Bass Gain", 1), S_OK);
  EXPECT_EQ(PutNumber(second, L"AT3D-Bass Gain", 2), S_OK);
  EXPECT_EQ(driver.Block(skylake::kTone), sim::Pack(0, 1, 0));
  EXPECT_EQ(otherDriver.Block(skylake::kTone), sim::Pack(0, 2, 0));

  // An endpoint that cannot be reached again is a failure for as long as that lasts, not an object without a DSP.
  driver.Faults().From(0, Fault::kFail);
  const CComBSTR file = DspConfigFile(skylake::FullMode());
  EXPECT_EQ(first->ProcessConfigFile(file.Get(), nullptr, FALSE), E_FAIL);
  EXPECT_EQ(first->ProcessConfigFile(file.Get(), nullptr, FALSE), E_FAIL);
  driver.Faults().Clear();
  EXPECT_EQ(first->ProcessConfigFile(file.Get(), nullptr, FALSE), S_OK);
  EXPECT_THAT(otherDriver.Writes(), SizeIs(1));

  EXPECT_EQ(second->put_dspDeviceId(id.data()), E_FAIL);
  EXPECT_EQ(ApiVersionOf(second), std::nullopt);
  EXPECT_EQ(first->put_APOEnable(1, FALSE), S_OK);
}

TEST_F(SkylakeObject, TheDriverOutlivesTheObjectAndIsLeftAtUnload) {
  DspOf(Open(speakers));
  ASSERT_THAT(driver.RegisteredEvents(), SizeIs(1));
  EXPECT_TRUE(SetEvent(driver.RegisteredEvents()[0]));
  EXPECT_TRUE(EventWasSet());

  Reload();
  EXPECT_THAT(driver.RegisteredEvents(), IsEmpty());
}

TEST_F(SkylakeObject, AnUnloadAfterCoUninitializeLeavesTheDriverAlone) {
  CreateDsp();
  driver.ClearRequests();
  CoUninitialize();
  dll.Unload();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  EXPECT_THAT(driver.Requests(), IsEmpty());
  ASSERT_EQ(driver.References(), 1);
  driver.Release();
}

// A client that uses the DSP and exits. By then the driver's code is gone, so any call into it is fatal.
[[noreturn]] void UseDspAndExit(bool uninitialize) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const client::Dll dll;
  IKsControl* control = nullptr;
  {
    sim::Machine machine(dll.Handle());
    sim::SkylakeDriver& driver = sim::AddSkylakeDsp(machine, machine.AddEndpoint());
    dll.Create<ZELAPOIntelDSP, IZELAPOIntelDSP>();
    if (driver.References() != 1) std::exit(1);
    control = &driver;
  }
  if (uninitialize) CoUninitialize();

  static std::array<void (*)(), 6> fatalTable;
  fatalTable.fill([] { TerminateProcess(GetCurrentProcess(), 2); });
  *reinterpret_cast<void**>(control) = fatalTable.data();
  std::exit(0);
}

TEST(IntelDeathTest, AnExitingProcessNeverCallsTheDriver) {
  EXPECT_EXIT(UseDspAndExit(true), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(UseDspAndExit(false), testing::ExitedWithCode(0), "");
}

}  // namespace
