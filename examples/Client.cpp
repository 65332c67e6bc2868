// A client of qmcnt32.dll: lists the endpoints with their modes and controls, shows what the first one plays, lists the
// headphone profiles, then raises the first endpoint's bass and pushes its mode to an Intel DSP. It needs the
// registered DLL, qmcnt32.h, ole32 and oleaut32.
#include <windows.h>

#include <qmcnt32.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include <wrl/client.h>

namespace {

using Microsoft::WRL::ComPtr;
using Bstr = std::unique_ptr<OLECHAR, decltype(&SysFreeString)>;

struct Failure {
  HRESULT result;
};

// True for S_OK, false for the S_FALSE with which an enumerator ends.
bool Check(HRESULT result) {
  if (FAILED(result)) throw Failure{result};
  return result == S_OK;
}

template <typename Interface>
std::wstring GetText(const ComPtr<Interface>& object, HRESULT (STDMETHODCALLTYPE Interface::*getter)(BSTR*)) {
  BSTR text = nullptr;
  Check((object.Get()->*getter)(&text));
  return Bstr(text, SysFreeString).get();
}

// Every object keeps its parents alive, so only the one in use has to be held.
ComPtr<INUVEndpointEnumerator> Endpoints() {
  ComPtr<INUVAPOSystem> system;
  Check(CoCreateInstance(__uuidof(NUVAPOSystem), nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(system.GetAddressOf())));
  Check(system->InitializeSystem(nullptr));  // No folder: qmtech32.dll lies beside the DLL.
  ComPtr<INUVEndpointEnumerator> endpoints;
  Check(system->EnumerateNUVEndpoints(&endpoints));
  return endpoints;
}

ComPtr<INUVEndpointInfo> FirstEndpoint() {
  ComPtr<INUVEndpointInfo> endpoint;
  if (!Check(Endpoints()->Next(&endpoint))) throw Failure{HRESULT_FROM_WIN32(ERROR_NOT_FOUND)};
  return endpoint;
}

ComPtr<INUVOperatingMode> CurrentMode(const ComPtr<INUVEndpointInfo>& endpoint) {
  ComPtr<INUVOperatingMode> mode;
  Check(endpoint->get_OpMode(&mode));
  return mode;
}

ComPtr<INUVAPOControlEnumerator2> Controls(const ComPtr<INUVOperatingMode>& mode) {
  ComPtr<INUVAPOControlEnumerator> controls;
  Check(mode->get_NUVAPOControlEnumerator(kNUVAPO_Cont_Public, &controls));
  ComPtr<INUVAPOControlEnumerator2> searchable;
  Check(controls.As(&searchable));
  return searchable;
}

ComPtr<INUVAPOControl> FindControl(const ComPtr<INUVEndpointInfo>& endpoint, const wchar_t* name) {
  ComPtr<INUVAPOControl> control;
  Check(Controls(CurrentMode(endpoint))->GetControlFromName(Bstr(SysAllocString(name), SysFreeString).get(), &control));
  return control;
}

const char* UnitOf(NUV_KTL_SCALE scale) {
  if (scale == NUV_KTL_SCALE_ENUM) return "  (option)";
  if (scale == NUV_KTL_SCALE_BY100) return "  (percent)";
  return scale == NUV_KTL_SCALE_DB ? "  (0.1 dB)" : "";
}

void PrintControl(const ComPtr<INUVAPOControl>& control) {
  long value = 0, minimum = 0, maximum = 0;
  NUV_KTL_SCALE scale = NUV_KTL_SCALE_NONE;
  Check(control->get_Value(&value));
  Check(control->get_MinValue(&minimum));
  Check(control->get_MaxValue(&maximum));
  Check(control->get_Scale(&scale));
  const std::wstring name = GetText(control, &INUVAPOControl::get_DisplayValue);
  std::printf("      %-26ls %4ld   %4ld .. %3ld%s\n", name.c_str(), value, minimum, maximum, UnitOf(scale));
}

void ListEndpoints() {
  std::printf("Endpoints, their modes, and the controls of the current mode (*)\n");
  const auto endpoints = Endpoints();
  for (ComPtr<INUVEndpointInfo> endpoint; Check(endpoints->Next(endpoint.ReleaseAndGetAddressOf()));) {
    std::printf("\n  %ls\n", GetText(endpoint, &INUVEndpointInfo::get_FriendlyName).c_str());
    const std::wstring current = GetText(CurrentMode(endpoint), &INUVOperatingMode::get_Name);

    ComPtr<INUVAPOOpModeEnumerator> modes;
    Check(endpoint->GetOpModeEnumerator(&modes));
    for (ComPtr<INUVOperatingMode> mode; Check(modes->Next(mode.ReleaseAndGetAddressOf()));) {
      const std::wstring name = GetText(mode, &INUVOperatingMode::get_Name);
      std::printf("  %c %ls\n", name == current ? '*' : ' ', name.c_str());
      if (name != current) continue;

      const auto controls = Controls(mode);
      for (ComPtr<INUVAPOControl> control; Check(controls->Next(control.ReleaseAndGetAddressOf()));) {
        PrintControl(control);
      }
    }
  }
}

void ShowLevels() {
  std::printf("\nWhat the first endpoint plays\n\n");
  ComPtr<INUVEndpointInfo2> endpoint;
  Check(FirstEndpoint().As(&endpoint));
  ComPtr<IAnalysisData> analysis;
  Check(endpoint->get_AnalysisData(&analysis));
  Sleep(50);  // The capture has only just begun.

  // The spectrum comes first: asking for it is what reads the captured audio, for the peaks too.
  ULONG hertz[] = {100, 500, 1000, 2000, 8000};
  float spectrum[std::size(hertz)], peaks[8];
  Check(analysis->GetSpectralData(0, std::size(hertz), hertz, spectrum));
  Check(analysis->GetPeaks(peaks));
  std::printf("  Peaks: left %.1f dB, right %.1f dB\n  Spectrum of the left channel:\n", peaks[0], peaks[1]);
  for (size_t i = 0; i < std::size(hertz); ++i) std::printf("    %4lu Hz %6.1f dB\n", hertz[i], spectrum[i]);
}

void ListHeadphoneProfiles() {
  std::printf("\nHeadphone profiles\n\n");
  ComPtr<IHpeqInfo> profiles;
  Check(CoCreateInstance(__uuidof(CoHpeq), nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(profiles.GetAddressOf())));
  for (unsigned index = 0;; ++index) {
    HpeqType profile{};
    const HRESULT result = profiles->get_HPEQInfo(index, &profile);
    if (result == E_FAIL && index > 0) break;  // Past the last one.
    Check(result);
    std::printf("  %u  %ls\n", profile.index, Bstr(profile.Name, SysFreeString).get());
  }
}

void RaiseBass() {
  constexpr wchar_t kBass[] = L"AT3D-Bass Gain";
  std::printf("\nChanging a control\n\n");

  auto bass = FindControl(FirstEndpoint(), kBass);
  long before = 0, maximum = 0;
  Check(bass->get_Value(&before));
  Check(bass->get_MaxValue(&maximum));
  const long wanted = std::min<long>(before + 4, maximum);  // The module leaves the range check to its client.
  Check(bass->put_Value(wanted));
  std::printf("  %ls was %ld and is set to %ld.\n", kBass, before, wanted);
  bass.Reset();

  // Nothing of the module is held now, so the value can only come from the registry.
  long after = 0;
  Check(FindControl(FirstEndpoint(), kBass)->get_Value(&after));
  std::printf("  A new system object reads %ld.\n", after);
  if (after != wanted) throw Failure{E_UNEXPECTED};
}

void PushToDsp() {
  std::printf("\nPushing the mode to the DSP\n\n");
  ComPtr<INUVEndpointInfo5> endpoint;
  Check(FirstEndpoint().As(&endpoint));
  ComPtr<IZELAPOIntelDSP> dsp;
  if (FAILED(endpoint->GetIntelInterface(&dsp))) {
    std::printf("  The endpoint has no Intel DSP.\n");
    return;
  }
  Check(endpoint->SetConfig(kNUVAPO_EPCfg_DSP));  // These modes have every control that the DSP needs.
  const auto mode = CurrentMode(endpoint);
  Check(dsp->WriteControls(mode.Get(), nullptr, FALSE));
  std::printf("  %ls is in the DSP.\n", GetText(mode, &INUVOperatingMode::get_Name).c_str());
}

}  // namespace

int main() {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  int exitCode = 0;
  try {
    ListEndpoints();
    ShowLevels();
    ListHeadphoneProfiles();
    RaiseBass();
    PushToDsp();
  } catch (const Failure& failure) {
    std::fprintf(stderr, "error: a call failed with 0x%08lX\n", static_cast<unsigned long>(failure.result));
    exitCode = 1;
  }
  CoUninitialize();
  return exitCode;
}
