// Usage: settings_writer <machine name> <device id> <events> <rounds> <what>
// A second process on a test's machine that stores one value at the moments that the test chooses. Before each round
// it sets the event "<events>-ready" and waits for "<events>-go", and in round r it stores r + 1 in what:
//   the name of a public control of the endpoint's current mode: that control, through the DLL;
//   "APOEnable": the enable flag among the global values, through the DLL;
//   "VANT3-Mic Monitor Enable": that global value, as another program that shares the settings does it, without the
//   DLL but under the lock that the documentation names.
// It sets "<events>-ready" once more at the end, and exits with the number of writes that failed.
//
// Usage: settings_writer <machine name> <device id> <events> abandon <value name>
// Takes the lock of that stored value of the endpoint, sets "<events>-ready" and ends without releasing it.
#include <cstdlib>
#include <functional>
#include <string>

#include "sim/Machine.h"
#include "sim/SettingsBlob.h"
#include "tests/module/Client.h"
#include "tests/module/SettingsLock.h"

namespace {

constexpr wchar_t kGlobalValue[] = L"NuvApoGlobal";

UniqueHandle OpenNamedEvent(const std::wstring& name) {
  return UniqueHandle(OpenEventW(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, name.c_str()));
}

// The global value changed as its lock's rule says: taken for reading the blob, changing it and writing it back.
bool StoreAsAnotherProgram(const sim::Endpoint& endpoint, const std::wstring& name, const std::string& text) {
  const UniqueHandle lock = OpenSettingsLock(endpoint.SettingsPath(), kGlobalValue);
  const DWORD waited = WaitForSingleObject(lock.get(), 10'000);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return false;
  const CRegKey key = endpoint.SettingsKey();
  sim::Settings settings = sim::ReadSettings(key, kGlobalValue);
  settings[name] = text;
  sim::WriteSettings(key, kGlobalValue, settings);
  return ReleaseMutex(lock.get());
}

}  // namespace

int wmain(int count, wchar_t** arguments) {
  if (count != 6) return EXIT_FAILURE;
  const std::wstring machineName = arguments[1];
  const std::wstring deviceId = arguments[2];
  const std::wstring events = arguments[3];
  const std::wstring what = arguments[5];
  const UniqueHandle ready = OpenNamedEvent(events + L"-ready");
  const UniqueHandle go = OpenNamedEvent(events + L"-go");
  if (!ready || !go) return EXIT_FAILURE;

  const client::Dll dll;
  sim::Machine machine(dll.Handle(), machineName);
  const sim::Endpoint& endpoint = machine.AddEndpoint({.id = deviceId, .hasKeys = false});

  if (std::wstring(arguments[4]) == L"abandon") {
    const UniqueHandle lock = OpenSettingsLock(endpoint.SettingsPath(), what);
    if (WaitForSingleObject(lock.get(), 10'000) != WAIT_OBJECT_0) return EXIT_FAILURE;
    SetEvent(ready.get());
    ExitProcess(0);
  }

  std::function<bool(long)> store;
  CComPtr<INUVOperatingMode> mode;
  CComPtr<INUVAPOControl2> control;
  if (what == L"VANT3-Mic Monitor Enable") {
    store = [&](long value) { return StoreAsAnotherProgram(endpoint, what, std::to_string(value)); };
  } else if (what == L"APOEnable") {
    mode = client::CurrentModeOf(client::EndpointOf(dll.System(), deviceId));
    store = [&](long value) { return mode->put_APOEnable(value) == S_OK; };
  } else {
    control = client::ControlOf(client::CurrentModeOf(client::EndpointOf(dll.System(), deviceId)), what.c_str());
    store = [&](long value) { return control->put_Value(value) == S_OK; };
  }

  const long rounds = std::stol(arguments[4]);
  DWORD failed = 0;
  for (long round = 0; round < rounds; ++round) {
    SetEvent(ready.get());
    if (WaitForSingleObject(go.get(), 60'000) != WAIT_OBJECT_0) return EXIT_FAILURE;
    if (!store(round + 1)) ++failed;
  }
  SetEvent(ready.get());
  ExitProcess(failed);  // With its objects alive, as careless hosts do.
}
