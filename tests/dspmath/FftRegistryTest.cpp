#include <deque>
#include <vector>

#include <gmock/gmock.h>

#include "dspmath/FftRegistry.h"

namespace {

using enum DspStatus;

// Takes one of the ten slots before main, as the module's does while it loads.
const FftRegistration g_loaded({1024, 1});

struct FftRegistry : testing::Test {
  ~FftRegistry() override {
    for (const FftKey key : registered) FftUnregisterSetup(key.size, key.kind);
  }

  DspStatus Register(FftKey key, size_t bytes = 8228) {
    if (key != FftKey{1024, 1}) registered.push_back(key);
    return FftRegisterSetup(memories.emplace_back(bytes), key.size, key.kind);
  }

  DspStatus Get(FftKey key) { return FftGetSetup(setup, record, nullptr, nullptr, key); }

  std::deque<std::vector<std::byte>> memories;
  std::vector<FftKey> registered;
  std::vector<std::byte> record = std::vector<std::byte>(FftGetSetupRecordSize());
  const FftSetup* setup = nullptr;
};

TEST_F(FftRegistry, HandsOutAnAlignedCopyOfASetupRegisteredBeforeMain) {
  std::vector<std::byte> memory(1 + record.size());
  ASSERT_EQ(FftGetSetup(setup, std::span(memory).subspan(1), nullptr, nullptr, {1024, 1}), kOk);
  EXPECT_EQ(static_cast<const void*>(setup), &memory[8]);
  EXPECT_THAT(*setup, testing::FieldsAre(testing::Pointee(496), 0, 1024, nullptr, 1));

  for (const FftKey key : {FftKey{512, 1}, {1024, 0}}) {
    EXPECT_EQ(Get(key), kNotRegistered);
    EXPECT_EQ(setup, nullptr);
  }
}

TEST_F(FftRegistry, AsksTheAllocatorOnlyWithoutMemory) {
  const FftAllocator fromUser = [](size_t bytes, int32_t flags, void* user) {
    EXPECT_EQ(bytes, FftGetSetupRecordSize());
    EXPECT_EQ(flags, 0);
    return user;
  };
  EXPECT_EQ(FftGetSetup(setup, record, fromUser, nullptr, {1024, 1}), kOk);
  EXPECT_EQ(FftGetSetup(setup, {}, fromUser, nullptr, {1024, 1}), kNoMemory);
  EXPECT_EQ(setup, nullptr);
  EXPECT_EQ(FftGetSetup(setup, {}, nullptr, nullptr, {512, 1}), kNoMemory);
  EXPECT_EQ(FftGetSetup(setup, std::span(record).first(19), nullptr, nullptr, {1024, 1}), kNoMemory);
  EXPECT_EQ(FftGetSetup(setup, {}, fromUser, record.data(), {1024, 1}), kOk);
  EXPECT_EQ(static_cast<const void*>(setup), record.data());
}

TEST_F(FftRegistry, HoldsTenDistinctSetups) {
  const FftKey keys[] = {{1024, 0}, {32, 0}, {32, 1}, {64, 1}, {160, 1}, {240, 1}, {320, 1}, {480, 1}, {4096, 0}};
  for (const FftKey key : keys) {
    EXPECT_EQ(Register(key), kOk);
    EXPECT_EQ(Register(key, 0), kOk);
  }
  FftUnregisterSetup(512, 1);
  EXPECT_EQ(Register({512, 1}), kRegistryFull);

  FftUnregisterSetup(32, 0);
  EXPECT_EQ(Register({512, 1}), kOk);
  EXPECT_EQ(Register({512, 0}), kRegistryFull);
  for (const FftKey key : keys) EXPECT_EQ(Get(key), (key == FftKey{32, 0} ? kNotRegistered : kOk)) << key.size;
}

TEST_F(FftRegistry, RefusesWhatItCannotBuildAndWritesNothing) {
  const struct {
    FftKey key;
    size_t bytes = 20000;
  } cases[] = {{{100, 1}}, {{160, 0}}, {{8192, 0}}, {{16, 1}},    {{0, 1}},
               {{-32, 1}}, {{32, 2}},  {{32, -1}},  {{32, 1}, 0}, {{32, 1}, 99}};
  for (const auto& [key, bytes] : cases) {
    SCOPED_TRACE(testing::Message() << key.size << ", kind " << key.kind << ", " << bytes << " bytes");
    EXPECT_EQ(Register(key, bytes), kBadArgument);
    EXPECT_EQ(memories.back(), std::vector<std::byte>(bytes));
    EXPECT_EQ(Get(key), kNotRegistered);
  }
}

TEST_F(FftRegistry, ARegistrationRemovesOnlyItsOwnSetup) {
  {
    const FftRegistration own({256, 1});
    const FftRegistration duplicate({1024, 1});
    EXPECT_EQ(Get({256, 1}), kOk);
  }
  EXPECT_EQ(Get({256, 1}), kNotRegistered);
  EXPECT_EQ(Get({1024, 1}), kOk);
}

}  // namespace
