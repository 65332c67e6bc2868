// Puts a Skylake DSP of its own behind an endpoint:
//
//   sim::SkylakeDriver& dsp = sim::AddSkylakeDsp(machine, speakers);
//
// The wave filter, with its pin numbers, and the codec's filter:
//
//   host 2 ----+-> sum -+-> bridge 7 ==> input 0 -> selector -> volume -> jack 1 ==> endpoint
//   offload 5 -+        +-> loopback 3
//   capture 4
//
// Both filters name the offload pin when they are asked, and the module is on that pin.
#pragma once

#include "sim/Machine.h"
#include "sim/SkylakeDriver.h"
#include "sim/Topology.h"

namespace sim {

// For tests that rearrange or break the way to the module. The machine owns all of it.
struct SkylakeLayout {
  static constexpr uint16_t kHostPin = 2;
  static constexpr uint16_t kLoopbackPin = 3;
  static constexpr uint16_t kCapturePin = 4;
  static constexpr uint16_t kOffloadPin = 5;
  static constexpr uint16_t kBridgePin = 7;
  static constexpr uint16_t kCodecInputPin = 0;
  static constexpr uint16_t kJackPin = 1;

  SkylakeLayout(Machine& machine, Device& endpoint);

  Device& waveDevice;
  SkylakeDriver& driver;
  Filter& wave = Filter::Install(waveDevice);
  Part& host = wave.AddConnector(kHostPin, Software_IO);
  Part& loopback = wave.AddConnector(kLoopbackPin, Software_IO);
  Part& capture = wave.AddConnector(kCapturePin, Software_IO);
  Part& offload = wave.AddConnector(kOffloadPin, Software_IO);
  Part& bridge = wave.AddConnector(kBridgePin, Physical_Internal);
  Part& sum = wave.AddSubunit();

  Device& codecDevice;
  FilterControl& codecControl;
  Filter& codec = Filter::Install(codecDevice);
  Part& input = codec.AddConnector(kCodecInputPin, Physical_Internal);
  Part& jack = codec.AddConnector(kJackPin, Physical_External);
  Part& selector = codec.AddSubunit(PartKind::kInputSelector);
  Part& volume = codec.AddSubunit();

  Filter& endpointFilter;
  Part& plug = endpointFilter.AddConnector(0, Physical_External);
};

inline SkylakeDriver& AddSkylakeDsp(Machine& machine, Device& endpoint) {
  return SkylakeLayout(machine, endpoint).driver;
}

}  // namespace sim
