// A machine with a Broadwell DSP, a whole mode for it, and the bytes that the mode must put there. They were worked out
// apart from the module.
#pragma once

#include "sim/BroadwellDriver.h"
#include "tests/module/IntelTest.h"

namespace broadwell {

using sim::Bytes;
using sim::Fault;
using sim::Pack;

// For Pack, where a plain number is 32 bits wide.
template <typename... Numbers>
Bytes Pack16(Numbers... numbers) {
  return Pack(static_cast<int16_t>(numbers)...);
}

// Every control is a whole number, so the mode means the same in a configuration file and through a mode object.
inline const ControlTexts kMode = {
    {"OPALSN-Process Enable", "1"},
    {"OPALSN-QSHD Input Gain", "-60"},
    {"OPALSN-QSHD Output Gain", "-30"},
    {"OPALSN-Bypass Gain", "-120"},
    {"OPALSN-Headroom Gain", "-10"},
    {"OPALSN-HPF Enable", "1"},
    {"OPALSN-AEQ Enable", "1"},

    {"OPALSN-LwisHD Enable", "1"},
    {"OPALSN-LwisHD LKFS", "-240"},
    {"OPALSN-LwisHD Level Intensity", "-60"},

    {"OPALSN-Hard Limiter Enable", "1"},
    {"OPALSN-Hard Limiter Delay Len", "48"},
    {"OPALSN-Hard Limiter Boost Gain", "60"},
    {"OPALSN-Hard Limiter Output Gain", "-5"},

    {"OPALSN-QSHD Enable", "1"},
    {"OPALSN-QSHD Input Mode", "8"},
    {"OPALSN-Surround Enable", "1"},
    {"OPALSN-Surround Level", "10"},
    {"OPALSN-Space HPF Enable", "1"},
    {"OPALSN-Space HPF Custom Freq", "360"},
    {"OPALSN-SG Enable", "1"},
    {"OPALSN-SG Level", "20"},
    {"OPALSN-WUXHDX NUV3D Space Level", "30"},
    {"OPALSN-WUXHDX NUV3D Center Level", "40"},
    {"OPALSN-WUXHDX Headphone Enable", "1"},
    {"OPALSN-WUXHDX High Bit Rate Enable", "1"},
    {"OPALSN-WUXHDX NUV3D Mode", "2"},
    {"OPALSN-LVHD Enable", "1"},
    {"OPALSN-LVHD Level", "50"},
    {"OPALSN-LVHD Speaker Audio Size", "185"},
    {"OPALSN-LVHD Speaker Analysis Size", "165"},
    {"OPALSN-LVHD Split Analysis Enable", "1"},
    {"OPALSN-LVHD Mode", "1"},
    {"OPALSN-LVHD Bass Clarity Level", "60"},
    {"OPALSN-Definition Enable", "1"},
    {"OPALSN-Definition Level", "70"},
    {"OPALSN-WUXHDX Focus Enable", "1"},
    {"OPALSN-WUXHDX Focus Level", "80"},

    {"OPALSN-HPF Order", "3"},
    {"OPALSN-HPF Frequency", "120"},

    {"OPALSN-PEQ Left Band 0 Enable", "1"},
    {"OPALSN-PEQ Left Band 0 Type", "1"},
    {"OPALSN-PEQ Left Band 0 Frequency", "200"},
    {"OPALSN-PEQ Left Band 0 Q Factor", "70"},
    {"OPALSN-PEQ Left Band 0 Gain", "30"},
    {"OPALSN-PEQ Left Band 1 Enable", "0"},  // is designed all the same
    {"OPALSN-PEQ Left Band 1 Type", "0"},
    {"OPALSN-PEQ Left Band 1 Frequency", "2000"},
    {"OPALSN-PEQ Left Band 1 Q Factor", "150"},
    {"OPALSN-PEQ Left Band 1 Gain", "-45"},
    {"OPALSN-PEQ Right Band 0 Enable", "1"},
    {"OPALSN-PEQ Right Band 0 Type", "2"},
    {"OPALSN-PEQ Right Band 0 Frequency", "8000"},
    {"OPALSN-PEQ Right Band 0 Q Factor", "100"},
    {"OPALSN-PEQ Right Band 0 Gain", "20"},
    {"OPALSN-PEQ Right Band 2 Enable", "1"},  // lies behind a gap
};

// By parameter type. Two 16-bit fields that share four bytes are I16 each; a lone one is an int with its reserved half.
using I16 = int16_t;
inline const std::map<uint32_t, Bytes> kModeBlocks = {
    {0, Pack(1)},
    {1, Pack16(16423)},
    {2, Pack16(23198)},
    {3, Pack16(8231)},
    {4, Pack16(29205)},
    {5, Pack(1)},
    {6, Pack(1)},
    {20, Pack(1, 2068, 1076291328)},
    {21, Pack(1, 63, 1, 3277, 1, 9, 1, I16{6554}, I16{9830}, 13107, 1, 1, 2, 1, 16384, 9, 9, 1, 1, 19661, 1, 22938, 1,
              26214)},
    {22, Pack(1, 48, 133899792, 7734)},
    {24, Pack16(3, 0, 1, 16384, -16384, 0, 32257, 0, 2, 11457, -22914, 11457, 32509, -16129, 3, 23065, 0)},
    {25, Pack(2, 2, 756713536, -1477106176, 720994368, 2104068864, -1030933952, 2, 869860928, -1587954432, 774110528,
              1889551104, -882465472, 2, 1819880704)},
    {26, Pack(1, 1, 1811092864, -1231242240, 460904768, 1200876928, -488344576, 2, 1480431872)},
    {100, Pack(25751478, 2095980672, -4661823, 2134411776, -1061308544, -33733708, 2112158976, -1040315072, 22997346,
               2101488896, -4160442, 2135879296, -1062645696, -30138042, 2116107520, -1043878016, 2, 288205312,
               -595477568, 308678336, 2071376896, -1002526144, 3, 1867512832)},
    {101, Pack(2, 438373536, -876747072, 438373536, 2075951104, -1004516480, 3, 1271902848)},
};

// Where each enable of the QSHD block lies.
inline const std::map<std::string, size_t> kQshdEnables = {
    {"OPALSN-QSHD Enable", 0},
    {"OPALSN-Surround Enable", 8},
    {"OPALSN-Space HPF Enable", 16},
    {"OPALSN-SG Enable", 24},
    {"OPALSN-WUXHDX Headphone Enable", 36},
    {"OPALSN-WUXHDX High Bit Rate Enable", 40},
    {"OPALSN-LVHD Enable", 48},
    {"OPALSN-LVHD Split Analysis Enable", 64},
    {"OPALSN-Definition Enable", 76},
    {"OPALSN-WUXHDX Focus Enable", 84},
};

inline Bytes Patched(Bytes block, size_t offset, const Bytes& field) {
  for (const uint8_t byte : field) block.at(offset++) = byte;
  return block;
}

class BroadwellTest : public IntelTest {
 private:
  // Stays when a test takes it out of the machine.
  std::shared_ptr<sim::BroadwellDriver> m_driver = std::make_shared<sim::BroadwellDriver>();

 protected:
  BroadwellTest() {
    machine.Interfaces().Add(driver.kInterfaceClass, m_driver);
    dsp = CreateDsp();
    driver.ClearRequests();
  }
  ~BroadwellTest() override { EXPECT_THAT(driver.Complaints(), testing::IsEmpty()); }

  // The parameter requests since the last call.
  std::string Sent() {
    const std::string trace = driver.Trace();
    driver.ClearRequests();
    return trace;
  }

  void ExpectSetDefault(bool setDefault) const {
    EXPECT_THAT(driver.Requests(),
                testing::Each(testing::Field(&sim::BroadwellDriver::Request::setDefault, setDefault)));
  }

  // Makes every byte of the DSP 0xA5, so that one which is written shows.
  std::map<uint32_t, Bytes> Scribble() {
    for (const auto& [type, block] : driver.Blocks()) driver.SetBlock(type, Bytes(block.size(), 0xA5));
    return driver.Blocks();
  }

  sim::BroadwellDriver& driver = *m_driver;
  CComPtr<IZELAPOIntelDSP4> dsp;
};

}  // namespace broadwell
