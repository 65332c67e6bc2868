#include "settings/DebugLog.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <span>

#include "platform/FixedText.h"

namespace {

constexpr size_t kBufferSize = 16384;
// The runtime does not terminate a text that it cuts, so it never gets the last zero of the buffer.
constexpr size_t kLongestLine = kBufferSize - 1;

// Formats the message after the prefix and leaves a terminated line of at most kLongestLine characters.
template <typename Char, typename Format>
void WriteLine(const DebugLogSite& site, Char (&buffer)[kBufferSize], Format format, const Char* text,
               va_list arguments) {
  // The runtime's wide formatting takes many times longer for a narrow text than for a wide one.
  const size_t prefix = FixedText(buffer)
                            .Append(site.file)
                            .Append("(")
                            .AppendNumber(site.line)
                            .Append(") | ")
                            .Append(site.function)
                            .Append(" | ")
                            .Size();
  const std::span<Char> message(buffer + prefix, buffer + kLongestLine);
  buffer[kLongestLine] = 0;
  va_list copy;
  va_copy(copy, arguments);
  // A cut text, or one that failed halfway, has no terminator after what was written. Rare enough to format again
  // over zeros, rather than clear the whole buffer for every line.
  if (format(message.data(), message.size(), text, arguments) < 0) {
    std::ranges::fill(message, Char{0});
    format(message.data(), message.size(), text, copy);
  }
  va_end(copy);
}

}  // namespace

void DebugLogSite::PrintA(const char* format, va_list arguments) const noexcept {
  const DWORD lastError = GetLastError();
  char buffer[kBufferSize];
  WriteLine(*this, buffer, _vsnprintf, format, arguments);
  OutputDebugStringA(buffer);
  SetLastError(lastError);
}

void DebugLogSite::PrintW(const wchar_t* format, va_list arguments) const noexcept {
  const DWORD lastError = GetLastError();
  wchar_t buffer[kBufferSize];
  WriteLine(*this, buffer, _vsnwprintf, format, arguments);
  OutputDebugStringW(buffer);
  SetLastError(lastError);
}

void DebugPrintA(const DebugLogSite& site, const char* format, ...) noexcept {
  va_list arguments;
  va_start(arguments, format);
  site.PrintA(format, arguments);
  va_end(arguments);
}

void DebugPrintW(const DebugLogSite& site, const wchar_t* format, ...) noexcept {
  va_list arguments;
  va_start(arguments, format);
  site.PrintW(format, arguments);
  va_end(arguments);
}
