/*
 * Pins down how a property set matches names, compares values, tells its listeners, merges and
 * converts, and then how it behaves under several threads and beneath a draft. Most cases run in a
 * fixture that listens to its own set, so what the set reports ends up as text in a list whose
 * content and order can be compared. Describe renders a whole set as text such as "A=1 B=2", which
 * checks names, values and places at once. Cases often fill the set with notification off, because
 * that leaves the list of heard texts alone.
 */
#include <cmath>
#include <optional>
#include <thread>

#include <gmock/gmock.h>

#include "settings/NUVPropertySetThreadsafe.h"
#include "settings/PropertySetDraft.h"
#include "tests/settings/Support.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// A set, and what its listener has heard.
class PropertySet : public testing::Test, public INUVPropertySetNotify {
 protected:
  PropertySet() { set.AddNotify(this); }

  void OnPropertyChanged(NUVPropertySet&, const NUVProperty& property) override { heard.push_back(Describe(property)); }
  // The property passed here already carries the new value, so the text shows what is about to be
  // stored, not what is being replaced.
  bool OnPropertyChanging(NUVPropertySet&, const NUVProperty& property) override {
    heard.push_back("changing " + Describe(property));
    return true;
  }

  NUVPropertySet set;
  std::vector<std::string> heard;
};

TEST_F(PropertySet, NamesIgnoreCaseAndKeepTheirFirstSpellingAndPlace) {
  // The fixture's constructor has already subscribed this listener. Each event is still heard once
  // below, so a second subscription of the same listener adds nothing.
  set.AddNotify(this);
  set.SetLongProperty(L"Gain", 1);
  set.SetWStringProperty_StdName(L"Bass", L"on");
  // Matches the entry made as "Gain", and replaces its long with a text. The entry keeps its first
  // spelling and stays ahead of Bass. Only this call brings a "changing" text, since the two
  // before it add new names.
  set.SetStringProperty(L"GAIN", "2");
  EXPECT_EQ(Describe(set), "Gain=2 Bass=on");
  EXPECT_THAT(heard, ElementsAre("Gain=1", "Bass=on", "changing Gain=2", "Gain=2"));
}

TEST_F(PropertySet, OnlyAnEqualValueOfTheSameTypeIsNoChange) {
  // Equality needs the same type as well as the same value: 5L and 5 print alike, yet replacing
  // one by the other is a change. NAN is a change because it never equals itself. Two empty values
  // and two equal unsigned ints count as changes too, so a caller can't rely on every type being
  // compared.
  const struct {
    boost::any before, after;
    bool isChange;
  } cases[] = {
      {5L, 5L, false}, {"a"s, "a"s, false}, {ByteVector{1}, ByteVector{1}, false},
      {5L, 5, true},   {"a"s, "A"s, true},  {NAN, NAN, true},
      {{}, {}, true},  {5u, 5u, true},
  };
  for (const auto& [before, after, isChange] : cases) {
    SCOPED_TRACE(before.type().name());
    set.SetProperty(L"X", before);
    // Storing the first value has itself marked the set and left texts behind. Both are reset so
    // that the checks below see the second call alone.
    set.SetModified(false);
    heard.clear();
    set.SetProperty(L"X", after);
    EXPECT_EQ(set.IsModified(), isChange);
    // Listeners are asked before the values are found equal, so even a call that changes nothing
    // leaves one "changing" text. A real change adds the second text.
    EXPECT_EQ(heard.size(), isChange ? 2u : 1u);
  }
}

TEST_F(PropertySet, ReplacingEverythingKeepsDuplicatesOnlyWhenNobodyIsTold) {
  const std::vector<NUVProperty> twice = {{L"A", 1L}, {L"a", 2L}};
  // With notification off the list is taken as it is, so two entries whose names differ only in
  // case stand side by side. A lookup then finds the first one, hence 1 and not 2.
  set.SetAllProperties(twice, false);
  long first = 0;
  EXPECT_TRUE(set.GetLongProperty(L"a", first));
  EXPECT_EQ(first, 1);
  // Source and target are the same object here. Emptying the target before reading the source
  // would lose both entries.
  set.CopyFrom(set);
  EXPECT_EQ(Describe(set), "A=1 a=2");
  EXPECT_THAT(heard, IsEmpty());

  // With notification on, the entries go in by name: "a" finds the A just added and overwrites it,
  // so a single entry remains. The old entries leave without a text, and so does the one that
  // Clear removes.
  set.SetAllProperties(twice, true);
  set.Clear();
  EXPECT_EQ(Describe(set), "");
  EXPECT_TRUE(set.IsModified());
  EXPECT_THAT(heard, ElementsAre("A=1", "changing A=2", "A=2"));
}

TEST_F(PropertySet, MergesByItsTwoFlags) {
  NUVPropertySet other;
  other.SetAllProperties({{L"C", 30L}, {L"b", 20L}}, false);
  // The name "b" of the other set matches B, so the first flag decides whether 20 replaces 2, and
  // B keeps its spelling. C has no match, so the second flag alone decides whether it is appended.
  for (const auto& [overwrite, add, expected] : {std::tuple{false, false, "A=1 B=2"},
                                                 {true, false, "A=1 B=20"},
                                                 {false, true, "A=1 B=2 C=30"},
                                                 {true, true, "A=1 B=20 C=30"}}) {
    set.SetAllProperties({{L"A", 1L}, {L"B", 2L}}, false);
    set.MergeFrom(other, overwrite, add);
    EXPECT_EQ(Describe(set), expected);
  }
}

TEST_F(PropertySet, ALongComesFromIntegersAndIntegerTextsOnly) {
  // Marks an output that must stay as it was when the conversion fails. No convertible case may
  // therefore expect 99.
  constexpr long kUntouched = 99;
  // Nothing is rounded or cut: "12.5" doesn't become 12, and even the whole number 12.0f is
  // refused because it is a float. A bool counts as an integer.
  const std::pair<boost::any, long> cases[] = {
      {short{-3}, -3},
      {true, 1},
      {"12"s, 12},
      {L"-12"s, -12},
      {"12.5"s, kUntouched},
      {12.0f, kUntouched},
      {ByteVector{0x12}, kUntouched},
  };
  for (const auto& [value, expected] : cases) {
    set.SetProperty(L"X", value);
    long number = kUntouched;
    EXPECT_EQ(set.GetLongProperty(L"X", number), expected != kUntouched);
    EXPECT_EQ(number, expected);
  }
}

TEST_F(PropertySet, AListenerMayUnsubscribeAndChangeTheSetWhileItIsTold) {
  int calls = 0;
  // The body refers to the listener being constructed. That works because it runs later, when the
  // set calls it, and not during construction.
  Listener once([&](const NUVProperty& property) {
    ++calls;
    // Must come before the change below, which would otherwise call this listener again from
    // within itself, and so on without end.
    set.RemoveNotify(&once);
    set.Clear();
    set.SetProperty(L"Echo", property.value);
  });
  set.AddNotify(&once);
  set.SetLongProperty(L"A", 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Describe(set), "Echo=1");
  // Echo is set while listeners are still being told of A, so the fixture may hear the two in
  // either order. It must hear both, although the set was cleared and a listener left midway.
  EXPECT_THAT(heard, testing::UnorderedElementsAre("A=1", "Echo=1"));
}

TEST(PropertySetListeners, AreAllAskedBeforeAChangeAndOneYesIsEnough) {
  struct Answering : INUVPropertySetNotify {
    explicit Answering(bool yes) : answer(yes) {}
    void OnPropertyChanged(NUVPropertySet&, const NUVProperty&) override {}
    bool OnPropertyChanging(NUVPropertySet&, const NUVProperty&) override {
      ++asked;
      return answer;
    }
    bool answer;
    int asked = 0;
  };
  Answering listeners[] = {Answering(true), Answering(false), Answering(true)};
  NUVPropertySet set;
  for (Answering& listener : listeners) set.AddNotify(&listener);
  EXPECT_TRUE(set.NotifyChanging({L"A", 1L}));
  // The first listener already says yes, which settles the answer, but the other two must still be
  // asked. Stopping at the first yes would leave their counts at 0.
  for (const Answering& listener : listeners) EXPECT_EQ(listener.asked, 1);

  // Leaves just the listener that says no, so the same question is now answered with false.
  set.RemoveNotify(&listeners[0]);
  set.RemoveNotify(&listeners[2]);
  EXPECT_FALSE(set.NotifyChanging({L"A", 1L}));
}

TEST(ThreadsafePropertySet, ConcurrentWritersLoseNothing) {
  constexpr size_t kThreads = 4;
  constexpr long kWrites = 500;
  NUVPropertySetThreadsafe set;
  size_t changes = 0;  // Listeners run under the set's lock, which they may enter again.
  Listener counter([&](const NUVProperty& property) {
    boost::any value;
    // Adds 1 if the property can already be read back when its listener is told. The plain counter
    // needs no lock of its own, since the set's lock is held during the call.
    changes += set.GetProperty(property.name.c_str(), value);
  });
  set.AddNotify(&counter);
  {
    // Leaving this block joins the writers, so the counts below are read after the last write.
    std::vector<std::jthread> writers;
    for (size_t thread = 0; thread < kThreads; ++thread) {
      writers.emplace_back([&set, thread] {
        // Gives every write its own name: thread 0 uses 0 to 499 and thread 3 uses 1500 to 1999.
        // Any entry short of 2000 is thus a lost write, not an overwritten one.
        for (long i = 0; i < kWrites; ++i) set.SetLongProperty_StdName(std::to_wstring(thread * kWrites + i), i);
      });
    }
  }
  std::vector<NUVProperty> properties;
  set.GetAllProperties(properties);
  EXPECT_EQ(properties.size(), kThreads * kWrites);
  EXPECT_EQ(changes, kThreads * kWrites);
}

TEST_F(PropertySet, ADraftShowsItsChangesInPlaceAndMakesThemOnlyWhenMerged) {
  // The empty text in B keeps the set from being turned into a blob, and the second entry named b
  // shows which of two duplicates a draft changes.
  set.SetAllProperties({{L"A", 1L}, {L"B", ""s}, {L"C", 3L}, {L"b", 4L}}, /*notify=*/false);
  PropertySetDraft draft(set);
  std::vector<uint8_t> blob;
  EXPECT_FALSE(draft.GetAllPropertiesBinary(blob));

  draft.SetLongProperty(L"D", 5);
  // Reaches the first entry of that name, B, and so fills the empty text. The blob can now be
  // made, and the duplicate b=4 doesn't show up in what is read back from it.
  draft.SetLongProperty(L"b", 6);
  ASSERT_TRUE(draft.GetAllPropertiesBinary(blob));
  NUVPropertySet stored;
  ASSERT_TRUE(stored.SetAllPropertiesBinary(blob));
  EXPECT_EQ(Describe(stored), "A=1 B=6 C=3 D=5");
  // The draft has changed nothing underneath so far; the set still holds the empty B and both
  // duplicates.
  EXPECT_EQ(Describe(set), "A=1 B= C=3 b=4");

  set.MergeFrom(draft, /*overwriteExisting=*/true, /*addMissing=*/true);
  // The merge follows the order in which the draft was changed, D before b, and not the order of
  // the entries in the set. Properties the draft never touched bring no text.
  EXPECT_THAT(heard, ElementsAre("D=5", "changing B=6", "B=6"));
}

// The draft skips reading a blob that is its own; anything else, however close, is read.
TEST_F(PropertySet, ADraftReadsEveryBlobButItsOwn) {
  set.SetAllProperties({{L"A", 1L}, {L"Bb", "xy"s}}, /*notify=*/false);
  std::vector<uint8_t> own;
  ASSERT_TRUE(set.GetAllPropertiesBinary(own));
  ASSERT_EQ(own.size(), 38u);  // Two entries of 19 bytes: a header of 12, then name, type code and value.
  const auto changed = [&](size_t index, uint8_t byte) {
    std::vector<uint8_t> blob = own;
    blob[index] = byte;
    return blob;
  };
  std::vector<uint8_t> longer = own;
  // The draft's own blob is a prefix of this one, so comparing just the leading bytes would
  // wrongly skip it.
  longer.insert(longer.end(), own.begin(), own.begin() + 19);

  // An empty text means the blob was skipped, because a draft describes only what was put into it.
  // Index 37 is the last byte, so "xy" becomes "xz". Index 16 is the second byte of A's
  // little-endian number, so 1 becomes 1 + 256 = 257.
  const struct {
    std::vector<uint8_t> blob;
    const char* read;
  } kCases[] = {
      {own, ""},
      {changed(37, 'z'), "A=1 Bb=xz"},
      {changed(16, 1), "A=257 Bb=xy"},
      {changed(33, 'B'), "A=1 Bb=xy"},  // Another spelling of the same name.
      {{own.begin(), own.begin() + 19}, "A=1"},
      {{own.begin(), own.end() - 1}, "A=1"},  // Cut inside its last entry, which is thus unreadable.
      {longer, "A=1 Bb=xy"},
  };
  for (const auto& [blob, read] : kCases) {
    PropertySetDraft draft(set);
    draft.MergeAllPropertiesBinary(blob, /*overwriteExisting=*/true, /*addMissing=*/true);
    EXPECT_EQ(Describe(draft), read) << &blob - &kCases[0].blob;
  }
}

}  // namespace
