/*
 * Builds the layout drawn in the header: installs a control on both new devices, links the parts
 * that the member initializers have already created, and tells both controls the offload pin.
 */
#include "sim/SkylakeDsp.h"

namespace sim {
namespace {

template <typename Control>
Control& InstallControl(Device& device) {
  const auto control = std::make_shared<Control>();
  device.OnActivate(__uuidof(IKsControl), control);
  return *control;
}

}  // namespace

SkylakeLayout::SkylakeLayout(Machine& machine, Device& endpoint)
    : waveDevice(machine.Audio().AddDevice(L"{2}.wave/" + endpoint.Id())),
      driver(InstallControl<SkylakeDriver>(waveDevice)),
      codecDevice(machine.Audio().AddDevice(L"{2}.codec/" + endpoint.Id())),
      codecControl(InstallControl<FilterControl>(codecDevice)),
      endpointFilter(Filter::Install(endpoint)) {
  host.Feed(sum).Feed(bridge).Join(input);
  offload.Feed(sum).Feed(loopback);
  input.Feed(selector).Feed(volume).Feed(jack).Join(plug);

  codecControl.SetOffloadPin(kCodecInputPin, kOffloadPin);
  driver.SetOffloadPin(kHostPin, kOffloadPin);
  // The empty braces stand for a default Pin, which carries one default Module.
  driver.SetPins({{kOffloadPin, {}}});
}

}  // namespace sim
