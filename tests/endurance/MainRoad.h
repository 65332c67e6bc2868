// All that a client does with one endpoint, step by step: create, enumerate, read, write, push, analyse, list profiles.
#pragma once

#include "sim/AudioEngine.h"
#include "tests/endurance/Fixture.h"

class MainRoad {
 public:
  // A step can be repeated. It throws a std::runtime_error when a call does not answer S_OK, and expects of calls that
  // do that their work is done.
  struct Step {
    const char* name;
    void (MainRoad::*take)();
  };

  // Adds the endpoint, which has to stay the only one.
  explicit MainRoad(EnduranceTest& test) : m_test(test) {}

  // Of the object model and the parts that need no DSP, and then those that do.
  static std::vector<Step> ObjectSteps();
  std::vector<Step> BridgeSteps() const;

  void Take(const Step& step);
  // Takes every step, and releases every object.
  void Travel();

 private:
  void Initialize();
  void Enumerate();
  void ReadEndpoint();
  void ListModes();
  void SelectMode();
  void ReadControls();
  void WriteControl();
  void RestoreDefaults();
  void Analyse();
  void ListProfiles();

  void OpenDsp();
  void PushMode();
  void PushFile();
  void WriteProperty();

  void ExpectWholeMode(Bridge::Writes& first);

  struct Objects {
    CComPtr<INUVAPOSystem> system;
    CComPtr<INUVEndpointInfo5> endpoint;
    CComPtr<INUVOperatingMode> music;
    CComPtr<INUVOperatingMode> voice;
    CComPtr<IUnknown> dsp;
  };

  EnduranceTest& m_test;
  sim::Endpoint& m_endpoint = m_test.AddEndpoint();
  sim::AudioEngine& m_engine = sim::AudioEngine::Install(m_endpoint);
  const CComBSTR m_dspFile{m_test.DspFile(m_test.bridge->mode).c_str()};
  Objects m_held;
  Bridge::Writes m_modeWrites;
  Bridge::Writes m_fileWrites;
};
