/*
 * Builds the demo's machine on top of the simulator. DescribeEffect turns a table of control kinds
 * into one technology process, and SetUpLaptop registers it, adds two endpoints with
 * configurations read from demo-files, starts a tone on the speakers and attaches the DSP to them.
 * Reading fails by exception, so a missing configuration stops the setup before its endpoint is
 * added.
 */
#include "sim/demo/Laptop.h"

#include <qmcnt32.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "sim/AudioEngine.h"
#include "sim/SkylakeDsp.h"

namespace sim {
namespace {

// Setting the exception mask on a stream that has already failed throws at once, so a file that
// did not open is reported here rather than read as an empty text. Reaching the end through
// istreambuf_iterator sets no failbit.
std::string ReadDemoFile(const std::wstring& name) {
  std::ifstream file(std::filesystem::path(ProgramFolder() + L"demo-files\\" + name), std::ios::binary);
  file.exceptions(std::ios::failbit);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The maximum is the index of the last option: two options give 1, six give 5.
TechControl Choice(std::vector<TechText> options) {
  return {.maximum = std::ssize(options) - 1, .type = NUV_KTL_SCALE_ENUM, .options = options};
}

TechControl Range(int minimum, int maximum, NUV_KTL_SCALE scale = NUV_KTL_SCALE_NONE) {
  return {.minimum = minimum, .maximum = maximum, .type = scale};
}

TechProcess DescribeEffect() {
  const std::pair<TechControl, std::vector<std::string>> kinds[] = {
      {Choice({"Disabled", "Enabled"}),
       {"AEQ Enable", "Definition Enable", "GEQ Enable", "Hard Limiter Anticlip Enable", "Hard Limiter Enable",
        "HPF Enable", "LVHD Enable", "LVHD Level Independent Enable", "LVHD Split Analysis Enable", "LwisHD Enable",
        "Process Enable", "RC3D Surround Boost Enable", "SG Enable", "Space HPF Enable", "Tone Enable",
        "WRHP WR Decoder Enable"}},
      {Choice({"AT3D-None", "AT3D-WUXHD", "AT3D-QSHD", "AT3D-RC3D", "AT3D-WRHP", "AT3D-LVHD"}), {"Main Tech"}},
      {Choice({"AT3D-Mono", "AT3D-Stereo"}), {"LVHD Mode"}},
      {Choice({"AT3D-Cinema", "AT3D-Music"}), {"WRHP WR Decoder Mode"}},
      {Range(0, 100, NUV_KTL_SCALE_BY100),
       {"Definition Level", "Hard Limiter Anticlip Level", "LVHD Bass Clarity Level", "LVHD Compressor Level",
        "LVHD Level", "Quadrasonic Level", "SG Level", "WUXHD NUV3D Center Level", "WUXHD NUV3D Space Level"}},
      {Range(-600, 0, NUV_KTL_SCALE_DB),
       {"AEQ Bypass Gain", "AEQ Input Gain", "Bypass Gain", "GEQ Input Gain", "Headroom Gain", "LVHD Input Gain",
        "LwisHD Level Intensity", "LwisHD LKFS", "QSHD Input Gain", "RC3D Input Gain", "Tone Input Gain",
        "WRHP Input Gain", "WUXHD Input Gain"}},
      {Range(-150, 150, NUV_KTL_SCALE_DB),
       {"GEQ 100Hz Gain", "GEQ 300Hz Gain", "GEQ 1kHz Gain", "GEQ 3kHz Gain", "GEQ 10kHz Gain",
        "Hard Limiter Boost Offset", "Hard Limiter Output Gain", "LVHD Reference Offset"}},
      {Range(-12, 12), {"Bass Gain", "Treble Gain"}},
      {Range(40, 800),
       {"HPF Frequency", "LVHD Speaker Analysis Size", "LVHD Speaker Audio Size", "Space HPF Cutoff Freq"}},
      {Range(2, 6), {"HPF Order"}},
      {Range(60, 240), {"Hard Limiter Delay Length"}},
  };
  TechProcess effect = {.name = "AT3D"};
  for (const auto& [kind, names] : kinds) {
    // Each name gets its own copy of the kind, since emplace_back copies it and returns the new
    // element, which is then named: "Tone Enable" becomes "AT3D-Tone Enable".
    for (const std::string& name : names) effect.controls.emplace_back(kind).name = "AT3D-" + name;
  }
  return effect;
}

}  // namespace

const SkylakeDriver& SetUpLaptop(Machine& machine) {
  machine.Technology().Add(DescribeEffect());
  // This reference is used again after the headphones are added, so it relies on the machine
  // keeping its endpoints in place.
  Endpoint& speakers = machine.AddEndpoint(
      {.name = L"Speakers", .configXml = ReadDemoFile(L"speakers.xml"), .formFactor = uint32_t{Speakers}});
  AudioEngine::Install(speakers).Play({.hertz = 1000, .amplitudes = {0.5, 0.25}});
  machine.AddEndpoint(
      {.name = L"Headphones", .configXml = ReadDemoFile(L"headphones.xml"), .formFactor = uint32_t{Headphones}});
  return AddSkylakeDsp(machine, speakers);
}

}  // namespace sim
