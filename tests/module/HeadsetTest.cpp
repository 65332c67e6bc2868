#include "sim/KeyRequests.h"
#include "tests/module/ModuleTest.h"

namespace {

constexpr wchar_t kHardwareId[] = L"{b3f8fa53-0004-438e-9003-51a46e139bfc},2";
constexpr wchar_t kConexantState[] = L"{b3f8fa53-0004-438e-9003-51a46e139bfc},27";
constexpr wchar_t kRealtekFirst[] = L"{3BA0CD54-830F-4551-A6EB-F3EAB68E3700},1";
constexpr wchar_t kRealtekSecond[] = L"{3BA0CD54-830F-4551-A6EB-F3EAB68E3700},4";

using Answer = std::pair<HRESULT, LONG>;
constexpr Answer kPlugged{S_OK, 1};
constexpr Answer kUnplugged{S_OK, 0};
constexpr Answer kUnknown{S_FALSE, 0};

class HeadsetTest : public ModuleTest {
 protected:
  Answer Ask() const {
    LONG connected = -1;
    const HRESULT result = endpoint->get_HeadsetConnected(&connected);
    return {result, connected};
  }

  void SetHardwareId(const std::wstring& id) const { jack.PropertiesKey().SetText(kHardwareId, id); }

  sim::Endpoint& jack = AddEndpointWith({});
  CComPtr<INUVEndpointInfo5> endpoint = Open(jack);
};

TEST_F(HeadsetTest, ConexantAnswersFromAWholeStateValueOnly) {
  const struct {
    size_t size;
    uint8_t first, eighth, ninth;
    Answer expected;
    DWORD type = REG_BINARY;
  } cases[] = {
      {10, 0x0B, 0xFF, 0xFF, kUnplugged}, {12, 0x0B, 0x00, 0xFF, kPlugged},
      {128, 0x0B, 0xFF, 0xFE, kPlugged},  {9, 0x0B, 0x00, 0x00, kUnknown},
      {0, 0x0B, 0x00, 0x00, kUnknown},    {129, 0x0B, 0x00, 0x00, kUnknown},
      {12, 0x0C, 0x00, 0x00, kUnknown},   {12, 0x0B, 0x00, 0x00, kUnknown, REG_NONE},
  };
  SetHardwareId(L"hdaudio\\func_01&ven_14f1&dev_5069");
  EXPECT_EQ(Ask(), kUnknown);
  for (const auto& [size, first, eighth, ninth, expected, type] : cases) {
    std::vector<uint8_t> state = {first, 0, 0, 0, 1, 0, 0, 0, eighth, ninth};
    state.resize(size);
    jack.PropertiesKey().Set(kConexantState, type, std::as_bytes(std::span(state)));
    EXPECT_EQ(Ask(), expected) << testing::PrintToString(state);
  }
  for (const char* line :
       {"| CNUVCOMEndpointInfo::IsConexantConnected | Can't get headset info buffer\n",
        "| CNUVCOMEndpointInfo::IsConexantConnected | Got headset info buffer\n",
        "| CNUVCOMEndpointInfo::IsConexantConnected | Found Conexant headset key, connected: 1\n",
        "| CNUVCOMEndpointInfo::IsConexantConnected | IsConexantConnected returning 1, headset: 1\n",
        "| CNUVCOMEndpointInfo::IsConexantConnected | IsConexantConnected returning 0, headset: 0\n"}) {
    EXPECT_TRUE(machine.Log().Contains(line)) << line;
  }
}

TEST_F(HeadsetTest, IdtAnswersFromItsOwnKey) {
  SetHardwareId(L"HDAUDIO\\FUNC_01&VEN_111D&DEV_76E0");
  EXPECT_EQ(Ask(), kUnknown);
  const CRegKey state = machine.Registry().Key(L"Software\\IDT\\State");
  state.SetText(L"HP", L"1");
  EXPECT_EQ(Ask(), kUnknown);
  state.SetNumber(L"HP", 0);
  EXPECT_EQ(Ask(), kUnplugged);
  state.SetNumber(L"HP", 0x100);
  EXPECT_EQ(Ask(), kPlugged);
  // Only four bytes make a number; Realtek, the one asked next, is not this vendor.
  const std::vector<uint8_t> shortNumbers[] = {{}, {0x01}, {0x01, 0x00, 0x00}};
  for (const std::vector<uint8_t>& bytes : shortNumbers) {
    state.Set(L"HP", REG_DWORD, std::as_bytes(std::span(bytes)));
    EXPECT_EQ(Ask(), kUnknown) << bytes.size();
  }
}

TEST_F(HeadsetTest, RealtekAlwaysAnswersFromEitherOfTwoValues) {
  SetHardwareId(L"HDAUDIO\\FUNC_01&VEN_10EC&DEV_0269");
  EXPECT_EQ(Ask(), kUnplugged);
  const CRegKey effects = jack.FxPropertiesKey();
  effects.SetText(kRealtekFirst, L"1");
  EXPECT_EQ(Ask(), kUnplugged);
  effects.SetNumber(kRealtekSecond, 2);
  EXPECT_EQ(Ask(), kPlugged);
  effects.SetNumber(kRealtekFirst, 0);
  EXPECT_EQ(Ask(), kPlugged);
  effects.SetNumber(kRealtekFirst, 7);
  effects.SetNumber(kRealtekSecond, 0);
  EXPECT_EQ(Ask(), kPlugged);
  // Only four bytes make a number.
  const uint8_t shortNumber[] = {0x01, 0x01, 0x01};
  effects.Set(kRealtekFirst, REG_DWORD, std::as_bytes(std::span(shortNumber).first(1)));
  effects.Set(kRealtekSecond, REG_DWORD, std::as_bytes(std::span(shortNumber)));
  EXPECT_EQ(Ask(), kUnplugged);
}

TEST_F(HeadsetTest, TheHardwareIdIsReadWithinItsSizeAndOncePerObject) {
  const std::wstring id = std::wstring(248, L'x') + L"VEN_10EC";
  SetHardwareId(id);  // The terminator makes it one character too long.
  EXPECT_EQ(Ask(), kUnknown);

  const std::wstring longer = id + L"!";  // Windows would store a terminator that follows the data.
  jack.PropertiesKey().Set(kHardwareId, REG_SZ, std::as_bytes(std::span(longer).first(id.size())));
  EXPECT_EQ(Ask(), kUnknown);
  endpoint = Open(jack);
  EXPECT_EQ(Ask(), kUnplugged);
  EXPECT_EQ(machine.Log().Count("Read VID buffer: " + std::string(248, 'x') + "VEN_10EC\n"), 3u);
}

TEST_F(HeadsetTest, OnlyRealtekGivesUpOnAKeyThatDidNotOpen) {
  const auto second = Open(jack);
  machine.Registry().DeleteKey(jack.PropertiesPath());
  LONG connected = 0;
  EXPECT_EQ(second->get_HeadsetConnected(&connected), S_FALSE);
  EXPECT_EQ(Ask(), kUnknown);

  SetHardwareId(L"VEN_10EC");
  EXPECT_EQ(second->get_HeadsetConnected(&connected), S_FALSE);
  SetHardwareId(L"VEN_111D");
  machine.Registry().Key(L"Software\\IDT\\State").SetNumber(L"HP", 1);
  EXPECT_EQ(Ask(), kPlugged);
}

TEST_F(HeadsetTest, TheEndpointObjectOpensItsKeysInThe64BitViewWithNoMoreRightsThanNeeded) {
  SetHardwareId(L"VEN_111D&VEN_10EC");  // IDT has no state key here, so Realtek is asked too.
  const sim::KeyRequests requests(dll.Handle());
  EXPECT_EQ(Ask(), kUnplugged);
  // Properties once for each vendor, IDT's state key, and FxProperties.
  EXPECT_EQ(requests.Take(), std::vector<REGSAM>(5, 0x101));

  EXPECT_EQ(endpoint->SetConfig(kNUVAPO_EPCfg_None), S_OK);
  // The settings key is created, and then opened for the current mode.
  EXPECT_THAT(requests.Take(), testing::ElementsAre(0x11F, 0x113));
}

}  // namespace
