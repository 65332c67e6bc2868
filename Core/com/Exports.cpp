// The DLL's entry point and its five exports (qmcnt32.def).
#include "com/ControllerModule.h"

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* /*reserved*/) { return g_module.DllMain(instance, reason); }

HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return g_module.DllGetClassObject(clsid, iid, out);
}

HRESULT WINAPI DllCanUnloadNow() { return g_module.DllCanUnloadNow(); }

HRESULT WINAPI DllRegisterServer() { return g_module.DllRegisterServer(); }

HRESULT WINAPI DllUnregisterServer() { return g_module.DllUnregisterServer(); }

HRESULT WINAPI DllInstall(BOOL install, const wchar_t* commandLine) {
  return g_module.DllInstall(install != FALSE, commandLine);
}

}  // extern "C"
