// Runs the example client against the built DLL on a simulated laptop.
#include <qmcnt32.h>

#include <cstdio>
#include <stdexcept>

#include "platform/CComPtr.h"
#include "sim/demo/Laptop.h"

int RunClient();  // The example's main function.

namespace {

void Require(bool condition, const char* problem) {
  if (!condition) throw std::runtime_error(problem);
}

// Lets CoCreateInstance find one of the DLL's classes in this apartment, which leaves nothing in the registry.
class ServedClass {
 public:
  ServedClass(HMODULE dll, REFCLSID clsid) {
    const auto getClassObject = FindExport<decltype(DllGetClassObject)>(dll, "DllGetClassObject");
    CComPtr<IClassFactory> factory;
    Require(getClassObject(clsid, IID_PPV_ARGS(factory.Put())) == S_OK, "the DLL lacks a class");
    Require(CoRegisterClassObject(clsid, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie) == S_OK,
            "a class cannot be registered");
  }
  ~ServedClass() { CoRevokeClassObject(m_cookie); }
  ServedClass(const ServedClass&) = delete;
  ServedClass& operator=(const ServedClass&) = delete;

 private:
  DWORD m_cookie = 0;
};

int RunClientOf(HMODULE dll) {
  const ServedClass classes[] = {{dll, __uuidof(NUVAPOSystem)}, {dll, __uuidof(CoHpeq)}};
  return RunClient();
}

void RunDemo() {
  UniqueLibrary dll(LoadLibraryW((sim::ProgramFolder() + L"qmcnt32.dll").c_str()));
  Require(dll != nullptr, "qmcnt32.dll does not load");
  sim::Machine machine(dll.get());
  sim::SetUpLaptop(machine);

  Require(RunClientOf(dll.get()) == 0, "the client failed");

  Require(FindExport<decltype(DllCanUnloadNow)>(dll.get(), "DllCanUnloadNow")() == S_OK, "an object is still alive");
  dll.reset();
  Require(sim::OpenReferences() == 0, "the DLL has kept a device");
}

}  // namespace

int main() {
  try {
    RunDemo();
    return 0;
  } catch (const std::exception& exception) {
    std::fprintf(stderr, "error: %s\n", exception.what());
    return 1;
  }
}
