/*
 * Wraps the DLL's exports and COM methods so that a test gets results as return values and
 * failures as exceptions. Dll looks up each export by name at every call and makes objects
 * straight from DllGetClassObject. From a system, EndpointOf leads to an endpoint, ModesOf or
 * CurrentModeOf to its modes, and ControlsOf and ControlOf to their controls.
 */
#include "tests/module/Client.h"

#include <cstdio>
#include <stdexcept>

#include "sim/ScratchFolder.h"

namespace client {

// Stricter than SUCCEEDED, since S_FALSE throws too. A caller to whom S_FALSE means something,
// such as Rest at the end of an enumerator, must look at the result first.
void Require(HRESULT result, const char* what) {
  if (result == S_OK) return;
  char message[128];
  std::snprintf(message, sizeof(message), "%s gave 0x%08lX", what, result);
  throw std::runtime_error(message);
}

std::wstring GuidText(REFGUID guid) {
  // A GUID in braces takes 38 characters and a terminator, 39 in all.
  wchar_t text[40] = {};
  StringFromGUID2(guid, text, std::size(text));
  return text;
}

std::wstring DllPath() { return sim::ProgramFolder() + L"qmcnt32.dll"; }

Dll::Dll(const std::wstring& path) : m_library(LoadLibraryW(path.c_str())) {
  // Throwing here means that a Dll holds a loaded library from its construction until Unload.
  if (!m_library) throw std::runtime_error("LoadLibrary gave error " + std::to_string(GetLastError()));
}

HRESULT Dll::GetClassObject(REFCLSID clsid, REFIID iid, void** out) const {
  // The function type given to FindExport must match the export, as the name alone cannot reveal a
  // wrong signature.
  return FindExport<decltype(DllGetClassObject)>(Handle(), "DllGetClassObject")(clsid, iid, out);
}

HRESULT Dll::CanUnloadNow() const { return FindExport<HRESULT WINAPI()>(Handle(), "DllCanUnloadNow")(); }

HRESULT Dll::RegisterServer() const { return FindExport<HRESULT WINAPI()>(Handle(), "DllRegisterServer")(); }

HRESULT Dll::UnregisterServer() const { return FindExport<HRESULT WINAPI()>(Handle(), "DllUnregisterServer")(); }

HRESULT Dll::Install(BOOL install, const wchar_t* commandLine) const {
  return FindExport<HRESULT WINAPI(BOOL, const wchar_t*)>(Handle(), "DllInstall")(install, commandLine);
}

CComPtr<IClassFactory> Dll::ClassObject(REFCLSID clsid) const {
  CComPtr<IClassFactory> factory;
  Require(GetClassObject(clsid, IID_PPV_ARGS(factory.Put())), "DllGetClassObject");
  return factory;
}

CComPtr<INUVAPOSystem> Dll::System(const std::wstring& folder) const {
  const auto system = Create<NUVAPOSystem, INUVAPOSystem>();
  // The temporary CComBSTR lives until the end of the whole statement, so its text outlasts the
  // call.
  Require(system->InitializeSystem(CComBSTR(folder.c_str()).Get()), "InitializeSystem");
  return system;
}

CComPtr<INUVEndpointInfo5> EndpointOf(const CComPtr<INUVAPOSystem>& system, const std::wstring& deviceId) {
  const auto endpoints = Get(system, &INUVAPOSystem::EnumerateNUVEndpoints);
  CComPtr<INUVEndpointInfo> endpoint;
  Require(endpoints->GetEndpointFromDevice(CComBSTR(deviceId.c_str()).Get(), endpoint.Put()), "GetEndpointFromDevice");
  // Throws for an endpoint that lacks the newer interface, rather than giving a null pointer.
  return As<INUVEndpointInfo5>(endpoint);
}

std::vector<CComPtr<INUVOperatingMode>> ModesOf(const CComPtr<INUVEndpointInfo>& endpoint) {
  return Rest<INUVOperatingMode>(Get(endpoint, &INUVEndpointInfo::GetOpModeEnumerator));
}

CComPtr<INUVOperatingMode> CurrentModeOf(const CComPtr<INUVEndpointInfo>& endpoint) {
  return Get(endpoint, &INUVEndpointInfo::get_OpMode);
}

CComPtr<INUVAPOControlEnumerator2> ControlsOf(const CComPtr<INUVOperatingMode>& mode, NUVAPOControlType type) {
  CComPtr<INUVAPOControlEnumerator> controls;
  Require(mode->get_NUVAPOControlEnumerator(type, controls.Put()), "get_NUVAPOControlEnumerator");
  return As<INUVAPOControlEnumerator2>(controls);
}

// Looks only in the enumerator for the given type, so a private control needs its type passed. A
// name that is not found throws.
CComPtr<INUVAPOControl2> ControlOf(const CComPtr<INUVOperatingMode>& mode, const wchar_t* name,
                                   NUVAPOControlType type) {
  CComPtr<INUVAPOControl> control;
  Require(ControlsOf(mode, type)->GetControlFromName(CComBSTR(name).Get(), control.Put()), "GetControlFromName");
  return As<INUVAPOControl2>(control);
}

long ValueOf(const CComPtr<INUVAPOControl>& control) { return Get(control, &INUVAPOControl::get_Value); }

}  // namespace client
