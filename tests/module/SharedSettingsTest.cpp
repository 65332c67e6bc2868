#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>

#include "platform/Text.h"
#include "sim/SettingsBlob.h"
#include "tests/module/ModuleTest.h"
#include "tests/module/Process.h"
#include "tests/module/SettingsLock.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr wchar_t kMusic[] = L"ApoOpMode:Music/Internal";
constexpr wchar_t kGlobal[] = L"NuvApoGlobal";
constexpr wchar_t kCurrentMode[] = L"NuvApoCurrOpMode";
constexpr wchar_t kProcessEnable[] = L"VANT3-Process Enable";
constexpr wchar_t kMicMonitorEnable[] = L"VANT3-Mic Monitor Enable";
constexpr int kRounds = 100;

// Of an endpoint of its own, so that the test programs that run beside this one take other locks.
std::wstring UniqueDeviceId() {
  GUID guid{};
  client::Require(CoCreateGuid(&guid), "CoCreateGuid");
  return L"{0.0.0.00000000}." + client::GuidText(guid);
}

UniqueHandle MakeNamedEvent(const std::wstring& name) {
  UniqueHandle event(CreateEventW(nullptr, FALSE, FALSE, name.c_str()));
  if (!event) throw std::runtime_error("CreateEvent gave error " + std::to_string(GetLastError()));
  return event;
}

void WaitForAll(const std::vector<UniqueHandle>& events) {
  std::vector<HANDLE> handles;
  for (const auto& event : events) handles.push_back(event.get());
  if (WaitForMultipleObjects(handles.size(), handles.data(), TRUE, 60'000) != WAIT_OBJECT_0) {
    throw std::runtime_error("A writer did not get ready.");
  }
}

// A thread of this process that holds a lock until it has held it that long or this ends.
class Holder {
 public:
  Holder(const std::wstring& keyPath, const std::wstring& valueName, milliseconds longest)
      : m_lock(OpenSettingsLock(keyPath, valueName)), m_longest(longest) {
    m_thread.reset(CreateThread(nullptr, 0, &Holder::Hold, this, 0, nullptr));
    if (!m_thread || WaitForSingleObject(m_taken.get(), 10'000) != WAIT_OBJECT_0) throw std::runtime_error("Not held.");
  }
  ~Holder() {
    SetEvent(m_done.get());
    WaitForSingleObject(m_thread.get(), INFINITE);
  }

 private:
  static DWORD WINAPI Hold(void* self) {
    auto& holder = *static_cast<Holder*>(self);
    if (WaitForSingleObject(holder.m_lock.get(), 10'000) != WAIT_OBJECT_0) return 1;
    SetEvent(holder.m_taken.get());
    WaitForSingleObject(holder.m_done.get(), static_cast<DWORD>(holder.m_longest.count()));
    ReleaseMutex(holder.m_lock.get());
    return 0;
  }

  UniqueHandle m_lock;
  UniqueHandle m_taken = MakeEvent(EventReset::kManual);
  UniqueHandle m_done = MakeEvent(EventReset::kManual);
  milliseconds m_longest;
  UniqueHandle m_thread;
};

// Throws when the rules are no security descriptor.
std::unique_ptr<void, decltype(&LocalFree)> DescriptorOf(const wchar_t* rules) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(rules, SDDL_REVISION_1, &descriptor, nullptr)) {
    throw std::runtime_error("not a security descriptor");
  }
  return {descriptor, &LocalFree};
}

// The entries of the access list of the mutex of that name, in their order, as "A S-1-5-18 0x00100001" for one that
// allows and "D ..." for one that denies. The owner reads it.
std::vector<std::string> AccessListOf(const std::wstring& mutexName) {
  const UniqueHandle mutex(OpenMutexW(READ_CONTROL, FALSE, mutexName.c_str()));
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!mutex || GetSecurityInfo(mutex.get(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                nullptr, &descriptor) != ERROR_SUCCESS) {
    throw std::runtime_error("The access list cannot be read.");
  }
  std::vector<std::string> entries;
  for (DWORD index = 0; dacl && index < dacl->AceCount; ++index) {
    void* ace = nullptr;
    GetAce(dacl, index, &ace);
    auto& allowed = *static_cast<ACCESS_ALLOWED_ACE*>(ace);
    wchar_t* sid = nullptr;
    ConvertSidToStringSidW(&allowed.SidStart, &sid);
    char entry[128];
    std::snprintf(entry, sizeof(entry), "%c %ls 0x%08lX", allowed.Header.AceType == ACCESS_DENIED_ACE_TYPE ? 'D' : 'A',
                  sid, allowed.Mask);
    LocalFree(sid);
    entries.push_back(entry);
  }
  LocalFree(descriptor);
  return entries;
}

class SharedSettingsTest : public ModuleTest {
 protected:
  // Starts a writer program for each of the two and has them store round + 1 at the same moment, round after round.
  // Gives what the stored value held after each round in which it lacked one of the writes.
  std::vector<std::string> LostWrites(const wchar_t* valueName, const std::array<const wchar_t*, 2>& writers,
                                      const std::array<const wchar_t*, 2>& storedNames) {
    std::vector<UniqueHandle> ready;
    std::vector<UniqueHandle> go;
    std::vector<Program> programs;
    for (const wchar_t* what : writers) {
      const std::wstring events = machine.Name() + L"-writer" + std::to_wstring(programs.size());
      ready.push_back(MakeNamedEvent(events + L"-ready"));
      go.push_back(MakeNamedEvent(events + L"-go"));
      programs.emplace_back(L'"' + sim::ProgramFolder() + L"settings_writer.exe\" " + machine.Name() + L' ' +
                            endpoint.Id() + L' ' + events + L' ' + std::to_wstring(kRounds) + L" \"" + what + L'"');
    }

    std::vector<std::string> lost;
    for (int round = 0; round <= kRounds; ++round) {
      WaitForAll(ready);
      if (round > 0) {
        const sim::Settings stored = sim::ReadSettings(endpoint.SettingsKey(), valueName);
        const std::string expected = std::to_string(round);
        std::string found;
        for (const wchar_t* name : storedNames) {
          const auto text = stored.find(name);
          found += ' ' + (text == stored.end() ? "-" : text->second);
        }
        if (found != ' ' + expected + ' ' + expected) lost.push_back("round " + expected + ":" + found);
      }
      if (round == kRounds) break;
      for (const auto& event : go) SetEvent(event.get());
    }
    for (const Program& program : programs) EXPECT_EQ(program.Wait(), 0u) << "writes that failed";
    return lost;
  }

  sim::Endpoint& endpoint = AddEndpointWith({{"Bass", "30"}, {"Treble", "40"}}, {.id = UniqueDeviceId()});
};

TEST_F(SharedSettingsTest, TwoProcessesThatWriteTwoControlsOfAModeAtOnceBothStore) {
  EXPECT_THAT(LostWrites(kMusic, {L"Bass", L"Treble"}, {L"Bass", L"Treble"}), testing::IsEmpty());
}

TEST_F(SharedSettingsTest, AProcessAndAnotherProgramThatWriteTheTwoGlobalValuesAtOnceBothStore) {
  EXPECT_THAT(LostWrites(kGlobal, {L"APOEnable", kMicMonitorEnable}, {kProcessEnable, kMicMonitorEnable}),
              testing::IsEmpty());
}

// Each write waits while another program holds the lock of its value, in whatever letter case it spells the names.
TEST_F(SharedSettingsTest, AWriteWaitsForAnotherProgramThatHoldsTheValue) {
  const auto opened = Open(endpoint);
  const auto mode = CurrentModeOf(opened);
  const auto bass = ControlOf(mode, L"Bass");
  const struct {
    const wchar_t* valueName;
    std::function<HRESULT()> write;
    const wchar_t* storedName;
    const char* stored;
  } cases[] = {
      {L"apoopmode:MUSIC/internal", [&] { return bass->put_Value(-7); }, L"Bass", "-7"},
      {L"NUVAPOGLOBAL", [&] { return mode->put_APOEnable(0); }, kProcessEnable, "0"},
      {L"nuvapocurropmode", [&] { return opened->put_OpMode(mode.Get()); }, L"VANT3-Operating Mode", "Music"},
  };
  std::wstring keyPath = endpoint.SettingsPath();
  std::ranges::transform(keyPath, keyPath.begin(), ToLowerAscii<wchar_t>);
  for (const auto& [valueName, write, storedName, stored] : cases) {
    SCOPED_TRACE(testing::PrintToString(valueName));
    {
      const auto start = Clock::now();  // Before the holder takes it, so that a slow start cannot shorten the wait.
      const Holder holder(keyPath, valueName, milliseconds(1000));
      EXPECT_EQ(write(), S_OK);
      EXPECT_GE(Clock::now() - start, milliseconds(900));
    }
    const sim::Settings settings = sim::ReadSettings(endpoint.SettingsKey(), ToUpperAscii(valueName));
    EXPECT_EQ(settings.contains(storedName) ? settings.at(storedName) : "-", stored);
  }
}

TEST_F(SharedSettingsTest, AHolderThatEndsWithoutReleasingDoesNotBlockTheNextWriter) {
  const auto bass = ControlOf(CurrentModeOf(Open(endpoint)), L"Bass");
  ASSERT_EQ(bass->put_Value(5), S_OK);  // From now on the mode holds the lock open, so that it outlives the holder.
  const std::wstring events = machine.Name() + L"-holder";
  const auto ready = MakeNamedEvent(events + L"-ready");
  const auto go = MakeNamedEvent(events + L"-go");
  const Program holder(L'"' + sim::ProgramFolder() + L"settings_writer.exe\" " + machine.Name() + L' ' + endpoint.Id() +
                       L' ' + events + L" abandon \"" + kMusic + L'"');
  ASSERT_EQ(WaitForSingleObject(ready.get(), 60'000), WAIT_OBJECT_0);
  ASSERT_EQ(holder.Wait(), 0u);

  const auto start = Clock::now();
  EXPECT_EQ(bass->put_Value(-7), S_OK);
  EXPECT_LT(Clock::now() - start, milliseconds(2000));
  EXPECT_EQ(sim::ReadSettings(endpoint.SettingsKey(), kMusic).at(L"Bass"), "-7");
}

TEST_F(SharedSettingsTest, AWriteThatCannotTakeTheValueInTimeFailsAndStoresNothing) {
  const auto bass = ControlOf(CurrentModeOf(Open(endpoint)), L"Bass");
  ASSERT_EQ(bass->put_Value(-7), S_OK);
  {
    const Holder holder(endpoint.SettingsPath(), kMusic, milliseconds(20'000));
    EXPECT_EQ(bass->put_Value(8), E_FAIL);
  }
  EXPECT_EQ(sim::ReadSettings(endpoint.SettingsKey(), kMusic).at(L"Bass"), "-7");
}

// Who may set the key's values may take and release the lock, and nobody may do more with it. Entries for subkeys
// only, and those that only allow reading, play no part.
TEST_F(SharedSettingsTest, TheLockMayBeTakenByThoseWhoMaySetTheKeysValues) {
  constexpr wchar_t kKeyRules[] =
      L"D:(D;;KW;;;BG)(A;;KR;;;BU)(A;;KA;;;BA)(A;;GA;;;SY)(A;OICIIO;GA;;;CO)(A;;0x2;;;S-1-5-21-1-2-3-4)(A;;0x11;;;WD)";
  ASSERT_EQ(RegSetKeySecurity(endpoint.SettingsKey().Get(), DACL_SECURITY_INFORMATION, DescriptorOf(kKeyRules).get()),
            ERROR_SUCCESS);
  const auto bass = ControlOf(CurrentModeOf(Open(endpoint)), L"Bass");  // Its mode holds the lock open.
  ASSERT_EQ(bass->put_Value(-7), S_OK);
  EXPECT_THAT(AccessListOf(SettingsLockName(endpoint.SettingsPath(), kMusic)),
              testing::ElementsAre("D S-1-5-32-546 0x00100001", "A S-1-5-32-544 0x00100001", "A S-1-5-18 0x00100001",
                                   "A S-1-5-21-1-2-3-4 0x00100001"));
}

// And tries it again at the next write, since another process may have made it by then.
TEST_F(SharedSettingsTest, AWriteTakesTheProcessLockWhenTheValuesLockCannotBeOpened) {
  const std::wstring name = SettingsLockName(endpoint.SettingsPath(), kMusic);
  const auto descriptor = DescriptorOf(L"D:");
  SECURITY_ATTRIBUTES nobody = {sizeof(nobody), descriptor.get(), FALSE};
  UniqueHandle squatter(CreateMutexW(&nobody, FALSE, name.c_str()));
  ASSERT_TRUE(squatter);

  const auto bass = ControlOf(CurrentModeOf(Open(endpoint)), L"Bass");
  EXPECT_EQ(bass->put_Value(-7), S_OK);
  EXPECT_EQ(sim::ReadSettings(endpoint.SettingsKey(), kMusic).at(L"Bass"), "-7");
  ExpectLogged({"writes take the process lock instead\n"});

  squatter.reset();
  EXPECT_EQ(bass->put_Value(6), S_OK);
  EXPECT_TRUE(UniqueHandle(OpenMutexW(READ_CONTROL, FALSE, name.c_str()))) << "The write did not make the lock.";
}

}  // namespace
