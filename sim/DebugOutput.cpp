#include "sim/DebugOutput.h"

#include <algorithm>

namespace sim {
namespace {

DebugOutput* g_current = nullptr;

// Passing lines on is slow under the emulator, so it happens only when someone has asked Wine to show them.
bool IsWatched() {
  char channels[256] = {};
  GetEnvironmentVariableA("WINEDEBUG", channels, sizeof(channels));
  return IsDebuggerPresent() || strstr(channels, "debugstr");
}

}  // namespace

DebugOutput::DebugOutput(HMODULE module)
    : m_narrow(module, "OutputDebugStringA", WriteNarrow), m_wide(module, "OutputDebugStringW", WriteWide) {
  g_current = this;
}

DebugOutput::~DebugOutput() { g_current = nullptr; }

std::vector<std::string> DebugOutput::Lines() const {
  const std::scoped_lock lock(m_lock);
  return m_lines;
}

size_t DebugOutput::Count(std::string_view text) const {
  const std::scoped_lock lock(m_lock);
  return std::ranges::count_if(m_lines, [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

void DebugOutput::Clear() {
  const std::scoped_lock lock(m_lock);
  m_lines.clear();
}

void WINAPI DebugOutput::WriteNarrow(const char* line) {
  static const bool watched = IsWatched();
  if (watched) RealFunction<decltype(OutputDebugStringA)>(L"kernel32", "OutputDebugStringA")(line);
  const std::scoped_lock lock(g_current->m_lock);
  g_current->m_lines.emplace_back(line);
}

void WINAPI DebugOutput::WriteWide(const wchar_t* line) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, line, -1, narrow.data(), size, nullptr, nullptr);
  WriteNarrow(narrow.c_str());
}

}  // namespace sim
