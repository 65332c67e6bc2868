// The endpoint on which the object model is tested.
#pragma once

#include "sim/SettingsBlob.h"
#include "tests/module/ModuleTest.h"

inline constexpr wchar_t kMusic[] = L"ApoOpMode:Music/Internal";
inline constexpr wchar_t kMovie[] = L"ApoOpMode:Movie/Internal";
inline constexpr wchar_t kOffload[] = L"ApoOpMode:Offload/Internal";
// The literal is above INT32_MAX, so the cast makes the conversion to the signed HRESULT explicit.
// The value is negative, and FAILED() holds for it.
inline constexpr HRESULT kNotFound = static_cast<HRESULT>(0x80070490);

// Music and Movie, the default; and Offload for the DSP.
inline sim::Endpoint& AddSpeakers(sim::Machine& machine) {
  // The odd entries are there for tests: Taps gives the text "8" to both 0 and 2, and WIDTH has a
  // scale of 99 and differs in case from the configuration's MFX:Width.
  machine.Technology().Add({.controls = {
                                {"Bass", -120, 120, NUV_KTL_SCALE_DB},
                                {"Gain", 0, 100, NUV_KTL_SCALE_BY100},
                                {"Room", 0, 2, NUV_KTL_SCALE_ENUM, {"Small", "Medium", "Large"}},
                                {"Taps", 0, 2, NUV_KTL_SCALE_ENUM, {"8", "16", "8"}},
                                {"WIDTH", 0, 2, 99, {"Narrow", "Normal", "Wide"}},
                            }});
  // "extra" has no entry in the catalogue above.
  const ControlTexts music = {{"Bass", "30"}, {"MFX:Width", "1"}, {"Room", "Medium"}, {"Taps", "16"}, {"extra", "7"}};
  const std::string modes = ModeXml("Music", music, {{"Gain", "55"}}) + ModeXml("Movie", {{"Bass", "60"}}) +
                            ModeXml("Offload", {{"Bass", "90"}}, {}, "dsp");
  return machine.AddEndpoint({.configXml = ConfigXml(modes, {{"Product Name", "Studio"},
                                                             {"VANT3-Operating Mode", "Movie"},
                                                             {"VANT3-Speaker Type", "Internal"},
                                                             {"author", "Us"}})});
}

inline std::wstring NameOf(const CComPtr<INUVOperatingMode>& mode) { return Get(mode, &INUVOperatingMode::get_Name); }

class SpeakersTest : public ModuleTest {
 protected:
  sim::Settings Stored(const wchar_t* valueName) const { return sim::ReadSettings(speakers.SettingsKey(), valueName); }

  // Members are initialised in the order of declaration, so the endpoint must exist before it is
  // opened, and be open before its modes are listed. The reference is to an endpoint held by the
  // machine.
  sim::Endpoint& speakers = AddSpeakers(machine);
  CComPtr<INUVEndpointInfo5> endpoint = Open(speakers);
  // The first mode listed, which is not the default one.
  CComPtr<INUVOperatingMode> music = ModesOf(endpoint).at(0);
};
