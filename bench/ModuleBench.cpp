// What the built DLL adds to the cost of the platform calls that it has to make, and how its cost grows with the size
// of a mode. Under an emulator only the ratios within one run mean anything.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "bench/PlatformCalls.h"
#include "sim/Machine.h"
#include "sim/SettingsBlob.h"
#include "tests/module/Client.h"
#include "tests/module/ConfigXml.h"

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;
using Sample = std::function<Milliseconds()>;

constexpr int kUsualControls = 75;

Milliseconds Time(const std::function<void()>& operation) {
  const auto start = std::chrono::steady_clock::now();
  operation();
  return std::chrono::steady_clock::now() - start;
}

// Samples the two in turn, so that a change of load falls on both alike, and compares the fastest of each: other work
// on the machine only ever adds time, and most of all to the registry calls, which would flatter the module.
void Compare(const char* title, const char* goal, int rounds, const Sample& measured, const Sample& yardstick) {
  Milliseconds fastest = Milliseconds::max();
  Milliseconds fastestYardstick = Milliseconds::max();
  for (int round = 0; round < rounds; ++round) {
    fastest = std::min(fastest, measured());
    fastestYardstick = std::min(fastestYardstick, yardstick());
  }
  std::printf("%-44s %8.2f ms / %7.2f ms = %5.2f   (%s)\n", title, fastest.count(), fastestYardstick.count(),
              fastest / fastestYardstick, goal);
  std::fflush(stdout);
}

std::string ControlName(int index) { return "AT3D-Band " + std::to_string(index) + " Output Gain"; }

std::wstring Widen(const std::string& text) { return {text.begin(), text.end()}; }

// A machine with one endpoint whose one mode has that many public controls, all in the catalogue and all stored. Every
// fourth has option names. Its configuration file has a path that the DLL has not parsed yet.
class Scene {
 public:
  Scene(const client::Dll& dll, int controlCount) : m_dll(dll), m_controlCount(controlCount), m_machine(dll.Handle()) {
    sim::TechProcess catalogue;
    ControlTexts defaults;
    sim::Settings stored;
    for (int index = 0; index < controlCount; ++index) {
      const std::string name = ControlName(index);
      const bool isSwitch = index % 4 == 3;
      catalogue.controls.push_back({.name = name, .maximum = isSwitch ? 1 : 100});
      if (isSwitch) catalogue.controls.back().options = {"Disabled", "Enabled"};
      defaults[name] = isSwitch ? "Disabled" : "10";
      stored[Widen(name)] = isSwitch ? "Enabled" : "20";
    }
    m_machine.Technology().Add(catalogue);
    const sim::Endpoint& endpoint = m_machine.AddEndpoint({.configXml = ConfigXml(ModeXml("Music", defaults))});
    sim::WriteSettings(endpoint.SettingsKey(), L"ApoOpMode:Music/Internal", stored);
    m_endpointId = endpoint.Id();
  }

  // From a new system object down to the mode: the catalogue, the configuration file and the stored values.
  CComPtr<INUVOperatingMode> Load() const {
    return client::CurrentModeOf(client::EndpointOf(m_dll.System(sim::TechLibrary::Folder()), m_endpointId));
  }

  // As a DSP bridge does it: the name and the value of every public control.
  void Walk(INUVOperatingMode& mode) const {
    CComPtr<INUVAPOControlEnumerator> controls;
    client::Require(mode.get_NUVAPOControlEnumerator(kNUVAPO_Cont_Public, controls.Put()), "The enumerator");
    CComPtr<INUVAPOControl> control;
    for (int index = 0; index < m_controlCount; ++index) {
      CComBSTR name;
      long value = 0;
      client::Require(controls->Next(control.Put()), "Next");
      client::Require(control->get_DisplayValue(name.Put()), "get_DisplayValue");
      client::Require(control->get_Value(&value), "get_Value");
    }
  }

 private:
  const client::Dll& m_dll;
  int m_controlCount;
  sim::Machine m_machine;
  std::wstring m_endpointId;
};

// Takes the debug output away from the simulated machine, which collects it.
struct DebugOutputRoute {
  sim::ImportRedirect narrow;
  sim::ImportRedirect wide;
};

DebugOutputRoute ToWindows(HMODULE module) {
  return {{module, "OutputDebugStringA", OutputDebugStringA}, {module, "OutputDebugStringW", OutputDebugStringW}};
}

void WINAPI Discard(const void* /*line*/) {}

DebugOutputRoute ToNowhere(HMODULE module) {
  return {{module, "OutputDebugStringA", Discard}, {module, "OutputDebugStringW", Discard}};
}

void CompareWithBareCalls(const char* title, const char* goal, const client::Dll& dll, int rounds,
                          const std::function<void()>& operation) {
  const PlatformCalls calls(dll.Handle(), operation);
  Compare(
      title, goal, rounds, [&] { return Time(operation); }, [&] { return Time([&] { calls.Replay(); }); });
  std::printf("    %s\n", calls.Summary().c_str());
}

void MeasureOverhead(const client::Dll& dll) {
  constexpr const char* kGoal = "goal: at most 1.5";
  std::printf("A mode of %d controls, against its platform calls made bare\n", kUsualControls);
  const Scene scene(dll, kUsualControls);
  const DebugOutputRoute route = ToWindows(dll.Handle());
  const auto mode = scene.Load();
  const std::wstring name = Widen(ControlName(0));
  const auto control = client::ControlOf(mode, name.c_str());
  const auto othersControl = client::ControlOf(scene.Load(), name.c_str());

  CompareWithBareCalls("  Walking the controls", kGoal, dll, 200, [&] { scene.Walk(*mode); });

  // There and back, so that every write changes the stored value, in the replay too.
  const auto writeTwice = [](INUVAPOControl& first, INUVAPOControl& second) {
    client::Require(first.put_Value(30), "put_Value");
    client::Require(second.put_Value(20), "put_Value");
  };
  CompareWithBareCalls("  Two writes of a control", kGoal, dll, 2000, [&] { writeTwice(*control, *control); });
  // The worst case: each write finds that another object has stored since, and reads that blob entry by entry.
  CompareWithBareCalls("  The same by two objects in turn", "no goal", dll, 1000,
                       [&] { writeTwice(*control, *othersControl); });
}

void MeasureGrowth(const char* title, const client::Dll& dll, DebugOutputRoute (*routeOutput)(HMODULE)) {
  const auto loadAndWalk = [&](int controlCount) {
    const Scene scene(dll, controlCount);
    const DebugOutputRoute route = routeOutput(dll.Handle());
    return Time([&] { scene.Walk(*scene.Load()); });
  };
  Compare(
      title, "goal: at most 15", 15, [&] { return loadAndWalk(1000); }, [&] { return loadAndWalk(100); });
}

void Run() {
  const client::Dll dll;
  MeasureOverhead(dll);

  std::printf("Loading and walking a mode of 1000 controls, against one of 100\n");
  MeasureGrowth("  With debug output", dll, ToWindows);
  MeasureGrowth("  Without, which leaves mostly our own work", dll, ToNowhere);

  const auto bytes = static_cast<double>(std::filesystem::file_size(client::DllPath()));
  std::printf("The DLL has %.2f MB (goal: under 3)\n", bytes / 1e6);
}

}  // namespace

int main() {
  try {
    Run();
    return 0;
  } catch (const std::exception& exception) {
    std::fprintf(stderr, "error: %s\n", exception.what());
    return 1;
  }
}
