// Usage: other_client <machine name> <device id> <control>
// A second process on a test's machine: doubles that control of the endpoint's current mode. It then exits with its
// objects alive, as careless hosts do.
#include <cstdlib>

#include "sim/Machine.h"
#include "tests/module/Client.h"

int wmain(int count, wchar_t** arguments) {
  if (count != 4) return EXIT_FAILURE;
  const client::Dll dll;
  sim::Machine machine(dll.Handle(), arguments[1]);
  machine.AddEndpoint({.id = arguments[2], .hasKeys = false});

  const auto mode = client::CurrentModeOf(client::EndpointOf(dll.System(), arguments[2]));
  const auto control = client::ControlOf(mode, arguments[3]);
  ExitProcess(control->put_Value(2 * client::ValueOf(control)));
}
