#include "tests/endurance/Bridge.h"

#include <cmath>

#include "sim/QualcommDriver.h"
#include "sim/SkylakeDsp.h"
#include "tests/module/BroadwellTest.h"
#include "tests/module/SkylakeMode.h"

namespace {

template <typename Word>
std::vector<int> FieldOfEach(const Bridge::Writes& writes, uint32_t id, size_t offset) {
  std::vector<int> values;
  for (const auto& [writtenId, block] : writes) {
    if (writtenId == id) values.push_back(sim::ReadAt<Word>(block, offset));
  }
  return values;
}

class Intel : public Bridge {
  CComPtr<IUnknown> Open(const CComPtr<INUVEndpointInfo5>& object, size_t) const override {
    return As<IUnknown>(Get(object, &INUVEndpointInfo5::GetIntelInterface));
  }
  HRESULT Push(const CComPtr<IUnknown>& dsp, INUVOperatingMode& pushed) const override {
    return As<IZELAPOIntelDSP>(dsp)->WriteControls(&pushed, nullptr, FALSE);
  }
};

// One DSP serves the whole machine.
class Broadwell : public Intel {
 public:
  explicit Broadwell(sim::Machine& machine) : m_driver(machine.AddDriver<sim::BroadwellDriver>()) {
    mode = broadwell::kMode;
    marker = L"OPALSN-Hard Limiter Delay Len";
  }
  ~Broadwell() override { EXPECT_THAT(m_driver.Complaints(), testing::IsEmpty()); }

 private:
  void Connect(sim::Endpoint&) override {}
  void Clear() override { m_driver.ClearRequests(); }
  Writes Written(size_t) const override {
    Writes writes;
    for (const auto& request : m_driver.Requests()) {
      if (request.command == sim::BroadwellDriver::Command::kSetParameter)
        writes.emplace_back(request.type, request.data);
    }
    return writes;
  }
  std::vector<int> Markers(size_t endpoint) const override { return FieldOfEach<int32_t>(Written(endpoint), 22, 4); }

  sim::BroadwellDriver& m_driver;
};

// Each endpoint has a DSP of its own.
class Skylake : public Intel {
 public:
  explicit Skylake(sim::Machine& machine) : m_machine(machine) {
    mode = skylake::FullMode();
    mode["AT3D-LVHD Speaker Audio Size"] = "185";  // No built-in filter has these two, so custom ones are designed.
    mode["AT3D-Space HPF Cutoff Freq"] = "360";
    marker = L"AT3D-Master Volume Volume Step";
  }
  ~Skylake() override {
    for (const auto* driver : m_drivers) EXPECT_THAT(driver->Complaints(), testing::IsEmpty());
  }

 private:
  void Connect(sim::Endpoint& endpoint) override { m_drivers.push_back(&sim::AddSkylakeDsp(m_machine, endpoint)); }
  void Clear() override {
    for (auto* driver : m_drivers) driver->ClearRequests();
  }
  Writes Written(size_t endpoint) const override {
    Writes writes;
    for (const auto& write : m_drivers.at(endpoint)->Writes()) writes.emplace_back(write.parameterId, write.data);
    return writes;
  }
  std::vector<int> Markers(size_t endpoint) const override {
    return FieldOfEach<int32_t>(Written(endpoint), skylake::kVolume, 4);
  }

  sim::Machine& m_machine;
  std::vector<sim::SkylakeDriver*> m_drivers;
};

ControlTexts QualcommMode() {
  const std::map<std::string, std::vector<std::string>> controlsByValue = {
      {"1",
       {"Process Enable", "Main Tech", "HPF Enable", "Hard Limiter Enable", "Link PEQ Enable", "Limit Enable",
        "LVHD Enable", "LVHD Mode", "LVHD Split Analysis Enable", "SG Enable", "Definition Enable",
        "WRHP WR Decoder Enable", "WRHP WR Decoder Mode", "WUXHDX Enhance Mode", "WUXHDX NUV3D Mode",
        "PEQ Left Band 0 Enable", "PEQ Right Band 3 Enable"}},
      {"-6",
       {"WUXHDX Input Gain", "WUXHDX Output Gain", "WUXHDX Bypass Gain", "WRHP Input Gain", "WRHP Output Gain",
        "WRHP Bypass Gain", "Hard Limiter Input Gain", "Hard Limiter Output Gain", "Hard Limiter Bypass Gain",
        "Hard Limiter Boost Offset", "PEQ Left Band 0 Gain", "PEQ Right Band 3 Gain"}},
      {"70",
       {"SG Level", "Definition Level", "LVHD Level", "LVHD Compressor Level", "WUXHDX NUV3D Center Level",
        "WUXHDX NUV3D Space Level", "Hard Limiter Limit Level", "PEQ Left Band 0 Q Factor",
        "PEQ Right Band 3 Q Factor"}},
      {"200",
       {"HPF Frequency", "LVHD Speaker Audio Custom Size", "LVHD Speaker Analysis Custom Size",
        "PEQ Left Band 0 Frequency", "PEQ Right Band 3 Frequency"}},
      {"4", {"HPF Order"}},
  };
  ControlTexts mode;
  for (const auto& [value, names] : controlsByValue) {
    for (const std::string& name : names) mode["SONAVERA-" + name] = value;
  }
  return mode;
}

// One driver with an instance for each of four form factors.
class Qualcomm : public Bridge {
 public:
  explicit Qualcomm(sim::Machine& machine) : m_driver(machine.AddDriver<sim::QualcommDriver>()) {
    mode = QualcommMode();
    marker = L"SONAVERA-Hard Limiter Limit Level";
  }
  ~Qualcomm() override { EXPECT_EQ(m_driver.MalformedRequests(), 0u); }

 private:
  void Connect(sim::Endpoint&) override {}
  void Clear() override { m_driver.Clear(); }
  Writes Written(size_t endpoint) const override {
    Writes writes;
    for (const auto& request : m_driver.Requests()) {
      if (request.instance == endpoint + 1) writes.emplace_back(request.id, request.block);
    }
    return writes;
  }
  std::vector<int> Markers(size_t endpoint) const override {
    std::vector<int> levels = FieldOfEach<int16_t>(Written(endpoint), 0x10005016, 16);
    for (int& level : levels) level = std::lround(level * 100 / 0x1p15);
    return levels;
  }
  CComPtr<IUnknown> Open(const CComPtr<INUVEndpointInfo5>& object, size_t endpoint) const override {
    const auto dsp = Get(object, &INUVEndpointInfo::GetQCDSPInterface);
    client::Require(dsp->put_EndpointFormFactor(static_cast<_NUVSonaveraDeviceType>(endpoint + 1)), "the form factor");
    return As<IUnknown>(dsp);
  }
  HRESULT Push(const CComPtr<IUnknown>& dsp, INUVOperatingMode& pushed) const override {
    return As<INUVAPOQCDSP>(dsp)->WriteControls(&pushed);
  }

  sim::QualcommDriver& m_driver;
};

}  // namespace

void PrintTo(BridgeKind kind, std::ostream* out) {
  constexpr const char* kNames[] = {"Broadwell", "Skylake", "Qualcomm"};
  *out << kNames[static_cast<size_t>(kind)];
}

std::unique_ptr<Bridge> Bridge::Install(BridgeKind kind, sim::Machine& machine) {
  if (kind == BridgeKind::kBroadwell) return std::make_unique<Broadwell>(machine);
  if (kind == BridgeKind::kSkylake) return std::make_unique<Skylake>(machine);
  return std::make_unique<Qualcomm>(machine);
}
