/*
 * Checks the binary form of a NUVPropertySet, written by GetAllPropertiesBinary and
 * WritePropertyBlobEntry and read by SetAllPropertiesBinary and MergeAllPropertiesBinary. A blob
 * is a row of entries, each made of three 32-bit lengths, then name, type and value. Header and
 * Entry build such bytes by hand, so the expected blobs do not depend on the code under test, and
 * kStoredValues supplies one sample per type code to several tests.
 */
#include <random>

#include <gtest/gtest.h>

#include "settings/PropertyBlob.h"
#include "sim/GuardedBuffer.h"
#include "tests/settings/Support.h"

namespace {

using namespace std::string_literals;
using Blob = std::vector<uint8_t>;

Blob ToBlob(const std::string& bytes) { return {bytes.begin(), bytes.end()}; }

std::string Header(uint32_t nameBytes, uint32_t typeLen, uint32_t valueBytes) {
  // The name length counts bytes, not characters: a one-letter UTF-16 name has 2. The fields are
  // copied in the machine's own byte order, which is little-endian on Windows.
  const uint32_t fields[] = {nameBytes, typeLen, valueBytes};
  return {reinterpret_cast<const char*>(fields), sizeof(fields)};
}

// An entry with a name of one letter.
std::string Entry(char name, const std::string& type, const std::string& value) {
  return Header(2, type.size(), value.size()) + name + '\0' + type + value;
}

struct StoredValue {
  boost::any value;
  char code;
  const char* typeName;
  std::string bytes;
};

// The columns are the value, its one-byte type code, its type name and its stored bytes. Text is
// stored without a terminator and a number with its low byte first, so 0x01020304 becomes 4 3 2 1.
const StoredValue kStoredValues[] = {
    {-2L, 0, ".J", "\xFE\xFF\xFF\xFF"s},
    {0x01020304, 1, ".H", "\4\3\2\1"s},
    {short{-2}, 2, ".F", "\xFE\xFF"s},
    {1.0f, 3, ".M", "\0\0\x80\x3F"s},
    {1.0, 4, ".N", "\0\0\0\0\0\0\xF0\x3F"s},
    {true, 5, "._N", "\1"s},
    {"ab"s, 6, ".?AV?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@", "ab"s},
    {L"a\x20AC"s, 7, ".?AV?$basic_string@_WU?$char_traits@_W@std@@V?$allocator@_W@2@@std@@", "a\0\xAC\x20"s},
    {ByteVector{0, -1}, 8, ".?AV?$vector@DV?$allocator@D@std@@@std@@", "\0\xFF"s},
    {UnsignedByteVector{0, 1}, 9, ".?AV?$vector@EV?$allocator@E@std@@@std@@", "\0\1"s},
};

TEST(PropertyBlob, IsTheBareSequenceOfItsEntries) {
  NUVPropertySet set;
  set.SetLongProperty(L"Mode", 2);
  set.SetStringProperty(L"A", "x");
  // The old byte must vanish here, while WritePropertyBlobEntry below appends behind it.
  Blob blob = {0xEE};
  EXPECT_TRUE(set.GetAllPropertiesBinary(blob));
  // Mode takes 12 + 8 + 1 + 4 = 25 bytes, and A follows at once in 12 + 2 + 1 + 1 = 16, with no
  // padding or count.
  EXPECT_EQ(blob, (Blob{8, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 'M', 0, 'o', 0,  'd', 0, 'e', 0, 0, 2, 0, 0, 0,  //
                        2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'A', 0, 6,   'x'}));

  Blob entry = {0xEE};
  EXPECT_TRUE(WritePropertyBlobEntry({L"A", "x"s}, entry));
  EXPECT_EQ(entry, (Blob{0xEE, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'A', 0, 6, 'x'}));
}

TEST(PropertyBlob, EveryTypeIsWrittenByItsCodeAndReadByItsCodeOrName) {
  for (const auto& [value, code, typeName, bytes] : kStoredValues) {
    SCOPED_TRACE(typeName);
    NUVPropertySet set;
    set.SetProperty(L"A", value);
    Blob blob;
    EXPECT_TRUE(set.GetAllPropertiesBinary(blob));
    EXPECT_EQ(blob, ToBlob(Entry('A', {code}, bytes)));

    // A type of one byte is a code, a longer one a name, in which whatever follows a zero byte is
    // ignored.
    for (const std::string& type : {std::string{code}, std::string(typeName), typeName + "\0junk"s}) {
      EXPECT_TRUE(set.SetAllPropertiesBinary(ToBlob(Entry('A', type, bytes))));
      // Storing the same value again must not set the flag, so a flag that stays clear proves that
      // the blob gave back the same type and value.
      set.SetModified(false);
      set.SetProperty(L"A", value);
      EXPECT_FALSE(set.IsModified()) << "Read another type or value: " << Describe(set);
    }
  }
}

TEST(PropertyBlob, APropertyThatCouldNotBeReadBackIsLeftOutAndReported) {
  const NUVProperty unwritable[] = {
      {L"X", ""s}, {L"X", ByteVector{}}, {L"X", {}}, {L"X", 5u}, {L"", 1L}, {std::wstring(1025, L'n'), 1L},
  };
  const std::wstring longestName(1024, L'n');
  for (const NUVProperty& property : unwritable) {
    NUVPropertySet set;
    set.SetAllProperties({property, {longestName, 2L}}, false);
    Blob blob;
    EXPECT_FALSE(set.GetAllPropertiesBinary(blob));
    EXPECT_TRUE(set.SetAllPropertiesBinary(blob));
    EXPECT_EQ(Describe(set), std::string(1024, 'n') + "=2");

    Blob entry = {0xEE};
    EXPECT_FALSE(WritePropertyBlobEntry(property, entry));
    EXPECT_EQ(entry, Blob{0xEE});
  }
}

TEST(PropertyBlob, EachReaderKeepsWhatItCanOfAnOddEntryBetweenTwoGoodOnes) {
  // The last two columns are the contents after each reader. They differ in two cases: replacing
  // stops at an unknown type name where merging goes on to Z, and replacing keeps a as a second
  // entry beside A where merging overwrites the value of A.
  const struct {
    const char* what;
    std::string middle;
    bool replaceSucceeds;
    const char* replaced;
    const char* merged;
  } cases[] = {
      {"unknown code", Entry('X', "\x2A", "x"), true, "A=a Z=z", "A=a Z=z"},
      {"code just past the last", Entry('X', "\x0A", "x"), true, "A=a Z=z", "A=a Z=z"},
      {"empty name", Entry('\0', "\6", "x"), true, "A=a Z=z", "A=a Z=z"},
      {"duplicate name", Entry('a', "\6", "x"), true, "A=a a=x Z=z", "A=x Z=z"},
      {"odd name", Header(3, 1, 1) + "X\0Y\6x"s, true, "A=a XY=x Z=z", "A=a XY=x Z=z"},
      {"terminated text", Entry('X', "\6", "x\0y"s), true, "A=a X=x Z=z", "A=a X=x Z=z"},
      {"odd wide text", Entry('X', "\7", "x\0y"s), true, "A=a X=x Z=z", "A=a X=x Z=z"},
      {"long number", Entry('X', "\2", "\1\0\7"s), true, "A=a X=1 Z=z", "A=a X=1 Z=z"},
      {"true as any number", Entry('X', "\5", "\x80"), true, "A=a X=1 Z=z", "A=a X=1 Z=z"},
      {"longest type", Entry('X', ".F" + std::string(1022, 0), "\1\0"s), true, "A=a X=1 Z=z", "A=a X=1 Z=z"},
      {"unknown type name", Entry('X', ".K", "xxxx"), false, "A=a", "A=a Z=z"},
      {"short number", Entry('X', "\1", "xxx"), false, "A=a", "A=a"},
      {"no value", Entry('X', "\6", ""), false, "A=a", "A=a"},
      {"overlong type", Entry('X', std::string(1025, 't'), "x"), false, "A=a", "A=a"},
      {"more than the blob holds", Header(2, 1, 100), false, "A=a", "A=a"},
      {"length that wraps", Header(2, 1, 0xFFFFFFF5) + "X\0\6x"s, false, "A=a", "A=a"},
  };
  for (const auto& [what, middle, replaceSucceeds, replaced, merged] : cases) {
    SCOPED_TRACE(what);
    // The wrapping length aims at the reader's sum: 12 + 2 + 1 + 0xFFFFFFF5 is 4 in 32 bits, which
    // would seem to fit the blob.
    const Blob blob = ToBlob(Entry('A', "\6", "a") + middle + Entry('Z', "\6", "z"));
    NUVPropertySet set;
    EXPECT_EQ(set.SetAllPropertiesBinary(blob), replaceSucceeds);
    EXPECT_EQ(Describe(set), replaced);
    EXPECT_TRUE(set.IsModified());
    set.Clear();
    set.MergeAllPropertiesBinary(blob, true, true);
    EXPECT_EQ(Describe(set), merged);
  }
}

TEST(PropertyBlob, OneTrailingByteIsIgnoredButNotTwo) {
  NUVPropertySet set;
  EXPECT_TRUE(set.SetAllPropertiesBinary(ToBlob(Entry('A', "\6", "a") + "x")));
  EXPECT_FALSE(set.SetAllPropertiesBinary(ToBlob(Entry('A', "\6", "a") + "xx")));
  EXPECT_FALSE(set.SetAllPropertiesBinary({}));
}

// Each blob ends where an inaccessible page begins, so a read past it crashes in any build.
TEST(PropertyBlob, AMutatedBlobNeverYieldsMoreThanItHolds) {
  const sim::GuardedBuffer memory(4096);

  std::string sound;
  char name = 'A';
  for (const StoredValue& stored : kStoredValues) {
    sound += Entry(name++, {stored.code}, stored.bytes);
    sound += Entry(name++, stored.typeName, stored.bytes);
  }

  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(20261226);
  for (int round = 0; round < 3000; ++round) {
    // At least four bytes remain, so an edit of four bytes has a place: for size 4 its start is
    // random() % 1 = 0.
    std::string mutated = sound.substr(0, 4 + random() % sound.size());
    for (unsigned edits = random() % 4; edits > 0; --edits) {
      // Small, wrapping and arbitrary numbers; written over a length field they test its bounds.
      const uint32_t words[] = {random() % 40, 0 - random() % 40, random()};
      std::memcpy(&mutated[random() % (mutated.size() - 3)], &words[random() % 3], random() % 2 ? 4 : 1);
    }
    // The last bytes of the buffer are used so that the blob's end touches the inaccessible page;
    // the samples together must fit the buffer.
    const std::span blob = memory.Bytes().last(mutated.size());
    std::memcpy(blob.data(), mutated.data(), mutated.size());

    NUVPropertySet set;
    set.SetAllPropertiesBinary(blob);
    set.MergeAllPropertiesBinary(blob, true, true);
    Blob rewritten;
    set.GetAllPropertiesBinary(rewritten);
    // A name of odd length gains a byte.
    ASSERT_LE(rewritten.size(), mutated.size() + 2 * std::size(kStoredValues)) << "round " << round;
  }
}

}  // namespace
