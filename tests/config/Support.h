// What the tests of the configuration model share.
#pragma once

#include <atomic>
#include <climits>
#include <deque>
#include <thread>

#include "config/NUVAPOEndpointInfo.h"
#include "config/NUVAPOOperatingMode.h"
#include "sim/Machine.h"
#include "tests/settings/Support.h"

// The values in their order, as "A=1 B=text".
inline std::string Describe(const NUVKTLValueList& list) {
  std::string text;
  for (const auto& [name, value] : list) text += (text.empty() ? "" : " ") + name + "=" + value.GetString();
  return text;
}

inline NUVAPOOperatingModeKey Key(const std::string& mode, const std::string& speaker) {
  return {{"VANT3-Operating Mode", mode}, {"VANT3-Speaker Type", speaker}};
}

// Runs the body on that many threads, which start together and are given their numbers.
inline void RunTogether(int count, const std::function<void(int)>& body) {
  // Not std::latch: under MinGW-w64 it can miss its wake-up and wait for ever.
  const UniqueHandle start = MakeEvent(EventReset::kManual);
  std::atomic<int> arrived = 0;
  std::vector<std::jthread> threads;
  for (int number = 0; number < count; ++number) {
    threads.emplace_back([&, number] {
      if (++arrived == count) SetEvent(start.get());
      EXPECT_TRUE(Await(start));
      body(number);
    });
  }
}

// What callbacks report, from any thread.
class Inbox {
 public:
  void Post(std::string message) {
    const std::scoped_lock lock(m_lock);
    m_messages.push_back(std::move(message));
    ReleaseSemaphore(m_count.get(), 1, nullptr);
  }

  // Waits for the oldest message.
  std::string Next() {
    if (!Await(m_count)) return "(nothing)";
    const std::scoped_lock lock(m_lock);
    std::string message = std::move(m_messages.front());
    m_messages.pop_front();
    return message;
  }

  bool IsEmpty() {
    const std::scoped_lock lock(m_lock);
    return m_messages.empty();
  }

 private:
  SlimLock m_lock;
  std::deque<std::string> m_messages;
  UniqueHandle m_count{CreateSemaphoreW(nullptr, 0, LONG_MAX, nullptr)};
};

// An endpoint record with a settings key.
class SettingsKeyTest : public testing::Test {
 protected:
  static constexpr wchar_t kPath[] = L"Software\\Endpoint";

  static NUVAPOEndpointInfo RecordAt(const std::wstring& settingsKeyPath) {
    NUVAPOEndpointInfo result;
    result.settingsKeyPath = settingsKeyPath;
    return result;
  }

  void StoreBytes(const wchar_t* name, DWORD type, const std::vector<uint8_t>& bytes) const {
    ASSERT_EQ(key.Set(name, type, std::as_bytes(std::span(bytes))), ERROR_SUCCESS);
  }

  sim::Machine machine;
  const CRegKey key = machine.Registry().Key(kPath);
  const NUVAPOEndpointInfo record = RecordAt(kPath);
};
