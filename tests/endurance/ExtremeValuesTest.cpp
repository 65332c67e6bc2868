// Values that no slider gives, through every way into a DSP. The checked build traps where arithmetic on them is
// undefined, and the simulated drivers complain of a malformed request.
#include <climits>
#include <limits>

#include "sim/SettingsBlob.h"
#include "tests/endurance/Fixture.h"
#include "tests/module/ClientMode.h"

namespace {

using testing::AnyOf;

constexpr long kNumbers[] = {0, -1, LONG_MIN, LONG_MAX};
const std::string kTexts[] = {"nan", "-inf", "1e39", "-1e-45", "no number"};

// Controls that the modes of the bridges do without, and that are properties or change the way of a push.
const std::vector<std::string> kOtherControls = {
    "AT3D-SpeechGlimmer Enable",
    "AT3D-SpeechGlimmer Level",
    "AT3D-WRHP SpeechGlimmer Enable",
    "AT3D-WRHP SpeechGlimmer Level",
    "AT3D-WUXHD Focus Level",
    "AT3D-Custom Filter Type",
    "OPALSN-Filter Cfg",
    "OPALSN-HPF Filter Cfg",
    "OPALSN-LVHD Speaker Analysis Custom Size",
    "OPALSN-LVHD Speaker Audio Custom Size",
};

// A range check may refuse a value, but nothing else may go wrong.
const auto kIsAnAnswer = AnyOf(S_OK, E_FAIL, E_ABORT, E_INVALIDARG, E_NOTIMPL);

class ExtremeValues : public EnduranceTest {
 protected:
  // Whatever went before, the object and the DSP still take a sound mode.
  void TearDown() override {
    Forget();
    EXPECT_EQ(bridge->Push(dsp, *CurrentModeOf(endpoint)), S_OK);
    EXPECT_EQ(bridge->Markers().size(), 1u);
  }

  // The mode with every n-th control changed. The first bad value may end a block, and would hide the next one; but
  // the controls of a block are neighbours by name, so they are changed in different variations.
  std::vector<ControlTexts> Variations(const std::string& text, size_t n, const std::string& suffix = "") const {
    std::vector<ControlTexts> variations(n, bridge->mode);
    size_t index = 0;
    for (const auto& [name, original] : bridge->mode) variations[index++ % n][name + suffix] = text;
    return variations;
  }

  HRESULT Push(const ControlTexts& controls) {
    const auto mode = std::make_shared<ClientMode>();
    for (const auto& [name, text] : controls) mode->controls.push_back({Widen(name), std::stol(text)});
    Forget();
    return bridge->Push(dsp, *mode);
  }

  sim::Endpoint& speakers = AddEndpoint();
  CComPtr<INUVEndpointInfo5> endpoint = Open(speakers);
  CComPtr<IUnknown> dsp = bridge->Open(endpoint);
};

TEST_P(ExtremeValues, InAModeEndInAResult) {
  for (const long number : kNumbers) {
    for (const size_t n : {1, 8}) {
      for (const ControlTexts& controls : Variations(std::to_string(number), n)) {
        EXPECT_THAT(Push(controls), kIsAnAnswer) << number;
      }
    }
  }
}

TEST_P(ExtremeValues, ThatAreStoredAsTextEndInAResult) {
  const auto mode = CurrentModeOf(endpoint);
  for (const std::string& text : kTexts) {
    sim::Settings stored;
    for (const auto& [name, original] : bridge->mode) stored[Widen(name)] = text;
    sim::WriteSettings(speakers.SettingsKey(), L"ApoOpMode:Music/Internal", stored);
    EXPECT_THAT(bridge->Push(dsp, *CurrentModeOf(endpoint)), kIsAnAnswer) << text;
  }
  EXPECT_EQ(mode->RestoreDefaults(), S_OK);
}

INSTANTIATE_TEST_SUITE_P(, ExtremeValues, kEveryBridge, testing::PrintToStringParamName());

class ExtremeIntelValues : public ExtremeValues {
 protected:
  void PutEverywhere(const VARIANT& value) {
    std::vector<std::string> names = kOtherControls;
    for (const auto& [name, text] : bridge->mode) names.push_back(name);
    for (const std::string& name : names) {
      Forget();
      EXPECT_THAT(intel->put_Property(CComBSTR(Widen(name).c_str()).Get(), FALSE, value), kIsAnAnswer) << name;
    }
  }

  CComPtr<IZELAPOIntelDSP2> intel = As<IZELAPOIntelDSP2>(dsp);
};

// Only here can a value be a fraction, or have a linear factor beside it.
TEST_P(ExtremeIntelValues, InAFileEndInAResult) {
  for (const std::string& text : kTexts) {
    for (const char* suffix : {"", " Float"}) {
      for (const ControlTexts& controls : Variations(text, 3, suffix)) {
        Forget();
        EXPECT_THAT(intel->ProcessConfigFile(CComBSTR(DspFile(controls).c_str()).Get(), nullptr, FALSE), kIsAnAnswer)
            << text << suffix;
      }
    }
  }
}

// Some properties are mixed with others, which by then hold the same extreme or the one before.
TEST_P(ExtremeIntelValues, AsPropertiesEndInAResult) {
  ASSERT_EQ(Push(bridge->mode), S_OK);
  VARIANT value{};
  value.vt = VT_I4;
  for (const long number : kNumbers) {
    value.lVal = number;
    PutEverywhere(value);
  }
  value.vt = VT_I8;
  value.llVal = LLONG_MIN;
  PutEverywhere(value);
  value.vt = VT_R8;
  value.dblVal = std::numeric_limits<double>::quiet_NaN();
  PutEverywhere(value);
  value.vt = VT_BSTR;
  for (const wchar_t* text : {static_cast<const wchar_t*>(nullptr), L"nan", L"-99999999999999999999Hz", L"\x263A"}) {
    const CComBSTR owner(text);
    value.bstrVal = owner.Get();
    PutEverywhere(value);
  }
}

INSTANTIATE_TEST_SUITE_P(, ExtremeIntelValues, testing::Values(BridgeKind::kBroadwell, BridgeKind::kSkylake),
                         testing::PrintToStringParamName());

template <typename T>
auto VectorOf(VARTYPE type, T element) {
  std::unique_ptr<SAFEARRAY, decltype(&SafeArrayDestroy)> array(SafeArrayCreateVector(type, 0, 1), SafeArrayDestroy);
  *static_cast<T*>(array->pvData) = element;
  return array;
}

using ExtremeBands = ExtremeIntelValues;

TEST_P(ExtremeBands, EndInAResult) {
  using Float = std::numeric_limits<float>;
  constexpr float kFloats[] = {1, 0, -1, Float::denorm_min(), Float::max(), -Float::infinity(), Float::quiet_NaN()};
  for (const float gain : kFloats) {
    for (const float q : kFloats) {
      for (const long hertz : {1000L, 0L, LONG_MIN, LONG_MAX}) {
        EXPECT_THAT(intel->SetPEQ(kZELAPO_Left, VectorOf(VT_R4, gain).get(), VectorOf(VT_R4, q).get(),
                                  VectorOf(VT_I4, hertz).get(), FALSE),
                    kIsAnAnswer);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, ExtremeBands, testing::Values(BridgeKind::kBroadwell), testing::PrintToStringParamName());

}  // namespace
