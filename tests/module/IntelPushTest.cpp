/*
 * Pushes controls through the DSP object and checks what reaches a simulated driver. A test hands
 * over a mode object or a configuration file, then compares the driver's recorded requests, the
 * result code, the change event and the log. The Skylake fixture sets up an endpoint, its driver
 * and a DSP object, and starts with an empty request list. Asking for the event or the printed
 * text uses it up, so a test that pushes repeatedly has to ask after each push to tell them apart.
 */
#include <chrono>
#include <future>

#include "sim/BroadwellDriver.h"
#include "sim/SkylakeDsp.h"
#include "tests/module/ClientMode.h"
#include "tests/module/IntelTest.h"
#include "tests/module/SkylakeMode.h"

using namespace skylake;
using sim::Fault;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using Request = sim::SkylakeDriver::Request;

namespace {

constexpr size_t kReadBackRequests = 12;

// std::stol throws on text that is not a number, so controls can be given here only by number.
// Names are widened char by char, which suits ASCII names.
std::shared_ptr<ClientMode> ModeWith(const ControlTexts& controls) {
  const auto mode = std::make_shared<ClientMode>();
  for (const auto& [name, text] : controls) mode->controls.push_back({{name.begin(), name.end()}, std::stol(text)});
  return mode;
}

// merge() takes over only the names that the changes lack, so a changed control keeps its new
// value: "AT3D-Bass Gain" given as 13 stays 13.
ControlTexts FullModeWith(ControlTexts changes) {
  changes.merge(FullMode());
  return changes;
}

class SkylakePush : public IntelTest {
 protected:
  // This body runs after the members below are initialized, so requests made while creating them
  // do not count as the test's own.
  SkylakePush() { driver.ClearRequests(); }
  ~SkylakePush() override { EXPECT_THAT(driver.Complaints(), IsEmpty()); }

  HRESULT Write(const ControlTexts& controls, const wchar_t* techName = nullptr) {
    return dsp->WriteControls(ModeWith(controls).get(), CComBSTR(techName).Get(), FALSE);
  }

  // Expects one complete push of FullMode(), with the same blocks, bytes and order. The two
  // filters carry setDefault whatever the caller asked for.
  void ExpectFullModePushed(bool setDefault) {
    std::vector<std::pair<uint32_t, sim::Bytes>> writes;
    for (const Request& write : driver.Writes()) {
      writes.emplace_back(write.parameterId, write.data);
      EXPECT_EQ(write.setDefault, setDefault || write.parameterId == kLeftFilter || write.parameterId == kRightFilter);
    }
    EXPECT_EQ(writes, FullModeWrites());

    // Then the module is switched on, and the twelve blocks are read back.
    const std::vector<Request> requests = driver.Requests();
    // The span below takes 13 elements, the switch and twelve reads, so a shorter list has to end
    // this function here.
    ASSERT_GT(requests.size(), kReadBackRequests);
    const std::span last = std::span(requests).last(kReadBackRequests + 1);
    EXPECT_EQ(last[0].property, sim::SkylakeDriver::Property::kEnabled);
    EXPECT_EQ(last[0].data, sim::Bytes{1});
    EXPECT_EQ(last[0].setDefault, setDefault);
    // The ids run on from kAt3d without a gap, and the reads do not carry setDefault even when the
    // writes do.
    for (uint32_t id = kAt3d; const Request& read : last.subspan(1)) {
      EXPECT_EQ(std::tuple(read.parameterId, read.isWrite, read.setDefault), std::tuple(id++, false, false));
    }
    EXPECT_THAT(Printed(),
                EndsWith("OK: [Verify: AT3D parameters to/From DSP] CZELAPOIntelDSP::SetControlParams() succeeded.\n"));
    EXPECT_TRUE(EventWasSet());
  }

  // Without this, blocks left by an earlier push of the same mode would make a lost write look as
  // if it had arrived.
  void ZeroTheDsp() {
    for (const auto& [id, bytes] : FullModeWrites()) driver.SetBlock(id, sim::Bytes(bytes.size()));
    driver.SetEnabled(false);
  }

  // The order of these members matters: the driver is attached to the endpoint, and the DSP object
  // is created once both exist.
  sim::Endpoint& speakers = AddEndpointWith(FullMode());
  sim::SkylakeDriver& driver = sim::AddSkylakeDsp(machine, speakers);
  CComPtr<IZELAPOIntelDSP4> dsp = CreateDsp();
};

TEST_F(SkylakePush, AModeObjectArrivesWholeAndInOrder) {
  const auto endpoint = Open(speakers);
  EXPECT_EQ(DspOf(endpoint)->WriteControls(CurrentModeOf(endpoint).Get(), nullptr, FALSE), S_OK);
  ExpectFullModePushed(false);
}

TEST_F(SkylakePush, AFileArrivesTheSameAndItsPrivateControlsWin) {
  // The public control says 1 and the private one names a technology. The writes match those of
  // FullMode() only if the private value replaces the public one.
  const CComBSTR file = DspConfigFile(FullModeWith({{"AT3D-Main Tech", "1"}}), {{"AT3D-Main Tech", "AT3D-RC3D"}});
  CComBSTR error;
  // The flag is 0x100 because its low byte is zero: cutting it down to one byte would turn it into
  // FALSE, and the writes would lack setDefault.
  EXPECT_EQ(dsp->ProcessConfigFile(file.Get(), error.Put(), 0x100), S_OK);
  EXPECT_EQ(error.Get(), nullptr);
  ExpectFullModePushed(true);
}

TEST_F(SkylakePush, AFileWithoutOneDefaultDspModeIsRejected) {
  const std::string dspMode = ModeXml("Music", FullMode(), {}, "dsp");
  // In turn: no file at all, a file whose mode was not written as a "dsp" one, and a file with two
  // default modes.
  for (const std::wstring& path : {machine.Files().Path(L"missing.xml"), speakers.ConfigPath(),
                                   machine.Files().Write(L"twice.xml", ConfigXml(dspMode + dspMode))}) {
    EXPECT_EQ(dsp->ProcessConfigFile(CComBSTR(path.c_str()).Get(), nullptr, FALSE), E_FAIL) << path;
  }
  EXPECT_THAT(driver.Requests(), IsEmpty());
  EXPECT_FALSE(EventWasSet());
}

TEST_F(SkylakePush, FourTechnologyNamesSendOnlyTheFilters) {
  for (const wchar_t* name : {L"HPF", L"PEQLEFT", L"PEQRIGHT", L"PEQALL"}) {
    EXPECT_EQ(Write(FullMode(), name), S_OK);
    EXPECT_THAT(driver.WrittenIds(), ElementsAre(kLeftFilter, kRightFilter)) << name;
    EXPECT_TRUE(EventWasSet());
    // The recorded ids pile up otherwise, and the second name would see four of them instead of
    // two.
    driver.ClearRequests();
  }
  // The names are case-sensitive. An unknown one is no error but pushes everything, as no name
  // does.
  EXPECT_EQ(Write(FullMode(), L"hpf"), S_OK);
  ExpectFullModePushed(false);
}

TEST_F(SkylakePush, AnUnusableBlockFailsThePushButStopsNoOther) {
  // A bass gain of 13 makes the tone block unusable. The other blocks are still sent, hence one
  // write fewer than usual, but the push fails and the event stays unset.
  EXPECT_EQ(Write(FullModeWith({{"AT3D-Process Enable", "0"}, {"AT3D-Bass Gain", "13"}})), E_FAIL);
  EXPECT_EQ(driver.Writes().size(), FullModeWrites().size() - 1);
  EXPECT_THAT(driver.WrittenIds(), Each(testing::Ne(kTone)));
  EXPECT_FALSE(driver.IsEnabled());
  EXPECT_TRUE(machine.Log().Contains("Error: failed to set AT3D parameters\n"));
  EXPECT_FALSE(EventWasSet());
}

TEST_F(SkylakePush, OnlyTheComparedFieldsMustReadBackAsSent) {
  const struct {
    uint32_t id;
    size_t offset;
    HRESULT result;
  } cases[] = {
      {kAt3d, 12, E_FAIL},
      {kAdvGain, 11, S_OK},
      {kCommon, 0, S_OK},
      {kTone, 4, E_FAIL},
  };
  ASSERT_EQ(Write(FullMode()), S_OK);
  const std::vector<Request> requests = driver.Requests();
  for (const auto& [id, offset, result] : cases) {
    // The DSP keeps a block with one other byte, and says nothing.
    sim::Bytes block = FullModeBlocks()[id];
    block[offset] ^= 1;
    driver.SetBlock(id, block);
    // A push writes before it reads back, so the first request with this id is the write. Its
    // index comes from the first push and fits the later ones because each sends the same
    // sequence.
    driver.Faults().At(static_cast<size_t>(std::ranges::find(requests, id, &Request::parameterId) - requests.begin()),
                       Fault::kLie);
    machine.Log().Clear();
    EXPECT_EQ(Write(FullMode()), result) << std::hex << id << " at " << offset;
    EXPECT_EQ(machine.Log().Count("| i="), result == S_OK ? 0u : 1u);
  }
  // The log was cleared before each case, so this line belongs to the tone block. Its byte 4 is
  // the low byte of the bass gain: 6 was sent, and 6 ^ 1 = 7 was kept. The logged i is not the
  // offset within the block.
  EXPECT_TRUE(machine.Log().Contains("| i=188, 0x06, 0x07\n"));
}

TEST_F(SkylakePush, AFaultAtAnyOneRequestNeverHidesALostBlock) {
  const auto mode = ModeWith(FullMode());
  ASSERT_EQ(dsp->WriteControls(mode.get(), nullptr, FALSE), S_OK);
  // This also resets the event, so that the first round below does not see the one from this push.
  ASSERT_TRUE(EventWasSet());
  const std::vector<Request> requests = driver.Requests();

  for (const Fault fault : {Fault::kFail, Fault::kLie}) {
    for (size_t i = 0; i < requests.size(); ++i) {
      ZeroTheDsp();
      driver.Faults().At(i, fault);
      const HRESULT result = dsp->WriteControls(mode.get(), nullptr, FALSE);
      const Request& request = requests[i];
      // The common block is not compared; the sample rate and the module's switch are not read back.
      const bool unverified = request.parameterId == kCommon || request.parameterId == kConfig || !request.parameterId;
      // A block that is compared gives away either fault, at its write or at its read. For the
      // others only a write that fails outright is noticed: a failed read of the common block
      // passes, and so does a lie about the sample rate.
      const bool noticed = !unverified || (fault == Fault::kFail && request.isWrite);
      EXPECT_EQ(FAILED(result), noticed) << "request " << i << ", fault " << static_cast<int>(fault);
      EXPECT_EQ(EventWasSet(), result == S_OK);
      machine.Log().Clear();
    }
  }
}

TEST_F(SkylakePush, PropertiesSeeTheControlsOfTheLastModeObjectOnly) {
  const auto putMaximum = [&] { return PutNumber(dsp, L"AT3D-Definition Max Level", 100); };  // Needs the level.
  ASSERT_EQ(Write(FullMode()), S_OK);
  ASSERT_TRUE(EventWasSet());
  driver.ClearRequests();
  // An empty mode succeeds and sets the event without a single request, and it does not wipe out
  // the level that the next property needs.
  EXPECT_EQ(Write({}), S_OK);
  EXPECT_THAT(driver.Requests(), IsEmpty());
  EXPECT_TRUE(EventWasSet());
  EXPECT_EQ(putMaximum(), S_OK);
  EXPECT_EQ(sim::ReadAt<int16_t>(driver.Block(kCommon), 36), 18022);  // 55 %

  // A push from a file leaves the properties without the level, although the file contains it and
  // an earlier mode object supplied it.
  ASSERT_EQ(dsp->ProcessConfigFile(DspConfigFile(FullMode()).Get(), nullptr, FALSE), S_OK);
  EXPECT_EQ(putMaximum(), E_ABORT);
}

TEST_F(SkylakePush, AModeThatCannotBeReadPushesNothing) {
  const auto mode = ModeWith(FullMode());
  mode->Fail("get_Value", E_ACCESSDENIED, 40);
  EXPECT_EQ(dsp->WriteControls(mode.get(), nullptr, FALSE), E_ACCESSDENIED);
  // Clears the first failure, so that the next result can come only from Next. The codes reach the
  // caller unchanged.
  mode->Fail("get_Value", S_OK);
  mode->Fail("Next", E_OUTOFMEMORY, 40);
  EXPECT_EQ(dsp->WriteControls(mode.get(), nullptr, FALSE), E_OUTOFMEMORY);
  // Next is still set to fail, but the enumerator is asked for first, so its code is the one
  // returned.
  mode->Fail("get_NUVAPOControlEnumerator", E_UNEXPECTED);
  EXPECT_EQ(dsp->WriteControls(mode.get(), nullptr, FALSE), E_UNEXPECTED);
  EXPECT_THAT(driver.Requests(), IsEmpty());
  EXPECT_FALSE(EventWasSet());
}

TEST_F(SkylakePush, NamelessControlsAreSkippedAndALaterNamesakeWins) {
  const auto mode = ModeWith(FullModeWith({{"AT3D-Bass Gain", "1"}, {"", "1"}}));
  // The map can hold a name once, so the namesake is appended by hand. It comes after the 1, and
  // its 6 is the value that a full mode sends.
  mode->controls.push_back({L"AT3D-Bass Gain", 6});
  EXPECT_EQ(dsp->WriteControls(mode.get(), nullptr, FALSE), S_OK);
  EXPECT_EQ(machine.Log().Count("Warning: the last parameter is unrecognized by KTL.\n"), 1u);
  ExpectFullModePushed(false);
}

TEST_F(SkylakePush, AClientsModeMayWaitForAnotherThreadsDspObject) {
  const auto mode = ModeWith({{"AT3D-HPF Order", "2"}});
  std::vector<std::future<HRESULT>> others;
  mode->onNext = [&] {
    // The future must outlive this callback: the destructor of one from std::async waits without a
    // limit, which would turn a deadlock into a hang instead of a failed expectation after 20
    // seconds.
    others.push_back(std::async(std::launch::async, [&] {
      const ComApartment apartment(COINIT_APARTMENTTHREADED);
      return CreateDsp()->put_APOEnable(1, FALSE);
    }));
    EXPECT_EQ(others.back().wait_for(std::chrono::seconds(20)), std::future_status::ready);
  };
  EXPECT_EQ(dsp->WriteControls(mode.get(), CComBSTR(L"HPF").Get(), FALSE), S_OK);
  for (auto& other : others) EXPECT_EQ(other.get(), S_OK);
}

TEST_F(SkylakePush, TwoThreadsPushToTheirOwnEndpoints) {
  constexpr size_t kRounds = 8;
  sim::Endpoint& headphones = machine.AddEndpoint({.name = L"Headphones"});
  const sim::SkylakeDriver& otherDriver = sim::AddSkylakeDsp(machine, headphones);
  // Each thread needs its own COM apartment, declared first so that it outlives the thread's
  // objects. The bass gain marks the blocks, so that one sent to the wrong endpoint can be
  // recognized.
  const auto push = [&](std::wstring deviceId, const char* bassGain) {
    const ComApartment apartment(COINIT_APARTMENTTHREADED);
    const auto mode = ModeWith(FullModeWith({{"AT3D-Bass Gain", bassGain}}));
    const auto own = CreateDsp();
    EXPECT_EQ(own->put_dspDeviceId(deviceId.data()), S_OK);
    for (size_t round = 0; round < kRounds; ++round) EXPECT_EQ(own->WriteControls(mode.get(), nullptr, FALSE), S_OK);
  };
  auto other = std::async(std::launch::async, push, headphones.Id(), "2");
  push(speakers.Id(), "1");
  other.get();

  const auto tonesSentTo = [](const sim::SkylakeDriver& target) {
    std::vector<sim::Bytes> tones;
    for (const Request& write : target.Writes()) {
      if (write.parameterId == kTone) tones.push_back(write.data);
    }
    return tones;
  };
  // Eight rounds give eight equal tone blocks per driver. A stray block would change the count or
  // show the other thread's gain, 2 instead of 1.
  EXPECT_EQ(tonesSentTo(driver), std::vector(kRounds, sim::Pack(1, 1, -4)));
  EXPECT_EQ(tonesSentTo(otherDriver), std::vector(kRounds, sim::Pack(1, 2, -4)));
}

using BroadwellPush = IntelTest;

TEST_F(BroadwellPush, AMissingControlAbortsWithItsNameAndWithoutTheEvent) {
  const auto& driver = machine.AddDriver<sim::BroadwellDriver>();
  const auto dsp = CreateDsp();
  const ControlTexts controls = {{"OPALSN-Process Enable", "1"}};
  const CComBSTR file = DspConfigFile(controls);
  CComBSTR error;
  EXPECT_EQ(dsp->ProcessConfigFile(file.Get(), error.Put(), FALSE), E_ABORT);
  EXPECT_EQ(error.Text(), L"OPALSN-QSHD Input Gain - Can't find dB value");
  // Controls are sent as they are found: the enable value had already arrived when the missing
  // gain stopped the push.
  EXPECT_EQ(driver.Block(0), sim::Pack(1));
  EXPECT_EQ(dsp->ProcessConfigFile(file.Get(), nullptr, FALSE), E_ABORT);
  EXPECT_EQ(dsp->WriteControls(ModeWith(controls).get(), nullptr, FALSE), E_ABORT);
  EXPECT_FALSE(EventWasSet());
}

}  // namespace
