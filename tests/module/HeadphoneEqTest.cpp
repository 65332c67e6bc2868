#include "sim/ProfileManager.h"
#include "tests/module/ModuleTest.h"

namespace {

using sim::ProfileManager;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using Names = std::vector<std::wstring>;

const Names kDefaultProfiles = {
    L"Flat Generic",     L"Earbuds", L"Over-Ear Headphones", L"Audio-Technica ATH-M50", L"Sennheiser HD 239 (Neutral)",
    L"Skullcandy Hesh 2"};

// The result of a request that is to fail, and so must leave the record alone.
HRESULT Refusal(const CComPtr<IHpeqInfo>& catalogue, unsigned index) {
  HpeqType record = {nullptr, 77};
  const HRESULT result = catalogue->get_HPEQInfo(index, &record);
  EXPECT_EQ(record.Name, nullptr);
  EXPECT_EQ(record.index, 77u);
  return result;
}

Names Profiles(const CComPtr<IHpeqInfo>& catalogue) {
  Names names;
  for (HpeqType record{}; names.size() < 100 && catalogue->get_HPEQInfo(names.size(), &record) == S_OK;) {
    EXPECT_EQ(record.index, names.size());
    names.emplace_back(record.Name);
    SysFreeString(record.Name);
  }
  return names;
}

class HeadphoneEq : public ModuleTest {
 protected:
  CComPtr<IHpeqInfo> Create() const { return dll.Create<CoHpeq, IHpeqInfo>(); }
};

TEST_F(HeadphoneEq, ListsTheBuiltInProfilesOfTheFirstConfigurationThatContainsTheName) {
  const auto catalogue = Create();
  EXPECT_EQ(Profiles(catalogue), kDefaultProfiles);
  EXPECT_EQ(Refusal(catalogue, 6), E_FAIL);
  EXPECT_EQ(Refusal(catalogue, 0xFFFFFFFF), E_FAIL);

  const std::pair<const wchar_t*, Names> cases[] = {
      {L"HQPebblone", {L"Harborquill_EQ"}},
      {L"Pebb", {L"Harborquill_EQ"}},
      {L"H", kDefaultProfiles},
      {L"hqpebblone", {}},
      {L"SPHRv12", {}},
      {L"\x4E2D", {}},
  };
  for (const ZELAPOSampleRate rate : {SAMPLE_RATE_44100, SAMPLE_RATE_48000}) {
    ASSERT_EQ(catalogue->put_SampleRate(rate), S_OK);
    for (const auto& [name, profiles] : cases) {
      ASSERT_EQ(catalogue->put_MorvaName(CComBSTR(name).Get()), S_OK);
      EXPECT_EQ(Profiles(catalogue), profiles) << name;
    }
  }
}

TEST_F(HeadphoneEq, LogsEveryLookUp) {
  const auto catalogue = Create();
  catalogue->put_MorvaName(CComBSTR(L"HQ").Get());
  machine.Log().Clear();
  Profiles(catalogue);
  EXPECT_THAT(
      machine.Log().Lines(),
      ElementsAre(
          EndsWith("Mgr::GetHeadphoneNameByIndex Loading from In-Built ZEL APO binary for hpEQ=0 sample rate=48000\n"),
          EndsWith("| SUCCESS: ZELConfigMgr::GetHeadphoneNameByIndex  for name=HQ, hpEQ=0, sample rate=48000\n"),
          EndsWith("for hpEQ=1 sample rate=48000\n"),
          EndsWith("| ERROR: ZELConfigAPOInBuilt::GetHeadphoneNameByIndex failed for hpEQ=1 sample rate=48000\n"),
          EndsWith("| ERROR: ZELConfigMgr::GetHeadphoneNameByIndex failed for hpEQ=1  sample rate=48000\n")));
}

TEST_F(HeadphoneEq, AsksAnInstalledManagerWithTheSettingsThatWereAccepted) {
  std::vector<ProfileManager::Question> questions;
  const ProfileManager manager(machine.Files(), [&](const ProfileManager::Question& question) {
    questions.push_back(question);
    return ProfileManager::Answer{question.index == 0 ? 0 : -1, "Caf\xE9"};
  });
  const auto catalogue = Create();
  EXPECT_EQ(catalogue->put_SampleRate(SAMPLE_RATE_44100), S_OK);
  EXPECT_EQ(catalogue->put_MorvaName(CComBSTR(L"Studio").Get()), S_OK);
  EXPECT_EQ(catalogue->put_SampleRate(Forged<ZELAPOSampleRate>(96000)), E_INVALIDARG);
  EXPECT_EQ(catalogue->put_MorvaName(CComBSTR(L"").Get()), E_INVALIDARG);
  EXPECT_EQ(catalogue->put_MorvaName(nullptr), E_INVALIDARG);
  EXPECT_EQ(catalogue->get_HPEQInfo(0, nullptr), E_POINTER);

  EXPECT_THAT(Profiles(catalogue), ElementsAre(L"Caf\xE9"));
  catalogue->put_MorvaName(CComBSTR(L"Studio.morva.1").Get());
  EXPECT_EQ(Refusal(catalogue, 0), E_FAIL);

  const std::string key = "ZElapoClientKHQProcessingEnabled";
  EXPECT_THAT(questions, ElementsAre(ProfileManager::Question{"Studio", 44100, 0, key},
                                     ProfileManager::Question{"Studio", 44100, 1, key}));
  EXPECT_EQ(manager.FactoryCalls(), 1);
  EXPECT_TRUE(machine.Log().Contains("Loading from the MORVA Manager DLL for hpEQ=0 sample rate=44100\n"));
  EXPECT_TRUE(machine.Log().Contains(
      "ERROR: ZELConfigMorvaDLLModule::GetHeadphoneNameByIndex failed for hpEQ=1,  sample rate=44100\n"));
}

TEST_F(HeadphoneEq, TheTablesDoNotStandInForAManagerWithoutAnAnswer) {
  const auto answering = [](int status, const char* name) -> ProfileManager::Responder {
    return [=](const ProfileManager::Question&) { return ProfileManager::Answer{status, name}; };
  };
  for (const auto& responder : {answering(1, "Name"), answering(0, ""), answering(0, nullptr), {}}) {
    const ProfileManager manager(machine.Files(), responder);
    EXPECT_EQ(Refusal(Create(), 0), E_FAIL);
  }
}

TEST_F(HeadphoneEq, AnObjectKeepsItsSourceAndItsLibraryForLife) {
  const auto before = Create();
  CComPtr<IHpeqInfo> after;
  {
    const ProfileManager manager(machine.Files(), nullptr);
    after = Create();
    EXPECT_EQ(Profiles(before), kDefaultProfiles);
  }
  EXPECT_THAT(Profiles(after), IsEmpty());
  EXPECT_NE(GetModuleHandleW(L"MorvaManagerLib.dll"), nullptr);
  after.Reset();
  EXPECT_EQ(GetModuleHandleW(L"MorvaManagerLib.dll"), nullptr);
}

TEST_F(HeadphoneEq, UsesTheTablesWhenTheLibraryHasNoFactoryOrItsFolderIsUnknown) {
  ProfileManager::InstallWithoutExports(machine.Files());
  const auto catalogue = Create();
  EXPECT_EQ(Profiles(catalogue), kDefaultProfiles);
  EXPECT_EQ(GetModuleHandleW(L"MorvaManagerLib.dll"), nullptr);

  const ProfileManager manager(machine.Files(), nullptr);
  machine.Windows().SetKnownFoldersAvailable(false);
  EXPECT_EQ(Profiles(Create()), kDefaultProfiles);
}

BSTR WINAPI NoMemory(const wchar_t*) { return nullptr; }

TEST_F(HeadphoneEq, ReportsANameThatCannotBeAllocated) {
  const auto catalogue = Create();
  const sim::ImportRedirect noMemory(dll.Handle(), "SysAllocString", NoMemory);
  EXPECT_EQ(Refusal(catalogue, 0), E_OUTOFMEMORY);
  EXPECT_EQ(catalogue->put_MorvaName(CComBSTR(L"HQ").Get()), E_OUTOFMEMORY);
  CComPtr<IHpeqInfo> other;
  EXPECT_EQ(dll.ClassObject(__uuidof(CoHpeq))->CreateInstance(nullptr, IID_PPV_ARGS(other.Put())), E_OUTOFMEMORY);
}

}  // namespace
