/*
 * Checks a selector that shares the current operating mode, a pair of mode and speaker, through
 * one registry value. Besides the stored value, each selector remembers a key of its own and hands
 * that out when the value is missing or damaged. A watcher thread reports changes of the value to
 * a callback, and the last tests cover its timing and locking against other calls.
 */
#include "config/NUVAPOModeSelector.h"
#include "sim/SettingsBlob.h"
#include "sim/UnwritableKey.h"
#include "tests/config/Support.h"

namespace {

constexpr wchar_t kValue[] = L"NuvApoCurrOpMode";

sim::Settings Stored(const std::string& mode, const std::string& speaker) {
  return {{L"VANT3-Operating Mode", mode}, {L"VANT3-Speaker Type", speaker}};
}

// The answer and the key, as "yes Music/Internal".
std::string Current(NUVAPOModeSelector& selector) {
  NUVAPOOperatingModeKey key;
  // A selector that answers no still fills in the key it remembers, so the text shows both.
  const bool found = selector.GetCurrentMode(key);
  return (found ? "yes " : "no ") + key.mode.GetString() + "/" + key.speaker.GetString();
}

struct ModeCallback : INUVAPOModeSelectorCallback {
  void OnCurrentModeChanged() override { reaction(); }

  std::function<void()> reaction;
};

class ModeSelector : public SettingsKeyTest {
 protected:
  // No value is stored yet, so the selector remembers the key passed here without writing it.
  void SetUp() override { ASSERT_TRUE(selector.Init(record, Key("Initial", "I"))); }

  Inbox inbox;
  ModeCallback callback;
  // Declared last and so destroyed first, which ends the watcher while the callback and inbox
  // still exist.
  NUVAPOModeSelector selector;
};

TEST_F(ModeSelector, SharesTheModeThroughTheRegistry) {
  EXPECT_EQ(Current(selector), "no Initial/I");
  EXPECT_FALSE(selector.DeleteCurrentMode());
  EXPECT_TRUE(selector.SetCurrentMode(Key("Music", "Internal")));
  EXPECT_EQ(sim::ReadSettings(key, kValue), Stored("Music", "Internal"));

  NUVAPOModeSelector other;
  // Takes Music/Internal from the registry, not the key passed in. It never reads the later
  // Voice/External, which is why it still answers with Music after the deletion.
  ASSERT_TRUE(other.Init(record, Key("Initial", "I")));
  sim::WriteSettings(key, kValue, Stored("Voice", "External"));
  EXPECT_EQ(Current(selector), "yes Voice/External");

  EXPECT_TRUE(selector.DeleteCurrentMode());
  // The key from the last successful read outlives the deleted value.
  EXPECT_EQ(Current(selector), "no Voice/External");
  EXPECT_EQ(Current(other), "no Music/Internal");
}

TEST_F(ModeSelector, ADamagedValueLeavesTheKeyHeldBefore) {
  const std::vector<uint8_t> sound = sim::EncodeSettings(Stored("Voice", "External"));
  const std::pair<DWORD, std::vector<uint8_t>> cases[] = {
      {REG_BINARY, {}},
      {REG_BINARY, {1, 2, 3}},
      {REG_BINARY, {sound.begin(), sound.end() - 1}},  // Its first entry is whole.
      {REG_NONE, sound},
  };
  for (const auto& [type, bytes] : cases) {
    ASSERT_TRUE(selector.SetCurrentMode(Key("Music", "Internal")));
    StoreBytes(kValue, type, bytes);
    EXPECT_EQ(Current(selector), "no Music/Internal") << bytes.size();
    // With no usable value, Init drops the remembered key in favour of the one passed in.
    ASSERT_TRUE(selector.Init(record, Key("Initial", "I")));
    EXPECT_EQ(Current(selector), "no Initial/I") << bytes.size();
  }

  // A sound value without a speaker is different: the mode is taken and the speaker becomes
  // VANT3-Disabled, yet the answer is no.
  sim::WriteSettings(key, kValue, {{L"VANT3-Operating Mode", "Voice"}});
  EXPECT_EQ(Current(selector), "no Voice/VANT3-Disabled");
}

TEST_F(ModeSelector, InitTakesAWholeKeyFromAValueThatIsDamagedBehindIt) {
  std::vector<uint8_t> padded = sim::EncodeSettings(Stored("Voice", "External"));
  // Adds two zero bytes behind complete entries. Init accepts the key in front of them, while
  // GetCurrentMode still answers no because of the rest.
  padded.resize(padded.size() + 2);
  StoreBytes(kValue, REG_BINARY, padded);
  ASSERT_TRUE(selector.Init(record, Key("Initial", "I")));
  EXPECT_EQ(Current(selector), "no Voice/External");
}

TEST_F(ModeSelector, WithoutItsKeyItOnlyRemembers) {
  // Stored while the key is writable, so the final check can show that the failed calls changed
  // nothing.
  ASSERT_TRUE(selector.SetCurrentMode(Key("Kept", "K")));
  {
    const sim::UnwritableKey unwritable(machine.Registry().Key(kPath));
    for (const wchar_t* path : {kPath, L"Software\\Missing", L""}) {
      EXPECT_FALSE(selector.Init(RecordAt(path), Key("Initial", "I")));
      EXPECT_EQ(Current(selector), "no Initial/I");
      // Reports the failed write but remembers the new key all the same.
      EXPECT_FALSE(selector.SetCurrentMode(Key("Music", "Internal")));
      EXPECT_EQ(Current(selector), "no Music/Internal");
      EXPECT_FALSE(selector.DeleteCurrentMode());
    }
  }
  EXPECT_EQ(sim::ReadSettings(key, kValue), Stored("Kept", "K"));
}

TEST_F(ModeSelector, ThreadsNeverMixTwoKeys) {
  RunTogether(4, [&](int number) {
    const std::string name = std::to_string(number);
    for (int i = 0; i < 100; ++i) {
      ASSERT_TRUE(selector.SetCurrentMode(Key(name, name)));
      // A thread may see the key of another, but both halves must come from the same one; 0/1
      // would be a mix.
      ASSERT_THAT(Current(selector), testing::AnyOf("yes 0/0", "yes 1/1", "yes 2/2", "yes 3/3"));
    }
  });
}

TEST_F(ModeSelector, TheCallbackSeesEachNewModeWhole) {
  // The callback asks the selector itself, so it must be able to call back in without blocking.
  callback.reaction = [&] { inbox.Post(Current(selector)); };
  sim::WriteSettings(key, kValue, Stored("Early", "E"));
  ASSERT_TRUE(selector.SetCallback(&callback));
  // Setting the callback reports the value already there, with no change needed.
  EXPECT_EQ(inbox.Next(), "yes Early/E");
  sim::WriteSettings(key, kValue, Stored("Voice", "External"));
  EXPECT_EQ(inbox.Next(), "yes Voice/External");
  EXPECT_TRUE(selector.SetCurrentMode(Key("Music", "Internal")));
  EXPECT_EQ(inbox.Next(), "yes Music/Internal");

  ASSERT_TRUE(selector.SetCallback(nullptr));
  EXPECT_TRUE(selector.SetCurrentMode(Key("Quiet", "Q")));
  EXPECT_TRUE(inbox.IsEmpty());
}

TEST_F(ModeSelector, ChangingTheCallbackDoesNotDeadlockWithTheWatcher) {
  // Two values change, so the watcher wants the callback's lock again once the first call has returned.
  callback.reaction = [&] {
    inbox.Post("entered");
    Sleep(50);
  };
  std::unique_ptr<NUVAPOModeSelector> own;
  // Replacing the callback, removing it and destroying the selector are each tried while the
  // watcher is inside the callback.
  const std::function<void()> changes[] = {[&] { own->SetCallback(&callback); }, [&] { own->SetCallback(nullptr); },
                                           [&] { own.reset(); }};
  for (const auto& change : changes) {
    // Puts the old mode back, so that writing Music below is a change in each round.
    sim::WriteSettings(key, kValue, Stored("Voice", "External"));
    own = std::make_unique<NUVAPOModeSelector>();
    ASSERT_TRUE(own->Init(record, Key("Initial", "I")) && own->SetCallback(&callback));
    sim::WriteSettings(key, kValue, Stored("Music", "Internal"));
    ASSERT_EQ(inbox.Next(), "entered");

    const ULONGLONG start = GetTickCount64();
    change();
    ASSERT_LT(GetTickCount64() - start, 4900u) << "The watcher was ended by force.";
    // Ends the watcher before the inbox is emptied, so no late entry reaches the next round.
    own.reset();
    while (!inbox.IsEmpty()) inbox.Next();
  }
}

}  // namespace
