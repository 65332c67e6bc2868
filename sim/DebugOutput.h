// Collects what a module writes to the debugger output. One at a time in a process.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Locks.h"
#include "sim/ImportRedirect.h"

namespace sim {

class DebugOutput {
 public:
  explicit DebugOutput(HMODULE module);
  ~DebugOutput();

  // One per call of OutputDebugString, wide ones as UTF-8.
  std::vector<std::string> Lines() const;
  // The number of lines that contain the text.
  size_t Count(std::string_view text) const;
  bool Contains(std::string_view text) const { return Count(text) > 0; }
  void Clear();

 private:
  static void WINAPI WriteNarrow(const char* line);
  static void WINAPI WriteWide(const wchar_t* line);

  mutable SlimLock m_lock;
  std::vector<std::string> m_lines;
  ImportRedirect m_narrow;
  ImportRedirect m_wide;
};

}  // namespace sim
