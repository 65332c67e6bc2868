// What the tests of the settings core share.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "settings/NUVPropertySet.h"
#include "settings/NUVThreadBasic.h"
#include "settings/TextConversion.h"
#include "settings/TypedValue.h"

// Only ever waited out when a test fails.
constexpr DWORD kPatienceMs = 20000;

inline bool Await(const UniqueHandle& handle) {
  return WaitForSingleObject(handle.get(), kPatienceMs) == WAIT_OBJECT_0;
}

inline std::string Describe(const NUVProperty& property) {
  std::string text;
  AnyToString(property.value, text);
  return WStringToString(property.name) + "=" + text;
}

// The properties in their order, as "A=1 B=text".
inline std::string Describe(const NUVPropertySet& set) {
  std::vector<NUVProperty> properties;
  set.GetAllProperties(properties);
  std::string text;
  for (const NUVProperty& property : properties) text += (text.empty() ? "" : " ") + Describe(property);
  return text;
}

struct Listener : INUVPropertySetNotify {
  explicit Listener(std::function<void(const NUVProperty&)> onChanged) : changed(std::move(onChanged)) {}
  void OnPropertyChanged(NUVPropertySet&, const NUVProperty& property) override { changed(property); }

  std::function<void(const NUVProperty&)> changed;
};

// A worker that keeps a handle of its own thread.
class Worker : public INUVThreadBasicWorker {
 public:
  explicit Worker(std::function<bool(HANDLE stopEvent)> body) : m_body(std::move(body)) {}

  bool Run(NUVThreadBasic&, HANDLE stopEvent) override {
    m_thread.reset(OpenThread(THREAD_ALL_ACCESS, FALSE, GetCurrentThreadId()));
    return m_body(stopEvent);
  }

  DWORD ExitCode() const {
    DWORD code = 0;
    if (Await(m_thread)) GetExitCodeThread(m_thread.get(), &code);
    return code;
  }

 private:
  std::function<bool(HANDLE)> m_body;
  UniqueHandle m_thread;
};
