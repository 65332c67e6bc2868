/*
 * Checks how a property set travels to and from a registry key, either as one binary blob or as
 * one registry value per property. The fixture binds a set and a scratch key to the object under
 * test. Cases then store raw bytes and describe the set that was loaded, or change the set and
 * compare the raw bytes that were saved. The later cases leave the work to automatic saving or to
 * a watcher. The watcher loads in the background, so those cases poll the set or wait for events
 * instead of checking at once.
 */
#include <gtest/gtest.h>

#include "settings/NUVPropertySetRegistry.h"
#include "settings/NUVPropertySetThreadsafe.h"
#include "sim/DebugOutput.h"
#include "sim/ScratchRegistry.h"
#include "tests/settings/Support.h"

namespace {

using namespace std::string_literals;

// The blob of one property named A that holds one character.
std::string BlobOfA(char text) { return "\2\0\0\0\1\0\0\0\1\0\0\0A\0\6"s + text; }

class Registry : public testing::Test {
 protected:
  Registry() {
    registry.SetPropertySet(&set);
    registry.SetKey(key.Get());
  }

  // Bytes with embedded zeros need the s suffix at the call: "\1\0\0\0"s has four bytes, while the
  // plain literal would end at its first zero. A failed assertion leaves this helper but not the
  // test that called it.
  void Store(const wchar_t* name, DWORD type, const std::string& bytes) const {
    ASSERT_EQ(key.Set(name, type, std::as_bytes(std::span(bytes))), ERROR_SUCCESS);
  }

  using TypeAndBytes = std::pair<DWORD, std::string>;
  // A value that doesn't exist comes back as a default RegistryValue, so a comparison with the
  // expected bytes fails in the ordinary way.
  TypeAndBytes Stored(const wchar_t* name) const {
    const RegistryValue value = key.Query(name).value_or(RegistryValue());
    return {value.type, {value.data.begin(), value.data.end()}};
  }

  // Lets the watcher run until the set's property A holds that text.
  bool AwaitA(const std::string& text) const {
    // Counts sleeps rather than time, up to 4000 of them at 5 ms each, so the real wait can be
    // longer. The whole set is compared, so an additional property also keeps this from
    // succeeding.
    for (DWORD waited = 0; waited < kPatienceMs; waited += 5) {
      if (Describe(set) == "A=" + text) return true;
      Sleep(5);
    }
    return false;
  }

  // The order of these members matters. The key is made from the scratch registry, and the object
  // that was given the set and the key comes last so that it is destroyed first, while both still
  // exist.
  sim::ScratchRegistry scratch;
  CRegKey key = scratch.Key(L"Settings");
  NUVPropertySetThreadsafe set;
  NUVPropertySetRegistry registry;
};

TEST_F(Registry, SavesWithoutANameUnderTheLastOneThatWorked) {
  Store(L"X", REG_BINARY, BlobOfA('1'));
  Store(L"Number", REG_DWORD, "\1\0\0\0"s);
  Store(L"Empty", REG_BINARY, "");
  set.SetStringProperty(L"Old", "gone");
  ASSERT_TRUE(registry.LoadBinary(L"X", false, false, false));
  // A value of the wrong type, an empty one and a missing one all fail. None of them may touch the
  // set or replace X as the remembered name.
  for (const wchar_t* name : {L"Number", L"Empty", L"Missing"}) {
    EXPECT_FALSE(registry.LoadBinary(name, false, false, false));
  }
  EXPECT_EQ(Describe(set), "A=1");

  set.SetStringProperty(L"A", "2");
  registry.SetKey(nullptr);
  // Fails for want of a key, so this name must not be remembered either. The save without a name
  // below goes to X.
  EXPECT_FALSE(registry.SaveBinary(L"Unwritten"));
  registry.SetKey(key.Get());
  EXPECT_TRUE(registry.SaveBinary(nullptr));
  EXPECT_EQ(Stored(L"X"), TypeAndBytes(REG_BINARY, BlobOfA('2')));
}

TEST_F(Registry, ABadBlobFailsAReplacingLoadButNotAMerge) {
  // The blob starts with a readable entry and ends in bytes that aren't one. Both kinds of load
  // take A from it and differ in what they return.
  Store(L"X", REG_BINARY, BlobOfA('1') + "junk");
  set.SetStringProperty(L"B", "2");
  EXPECT_TRUE(registry.LoadBinary(L"X", true, true, true));
  EXPECT_EQ(Describe(set), "B=2 A=1");
  // False doesn't mean that the set was left alone: B is gone and A has been read. Callers that
  // need the old content after a failure must keep it themselves.
  EXPECT_FALSE(registry.LoadBinary(L"X", false, true, true));
  EXPECT_EQ(Describe(set), "A=1");
}

TEST_F(Registry, AnEmptyOrIncompleteSetNeverReplacesTheStoredValue) {
  const sim::DebugOutput output(sim::ThisProgram());
  Store(L"X", REG_BINARY, BlobOfA('1'));
  EXPECT_FALSE(registry.SaveBinary(L"X"));
  // The empty text in B spoils the whole save. A could be written by itself, but a blob without B
  // would silently drop a property from the stored value.
  set.SetAllProperties({{L"A", "2"s}, {L"B", ""s}}, false);
  EXPECT_FALSE(registry.SaveBinary(L"X"));
  EXPECT_EQ(Stored(L"X").second, BlobOfA('1'));
  // Both saves above fail, but just one of them leaves this message.
  EXPECT_EQ(output.Count("| NUVPropertySetRegistry::SaveBinary | GetAllPropertiesBinary returned 0 length.\n"), 1u);
}

TEST_F(Registry, WritesEachTypeInItsRegistryForm) {
  // A short is widened with its sign, so -2 becomes FE FF FF FF. Texts are stored as UTF-16 with
  // their terminator, so "a" takes four bytes. An empty byte vector or text is stored as a
  // four-byte zero. The digit 5 is written \x35 because a 5 right after \0 would be read as part
  // of the octal escape.
  const struct {
    boost::any value;
    TypeAndBytes stored;
  } cases[] = {
      {short{-2}, {REG_DWORD, "\xFE\xFF\xFF\xFF"s}},
      {true, {REG_DWORD, "\1\0\0\0"s}},
      {ByteVector{1, 0}, {REG_BINARY, "\1\0"s}},
      {UnsignedByteVector{}, {REG_DWORD, "\0\0\0\0"s}},
      {0.5f, {REG_SZ, "\x30\0.\0\x35\0\0\0"s}},
      {"a"s, {REG_SZ, "a\0\0\0"s}},
      {L""s, {REG_DWORD, "\0\0\0\0"s}},
  };
  for (const auto& [value, stored] : cases) {
    set.SetProperty(L"A", value);
    EXPECT_TRUE(registry.SaveValues());
    EXPECT_EQ(Stored(L"A"), stored);
  }

  // An unsigned int has no registry form here. It comes first on purpose: the call fails, yet B
  // after it must still be written.
  set.SetAllProperties({{L"Unknown", 5u}, {L"B", 7L}}, false);
  EXPECT_FALSE(registry.SaveValues());
  EXPECT_EQ(key.QueryNumber(L"B"), 7u);
  EXPECT_FALSE(key.Query(L"Unknown"));
}

TEST_F(Registry, LoadsEveryValueWithinItsSize) {
  // Covers the awkward shapes of stored data. C keeps its percent signs, so nothing is expanded,
  // and D yields just its first string. E lacks a terminator. F has five bytes, and the odd last
  // one is dropped, which leaves "od".
  Store(L"A", REG_DWORD, "\xFF\xFF\xFF\xFF");
  Store(L"B", REG_BINARY, "\x0A\xFF");
  Store(L"C", REG_EXPAND_SZ, "%\0p\0%\0\0\0"s);
  Store(L"D", REG_MULTI_SZ, "x\0\0\0y\0\0\0\0\0"s);
  Store(L"E", REG_SZ, "n\0o\0"s);
  Store(L"F", REG_SZ, "o\0d\0d"s);
  Store(L"G", REG_BINARY, "");
  set.SetLongProperty(L"Old", 1);
  EXPECT_TRUE(registry.LoadValues());
  EXPECT_EQ(Describe(set), "A=-1 B=0AFF C=%p% D=x E=no F=od G=");
  set.SetModified(false);
  // Merging equal values of the same type is no change, so the set stays unmodified only if the
  // load produced exactly these types. The text form can't show that: a long and an int print
  // alike.
  set.MergeAllProperties({{L"A", -1L}, {L"B", ByteVector{0x0A, -1}}, {L"E", L"no"s}, {L"G", ByteVector{}}}, true,
                         false);
  EXPECT_FALSE(set.IsModified()) << "A value was read as another type.";

  // A number has four bytes, no more and no fewer.
  const TypeAndBytes unread[] = {
      {REG_QWORD, "12345678"}, {REG_DWORD, "12345678"}, {REG_DWORD, ""}, {REG_DWORD, "\x01"}, {REG_DWORD, "\x01\0\0"s}};
  for (const auto& [type, bytes] : unread) {
    Store(L"B", type, bytes);
    EXPECT_FALSE(registry.LoadValues()) << bytes.size();
    // The unreadable value fails the call but doesn't stop it. The others are loaded, and the B
    // from the earlier load is gone rather than left stale.
    EXPECT_EQ(Describe(set), "A=-1 C=%p% D=x E=no F=od G=") << bytes.size();
  }
}

TEST_F(Registry, AutoSaveFollowsTheBoundSetWhileItIsOn) {
  NUVPropertySet other;
  set.SetStringProperty(L"A", "1");
  ASSERT_TRUE(registry.SaveBinary(L"X"));
  // The name given here isn't used, because X is already remembered from the save above.
  registry.EnableAutoSave(true, L"Unused");
  set.SetStringProperty(L"A", "2");
  EXPECT_EQ(Stored(L"X").second, BlobOfA('2'));

  // Automatic saving moves along with the binding: a change in the other set is now what gets
  // stored. The save has happened by the time the setter returns, so no waiting is needed.
  registry.SetPropertySet(&other);
  other.SetStringProperty(L"A", "3");
  EXPECT_EQ(Stored(L"X").second, BlobOfA('3'));

  registry.EnableAutoSave(false, nullptr);
  other.SetStringProperty(L"A", "4");
  EXPECT_EQ(Stored(L"X").second, BlobOfA('3'));
}

TEST_F(Registry, TheWatcherMissesNoChangeThatHappensDuringALoad) {
  set.SetStringProperty(L"A", "0");
  Store(L"X", REG_BINARY, BlobOfA('1'));
  // Stores the next value while the current one is still being loaded: hearing of 1 writes 2, and
  // so on up to 4. A watcher that began to listen only after its load would miss that write and
  // stay at an earlier number.
  Listener writer([&](const NUVProperty& property) {
    const char loaded = boost::any_cast<std::string>(property.value)[0];
    if (loaded < '4') Store(L"X", REG_BINARY, BlobOfA(static_cast<char>(loaded + 1)));
  });
  set.AddNotify(&writer);
  // X was stored before this call and nothing else writes until the listener hears of a load, so
  // the chain starts only if watching begins with a load.
  EXPECT_TRUE(registry.WatchValue(true, L"X"));
  EXPECT_TRUE(AwaitA("4"));
  // Ends the watch while the listener still exists, since loads on the watcher's side call it.
  registry.WatchValue(false, nullptr);
}

TEST_F(Registry, TheWatcherStaysOnItsKeyAndAddsNoProperty) {
  // A has to be in the set beforehand, because a watched load updates known names and adds none.
  set.SetStringProperty(L"A", "0");
  ASSERT_TRUE(registry.WatchValue(true, L"Other"));
  // Replaces the watch on the other name; the loads below come from X.
  ASSERT_TRUE(registry.WatchValue(true, L"X"));
  // The key can't be changed during a watch. The attempt is refused, and the loop shows that the
  // watch goes on.
  EXPECT_FALSE(registry.SetKey(nullptr));
  for (const char text : {'1', '2'}) {
    // Puts an unknown property B ahead of A. It must be passed over without ending the load, and
    // if it were added, the comparison with the whole set would fail.
    Store(L"X", REG_BINARY, "\2\0\0\0\1\0\0\0\1\0\0\0B\0\6b"s + BlobOfA(text));
    EXPECT_TRUE(AwaitA({text}));
  }
}

TEST_F(Registry, ACallbackHearsOfAnyValueInsteadOfAReload) {
  struct Callback : INUVPropertySetRegistryCallback {
    void OnWatchStarted(NUVPropertySetRegistry&) override { SetEvent(started.get()); }
    void OnRegistryChanged(NUVPropertySetRegistry&) override { SetEvent(called.get()); }
    UniqueHandle started = MakeEvent(EventReset::kManual);
    UniqueHandle called = MakeEvent(EventReset::kManual);
  } callback;
  set.SetStringProperty(L"A", "0");
  // Gives the key's unnamed value a blob that would turn A into 1, so a reload in place of the
  // callback would show in the last check.
  Store(L"", REG_BINARY, BlobOfA('1'));
  ASSERT_TRUE(registry.WatchWithCallback(&callback));
  // Without this wait the write below could come before the watch is in place, and the callback
  // would never be called.
  EXPECT_TRUE(Await(callback.started));
  key.SetNumber(L"Any", 1);
  EXPECT_TRUE(Await(callback.called));
  // Takes the callback away while the local object still exists.
  EXPECT_TRUE(registry.WatchWithCallback(nullptr));
  EXPECT_EQ(Describe(set), "A=0");
}

}  // namespace
