// A simulated machine around one module: the test program itself, or the loaded DLL. One at a time in a process.
//
//   sim::Machine machine;
//   auto& speakers = machine.AddEndpoint({.name = L"Speakers", .configXml = "<nuv_configuration>..."});
//   machine.Technology().AddNumbers({"AT3D-Bass Gain", "AT3D-Treble Gain"});
//
// Any thread may use it, from any apartment. The thread that makes it joins a single-threaded apartment unless it is
// in one already, of either kind.
#pragma once

#include <list>
#include <optional>

#include "platform/ComApartment.h"
#include "sim/AudioStack.h"
#include "sim/DebugOutput.h"
#include "sim/DeviceInterfaces.h"
#include "sim/Endpoint.h"
#include "sim/PolicyConfig.h"
#include "sim/TechLibrary.h"
#include "sim/WindowsSetup.h"

namespace sim {

class Machine {
 public:
  explicit Machine(HMODULE module = ThisProgram());
  // For a child process: shares the registry and the files of the machine with that Name(). Endpoints that it adds
  // in the same order get the same ids.
  Machine(HMODULE module, const std::wstring& name);
  ~Machine();

  const std::wstring& Name() const { return m_registry.Name(); }

  // Moves the machine to another module, or to the same one loaded afresh, while none of them runs. The log starts
  // empty; everything else stays.
  void Attach(HMODULE module);

  Endpoint& AddEndpoint(const EndpointDescription& description = {});

  // Installs a Driver under its kInterfaceClass.
  template <std::derived_from<Driver> T, typename... Arguments>
  T& AddDriver(Arguments&&... arguments) {
    const auto driver = std::make_shared<T>(std::forward<Arguments>(arguments)...);
    m_interfaces.Add(T::kInterfaceClass, driver);
    return *driver;
  }

  // While the result lives, the module cannot set a registry value, not even through a key that it has open. For a
  // key that cannot be opened for writing there is UnwritableKey.
  [[nodiscard]] ImportRedirect FailRegistryWrites() const;

  const ScratchRegistry& Registry() const { return m_registry; }  // HKEY_LOCAL_MACHINE
  const ScratchFolder& Files() const { return m_files; }
  DebugOutput& Log() { return *m_log; }
  WindowsSetup& Windows() { return m_windows; }
  AudioStack& Audio() { return *m_audio; }
  PolicyConfig& Policy() { return *m_policy; }
  DeviceInterfaces& Interfaces() { return m_interfaces; }
  // The first call loads qmtech32.dll, which offers no process until then.
  TechLibrary& Technology();

 private:
  static HRESULT WINAPI CreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out);

  ComApartment m_apartment{COINIT_APARTMENTTHREADED};
  ScratchRegistry m_registry;
  ScratchFolder m_files;
  WindowsSetup m_windows{m_registry, m_files};
  DeviceInterfaces m_interfaces;
  std::shared_ptr<AudioStack> m_audio = std::make_shared<AudioStack>();
  std::shared_ptr<PolicyConfig> m_policy = std::make_shared<PolicyConfig>(m_audio);
  std::atomic<int> m_endpoints = 0;
  SlimLock m_technologyLock;
  std::optional<TechLibrary> m_technology;

  HMODULE m_module = nullptr;
  std::optional<DebugOutput> m_log;
  std::list<ImportRedirect> m_redirects;
};

}  // namespace sim
