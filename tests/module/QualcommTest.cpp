/*
 * Checks the blocks that the DLL's INUVAPOQCDSP object sends to a simulated driver. A table of
 * control values becomes an endpoint, the DSP object is asked for through that endpoint, and
 * WriteControls turns a mode into requests. The driver records them, and the tests compare ids,
 * order, instance and contents with numbers worked out by hand, and filters by their response. The
 * record has to be cleared before a write if it is to show that write alone.
 */
#include <array>

#include "sim/QualcommDriver.h"
#include "tests/dspmath/Response.h"
#include "tests/module/ClientMode.h"
#include "tests/module/ModuleTest.h"

namespace {

using sim::Bytes;
using sim::Pack;
using sim::QualcommDriver;
using sim::ReadAt;
using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using Cascade = std::array<int32_t, 26>;

// The numbers do not give the order of sending: the limiter goes out before the equaliser, and the
// enable block, which has the lowest id, goes last.
constexpr uint32_t kEnable = 0x10005011;
constexpr uint32_t kWuxhd = 0x10005012;
constexpr uint32_t kWrhp = 0x10005013;
constexpr uint32_t kHpf = 0x10005014;
constexpr uint32_t kPeq = 0x10005015;
constexpr uint32_t kLimiter = 0x10005016;

// Controls by their names without the "SONAVERA-" that they all begin with.
using Numbers = std::map<std::string, int>;

// Five controls make six requests: Main Tech brings both WUXHD and WRHP, and Process Enable brings
// only the enable block, which accompanies the others too.
const Numbers kEveryBlock = {
    {"Process Enable", 1}, {"Main Tech", 1}, {"HPF Enable", 1}, {"Hard Limiter Enable", 1}, {"Link PEQ Enable", 1}};

Bytes Head(Bytes block, size_t size) {
  block.resize(size);
  return block;
}

// The first and the last word of a speaker's eight: the gain of its one-pole filter, a2 of its second resonator.
void ExpectSpeakerFilter(const Bytes& block, size_t offset, double hertz) {
  const double w = Radians(hertz);
  EXPECT_NEAR(ReadAt<int32_t>(block, offset) / 0x1p31, w / (w + 2 * std::sqrt(std::pow(10, 0.3) - 1)), 1e-6);
  // 28 bytes on lies the eighth 32-bit word. Its scale of 2^30 leaves room for coefficients down
  // to -2.
  EXPECT_NEAR(ReadAt<int32_t>(block, offset + 28) / 0x1p30, -std::exp(-1.75 * w / 1.34), 1e-6);
}

class QualcommTest : public ModuleTest {
 protected:
  // Runs after each test's body, so a malformed request fails even a test that looks only at
  // something else.
  ~QualcommTest() override { EXPECT_EQ(driver.MalformedRequests(), 0u); }

  // Each call adds another endpoint to the same machine. A control left out of the table is
  // absent, which is not the same as one set to 0.
  CComPtr<INUVEndpointInfo5> OpenWith(const Numbers& numbers, const sim::EndpointDescription& description = {}) {
    ControlTexts controls;
    for (const auto& [name, value] : numbers) controls["SONAVERA-" + name] = std::to_string(value);
    return Open(AddEndpointWith(controls, description));
  }

  static CComPtr<INUVAPOQCDSP> DspOf(const CComPtr<INUVEndpointInfo5>& endpoint) {
    return Get(endpoint, &INUVEndpointInfo::GetQCDSPInterface);
  }

  // Leaves the result to the caller, so tests that expect a failure use this and not Push.
  HRESULT Write(const CComPtr<INUVEndpointInfo5>& endpoint) {
    driver.Clear();
    return DspOf(endpoint)->WriteControls(CurrentModeOf(endpoint).Get());
  }

  void Push(const Numbers& numbers) { EXPECT_EQ(Write(OpenWith(numbers)), S_OK); }

  // A cascade is 26 words, 104 bytes. It starts at 4 in the high-pass block, and in the
  // equaliser's at 12 for the left channel and at 12 + 104 = 116 for the right.
  double Level(uint32_t id, size_t offset, double hertz) const {
    return Decibels(Response(ReadAt<Cascade>(driver.Block(id), offset), hertz));
  }

  QualcommDriver& driver = machine.AddDriver<QualcommDriver>();
};

TEST_F(QualcommTest, AFullModeGivesEveryBlockInOrder) {
  Numbers mode = {
      {"WUXHDX Input Gain", -6},
      {"WUXHDX Output Gain", -12},
      {"WUXHDX Bypass Gain", -999},
      {"WUXHDX NUV3D Center Level", 10},
      {"WUXHDX NUV3D Space Level", -1},
      {"WRHP Input Gain", -20},
      {"WRHP Output Gain", 3},
      {"WRHP Bypass Gain", -40},
      {"SG Level", 50},
      {"Definition Level", 25},
      {"LVHD Level", 75},
      {"LVHD Compressor Level", 20},
      {"LVHD Split Analysis Enable", 1},
      {"LVHD Speaker Audio Custom Size", 120},
      {"LVHD Speaker Analysis Custom Size", 200},
      {"HPF Order", 8},
      {"HPF Frequency", 400},
      {"Hard Limiter Input Gain", 6},
      {"Hard Limiter Output Gain", -6},
      {"Hard Limiter Bypass Gain", -12},
      {"Hard Limiter Boost Offset", -20},
      {"Hard Limiter Limit Level", 30},
  };
  mode.insert(kEveryBlock.begin(), kEveryBlock.end());
  Push(mode);

  using Words = std::array<int16_t, 8>;
  EXPECT_THAT(driver.WrittenIds(), ElementsAre(kWuxhd, kWrhp, kHpf, kLimiter, kPeq, kEnable));
  // Process Enable gives 0x01, Main Tech 1 gives 0x02, HPF 0x08, PEQ 0x10 and the limiter 0x20,
  // together 0x3B. Bit 0x04 belongs to Main Tech 4.
  EXPECT_EQ(driver.Block(kEnable), (Bytes{0x3B, 0, 0, 0, 0, 0, 0, 0}));
  // Gains become fractions of 32768: -6 dB is 0.5012, so 16423, and -999 dB vanishes to 0. So do
  // percentages: 50 gives 16384 and 10 gives 3277, while a Space Level of -1 ends at the upper
  // limit, 32767.
  EXPECT_EQ(Head(driver.Block(kWuxhd), 28),
            Pack(0x188, Words{16423, 8231, 0, 16384, 8192, 3277, 32767, 0}, 0x40000000, int16_t{24576}, int16_t{6554}));
  // +3 dB is a factor of 1.41, too much for 16 signed bits at this scale, so it saturates at
  // 32767. -40 dB is rounded from 327.68 to 328.
  EXPECT_EQ(Head(driver.Block(kWrhp), 24), Pack(0x08, std::array<int16_t, 6>{3277, 32767, 328, 16384, 8192, 0},
                                                0x10000000, int16_t{24576}, int16_t{6554}));
  // Input and output gains are scaled by 8192 here, which leaves room above 0 dB: 6 dB is 1.9953
  // and gives 16345. The bypass gain keeps 32768, and the boost offset has 2^23, so -20 dB gives
  // 838861.
  EXPECT_EQ(driver.Block(kLimiter),
            Pack(std::array<int16_t, 4>{16345, 4106, 8231, 0}, 22, 838861, int16_t{9830}, int16_t{0}, 1));
  // With split analysis the first filter follows the audio size and the second the analysis size.
  // Each takes eight words, so the second starts 32 bytes after the first.
  ExpectSpeakerFilter(driver.Block(kWuxhd), 28, 120);
  ExpectSpeakerFilter(driver.Block(kWuxhd), 60, 200);
  ExpectSpeakerFilter(driver.Block(kWrhp), 24, 120);
  ExpectSpeakerFilter(driver.Block(kWrhp), 56, 200);
  EXPECT_TRUE(machine.Log().Contains("| WUXHD LV Analysis: 200, LV Audio: 120\n"));
  EXPECT_TRUE(machine.Log().Contains("| WRHP LV Analysis: 200, LV Audio: 120\n"));
  EXPECT_TRUE(machine.Log().Contains("| Added SONAVERA-Hard Limiter Limit Level\n"));

  EXPECT_EQ(ReadAt<int32_t>(driver.Block(kHpf), 0), 8);
  // Order 8 falls by 8 * 6.02 dB per octave, so one octave below the corner the level is -48.2 dB.
  EXPECT_NEAR(Level(kHpf, 4, 200), -48.2, 0.1);
  EXPECT_NEAR(Level(kHpf, 4, 400), -3.01, 0.02);
  EXPECT_NEAR(Level(kHpf, 4, 4000), 0, 0.02);
}

TEST_F(QualcommTest, TheBoostOffsetIsRoundedInSinglePrecisionAndSaturated) {
  // From 0 to 6 dB the product is a whole number already, and the half added in single precision makes odd ones even:
  // 2^23 times the float nearest 10^(1/20) is 9412173, and 9412173.5 lies halfway between two floats.
  const std::pair<int, int32_t> cases[] = {{-999, 0},     {1, 9412174},    {2, 10560632},   {5, 14917290},
                                           {6, 16737474}, {30, 265271072}, {49, INT32_MAX}, {INT32_MAX, INT32_MAX}};
  // The word passes INT32_MAX at a factor of 256, about 48.2 dB, so 49 is the first whole number
  // of decibels that saturates.
  for (const auto& [decibels, word] : cases) {
    Push({{"Hard Limiter Enable", 1}, {"Hard Limiter Boost Offset", decibels}});
    EXPECT_EQ(ReadAt<int32_t>(driver.Block(kLimiter), 12), word) << decibels;
  }
}

TEST_F(QualcommTest, EachSwitchSetsItsOwnBits) {
  // With none of these switches on, the WUXHD word is 0x180. Its part from 0x100 up is the NUV3D
  // mode plus one: mode 0 gives 0x100, 1 gives 0x200, 2 gives 0x300, and both 7 and -1 give 0x400.
  const struct {
    const char* name;
    int value;
    uint32_t wuxhd;
    uint32_t wrhp;
  } cases[] = {
      {"Limit Enable", 1, 0x181, 0x01},
      {"WUXHDX Enhance Mode", 1, 0x182, 0},
      {"LVHD Enable", 1, 0x184, 0x04},
      {"LVHD Split Analysis Enable", 1, 0x188, 0x08},
      {"SG Enable", 1, 0x190, 0x02},
      {"Definition Enable", -1, 0x1A0, 0x40},
      {"LVHD Mode", 2, 0x1C0, 0x80},
      {"WRHP WR Decoder Enable", 1, 0x180, 0x10},
      {"WRHP WR Decoder Mode", 1, 0x180, 0x20},
      {"WUXHDX NUV3D Mode", 1, 0x280, 0},
      {"WUXHDX NUV3D Mode", 2, 0x380, 0},
      {"WUXHDX NUV3D Mode", 7, 0x480, 0},
      {"WUXHDX NUV3D Mode", -1, 0x480, 0},
  };
  for (const auto& [name, value, wuxhd, wrhp] : cases) {
    // Main Tech at 0 is enough to have both blocks sent, since its presence decides that.
    Push({{"Main Tech", 0}, {name, value}});
    EXPECT_EQ(ReadAt<uint32_t>(driver.Block(kWuxhd), 0), wuxhd) << name << ' ' << value;
    EXPECT_EQ(ReadAt<uint32_t>(driver.Block(kWrhp), 0), wrhp) << name << ' ' << value;
  }
}

TEST_F(QualcommTest, ABlockIsSentWhenItsControlIsPresentAndEnabledWhenThatIsSet) {
  const struct {
    const char* name;
    int value;
    uint8_t features;
    std::vector<uint32_t> blocks;
  } cases[] = {
      {"Process Enable", 1, 0x01, {kEnable}},           {"Main Tech", 1, 0x02, {kWuxhd, kWrhp, kEnable}},
      {"Main Tech", 4, 0x04, {kWuxhd, kWrhp, kEnable}}, {"HPF Enable", 1, 0x08, {kHpf, kEnable}},
      {"Link PEQ Enable", 1, 0x10, {kPeq, kEnable}},    {"Hard Limiter Enable", 1, 0x20, {kLimiter, kEnable}},
  };
  const auto dsp = DspOf(OpenWith(kEveryBlock));  // One for all, so that anything it kept would show.
  // The limiter's row has to stay last: the check after the loop reads the block of the final
  // pass, where that control is present but 0.
  for (const auto& test : cases) {
    for (const int value : {test.value, 0}) {
      driver.Clear();
      EXPECT_EQ(dsp->WriteControls(CurrentModeOf(OpenWith({{test.name, value}})).Get()), S_OK);
      EXPECT_EQ(driver.WrittenIds(), test.blocks) << test.name;
      EXPECT_EQ(driver.Block(kEnable).at(0), value ? test.features : 0) << test.name;
    }
  }
  // Missing gains are 0 dB.
  EXPECT_EQ(driver.Block(kLimiter), Pack(std::array<int16_t, 4>{8192, 8192, 32767, 0}, 22, 8388608, 0, 1));
}

TEST_F(QualcommTest, WithoutSplitAnalysisBothSpeakerFiltersFollowTheAudioSize) {
  Push({{"Main Tech", 1}, {"LVHD Speaker Audio Custom Size", 120}, {"LVHD Speaker Analysis Custom Size", 200}});
  ExpectSpeakerFilter(driver.Block(kWuxhd), 28, 120);
  ExpectSpeakerFilter(driver.Block(kWuxhd), 60, 120);
}

TEST_F(QualcommTest, EqualiserBandsAreDesignedEnabledOrNotAndMissingOnesPassTheSignal) {
  Push({{"Link PEQ Enable", 1},
        {"PEQ Left Band 0 Enable", 1},
        {"PEQ Left Band 3 Enable", 1},
        {"PEQ Right Band 1 Enable", 1},
        {"PEQ Left Band 3 Frequency", 1000},
        {"PEQ Left Band 3 Gain", 6},
        {"PEQ Left Band 3 Q Factor", 200},
        {"PEQ Right Band 2 Frequency", 3000},
        {"PEQ Right Band 2 Gain", -9},
        {"PEQ Right Band 2 Q Factor", 400}});

  EXPECT_EQ(Head(driver.Block(kPeq), 12), Pack(0x293, 0x10001000, 0x1000));
  EXPECT_NEAR(Level(kPeq, 12, 1000), 6, 0.01);
  EXPECT_NEAR(Level(kPeq, 12, 1200), 3.71, 0.02);  // The skirt shows the Q.
  EXPECT_NEAR(Level(kPeq, 12, 20), 0, 0.01);
  // Right band 2 has no enable control, yet its -9 dB is in the coefficients.
  EXPECT_NEAR(Level(kPeq, 116, 3000), -9, 0.01);
  EXPECT_NEAR(Level(kPeq, 116, 20), 0, 0.01);

  // A frequency has no sign, so this one is beyond the range and its channel goes out empty.
  Push({{"Link PEQ Enable", 1}, {"PEQ Left Band 1 Frequency", -1000}, {"PEQ Left Band 1 Q Factor", 100}});
  // -1000 read as unsigned is 4294966296. One such band turns the whole left cascade into zeros,
  // not into a pass-through, while the right channel still passes the signal.
  EXPECT_EQ(ReadAt<Cascade>(driver.Block(kPeq), 12), Cascade{});
  EXPECT_NEAR(Level(kPeq, 116, 1000), 0, 0.01);
}

TEST_F(QualcommTest, AHighPassThatDoesNotFitIsNeitherSentNorEnabled) {
  // The full mode above uses order 8, so 9 is the first beyond the range. The block is left out
  // and its bit 0x08 with it, although HPF Enable is 1.
  for (const int order : {-1, 9, INT32_MAX}) {
    Push({{"Process Enable", 1}, {"HPF Enable", 1}, {"HPF Order", order}, {"HPF Frequency", 100}});
    EXPECT_THAT(driver.WrittenIds(), ElementsAre(kEnable));
    EXPECT_EQ(driver.Block(kEnable).at(0), 0x01);
    EXPECT_TRUE(machine.Log().Contains("HPF order " + std::to_string(order) + " is outside"));
  }
  // One that only cannot be designed goes out empty.
  Push({{"HPF Enable", 1}, {"HPF Order", 2}, {"HPF Frequency", 24000}});
  EXPECT_EQ(driver.Block(kHpf), Pack(2, Cascade{}));
}

TEST_F(QualcommTest, TheFormFactorComesFromTheEndpointOrTheClientAndAddressesEveryBlock) {
  // Form factor 3 selects instance 2, while 1 and 5 select 1. 0x10003 counts as 3, and a property
  // that is missing or holds text leaves instance 0.
  const std::pair<std::optional<sim::Device::PropertyValue>, uint32_t> cases[] = {
      {3u, 2}, {0x10003u, 2}, {1u, 1}, {5u, 1}, {std::nullopt, 0}, {L"3", 0}};
  for (const auto& [formFactor, instance] : cases) {
    EXPECT_EQ(Write(OpenWith({{"Process Enable", 1}}, {.formFactor = formFactor})), S_OK);
    EXPECT_THAT(driver.Requests(), ElementsAre(Field(&QualcommDriver::Request::instance, instance)));
  }
  EXPECT_EQ(machine.Log().Count("| CNUVAPOQCDSP::init\n"), std::size(cases));
  EXPECT_EQ(machine.Log().Count("| Opened property store for device\n"), std::size(cases));
  EXPECT_TRUE(machine.Log().Contains("| QC form factor set to 2 from endpoint 3\n"));
  EXPECT_TRUE(machine.Log().Contains("| QC form factor set to 1 from endpoint 5\n"));

  const auto endpoint = OpenWith(kEveryBlock);
  const auto dsp = DspOf(endpoint);
  EXPECT_EQ(dsp->put_EndpointFormFactor(NUV_SONAVERA_BLUETOOTH), S_OK);
  EXPECT_EQ(dsp->put_EndpointFormFactor(NUV_SONAVERA_DEVICE_COUNT), E_INVALIDARG);
  EXPECT_EQ(dsp->put_EndpointFormFactor(Forged<_NUVSonaveraDeviceType>(-1)), E_INVALIDARG);
  EXPECT_EQ(dsp->get_EndpointFormFactor(nullptr), E_POINTER);
  EXPECT_EQ(Get(dsp, &INUVAPOQCDSP::get_EndpointFormFactor), NUV_SONAVERA_BLUETOOTH);
  driver.Clear();
  // Written through the object that was given the form factor, since Write would ask the endpoint
  // for the interface again.
  EXPECT_EQ(dsp->WriteControls(CurrentModeOf(endpoint).Get()), S_OK);
  EXPECT_THAT(driver.Requests(),
              testing::AllOf(testing::SizeIs(6), Each(Field(&QualcommDriver::Request::instance, 4))));
}

TEST_F(QualcommTest, OfTwoControlsWithOneDisplayNameTheLaterCounts) {
  // The first control alone would give 0x02.
  EXPECT_EQ(Write(Open(AddEndpointWith({{"MFX:SONAVERA-Main Tech", "1"}, {"SONAVERA-Main Tech", "4"}}))), S_OK);
  EXPECT_EQ(driver.Block(kEnable).at(0), 0x04);
}

TEST_F(QualcommTest, AModeWithoutANamedControlSendsNothing) {
  // The catalogue lacks the control, so it has no display name.
  const auto endpoint =
      Open(machine.AddEndpoint({.configXml = ConfigXml(ModeXml("Music", {{"SONAVERA-Main Tech", "1"}}))}));
  EXPECT_EQ(Write(endpoint), E_FAIL);
  EXPECT_TRUE(machine.Log().Contains("| CNUVOperatingMode::GetValue |  SONAVERA-Main Tech: 1\n"));
  EXPECT_EQ(DspOf(endpoint)->WriteControls(nullptr), E_POINTER);
  EXPECT_THAT(driver.Requests(), IsEmpty());
}

TEST_F(QualcommTest, AModeThatCannotBeReadWholeSendsNothingAndGivesItsFailure) {
  const auto dsp = DspOf(OpenWith({}));
  const auto mode = std::make_shared<ClientMode>();
  mode->controls = {{L"SONAVERA-Process Enable", 1}, {L"SONAVERA-Main Tech", 1}};

  // The 1 lets the first value be read, so the failure meets a half-read mode. Nothing may go out
  // then, not even what was read.
  mode->Fail("get_Value", E_ACCESSDENIED, 1);
  EXPECT_EQ(dsp->WriteControls(mode.get()), E_ACCESSDENIED);
  mode->Fail("get_NUVAPOControlEnumerator", E_UNEXPECTED);
  EXPECT_EQ(dsp->WriteControls(mode.get()), E_UNEXPECTED);
  EXPECT_THAT(driver.Requests(), IsEmpty());

  // The value of a control without a name is not needed.
  const auto other = std::make_shared<ClientMode>();
  other->controls = {{L"SONAVERA-Process Enable", 1}, {L"", 1}};
  other->Fail("get_Value", E_ACCESSDENIED, 1);
  EXPECT_EQ(dsp->WriteControls(other.get()), S_OK);
}

TEST_F(QualcommTest, AFailedRequestIsLoggedAndStopsNoOther) {
  const auto endpoint = OpenWith(kEveryBlock);
  // The failing request moves through all six places. The log is not cleared between passes, so
  // its count grows by one each time.
  for (size_t request = 0; request < 6; ++request) {
    driver.Faults().At(request, sim::Fault::kFail);
    EXPECT_EQ(Write(endpoint), S_OK);
    EXPECT_EQ(driver.Requests().size(), 6u);
    EXPECT_EQ(machine.Log().Count("was not accepted, error 1167\n"), request + 1);
  }
}

TEST_F(QualcommTest, KeepsItsEndpointAndItsDeviceUntilItsLastRelease) {
  const sim::Endpoint& device = AddEndpointWith({});
  // The endpoint's own pointer is a temporary that is gone after this line, so the references and
  // the handle counted below belong to the DSP object.
  auto dsp = DspOf(Open(device));
  EXPECT_GT(device.References(), 0);
  EXPECT_EQ(machine.Interfaces().OpenHandles(), 1u);
  dsp.Reset();
  EXPECT_EQ(device.References(), 0);
  EXPECT_EQ(machine.Interfaces().OpenHandles(), 0u);
}

TEST_F(QualcommTest, OneCreatedDirectlyHasNoDriver) {
  const auto dsp = dll.Create<NUVAPOQCDSP, INUVAPOQCDSP>();
  EXPECT_EQ(dsp->WriteControls(CurrentModeOf(OpenWith(kEveryBlock)).Get()), E_FAIL);
  EXPECT_THAT(driver.Requests(), IsEmpty());
}

using QualcommDeviceTest = ModuleTest;

TEST_F(QualcommDeviceTest, TakesTheFirstDeviceThatOpensAndIsNotHandedOutWithoutOne) {
  const auto endpoint = Open(AddEndpointWith({{"SONAVERA-Process Enable", "1"}}));
  machine.Interfaces().AddDefective(QualcommDriver::kInterfaceClass);
  // Not null beforehand, to show that a failed call overwrites it.
  auto* stale = reinterpret_cast<INUVAPOQCDSP*>(1);
  EXPECT_EQ(endpoint->GetQCDSPInterface(&stale), E_NOTIMPL);
  EXPECT_EQ(stale, nullptr);

  // Added after a first request for the interface has failed, so the search for a device is made
  // anew, and it passes over the defective one.
  const QualcommDriver& second = machine.AddDriver<QualcommDriver>();
  EXPECT_EQ(Get(endpoint, &INUVEndpointInfo::GetQCDSPInterface)->WriteControls(CurrentModeOf(endpoint).Get()), S_OK);
  EXPECT_THAT(second.WrittenIds(), ElementsAre(kEnable));
}

}  // namespace
