// Runs the example client against the built DLL on a simulated laptop.
#include <qmcnt32.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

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

// During a push the DLL prints a line for every block. The demo holds them back and shows only the verdict.
std::vector<std::string> g_statusLines;

int HoldBack(const char* line, FILE*) {
  g_statusLines.emplace_back(line);
  return 0;
}

void ShowDsp(const sim::SkylakeDriver& dsp) {
  constexpr uint32_t kToneBlock = 0x10014408;  // enable, bass, treble
  Require(!g_statusLines.empty() && dsp.Complaints().empty(), "the DSP has not received the mode");
  std::printf("\nInside the simulated DSP\n\n");
  std::printf("  %zu blocks have arrived, and the bass gain in the tone block is %d.\n", dsp.Writes().size(),
              sim::ReadAt<int32_t>(dsp.Block(kToneBlock), 4));
  std::printf("  The last of the DLL's %zu status lines, after it has read the blocks back:\n    %s",
              g_statusLines.size(), g_statusLines.back().c_str());
}

void RunDemo() {
  UniqueLibrary dll(LoadLibraryW((sim::ProgramFolder() + L"qmcnt32.dll").c_str()));
  Require(dll != nullptr, "qmcnt32.dll does not load");
  sim::Machine machine(dll.get());
  const sim::SkylakeDriver& dsp = sim::SetUpLaptop(machine);
  const sim::ImportRedirect statusLines(dll.get(), "fputs", HoldBack);

  Require(RunClientOf(dll.get()) == 0, "the client failed");
  ShowDsp(dsp);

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
