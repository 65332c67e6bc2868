#include "settings/DebugLog.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

constexpr size_t kBufferSize = 16384;
// The runtime does not terminate a text that it cuts, so it never gets the last zero of the buffer.
constexpr size_t kLongestLine = kBufferSize - 1;

}  // namespace

void DebugLogSite::PrintA(const char* format, va_list arguments) const noexcept {
  const DWORD lastError = GetLastError();
  char buffer[kBufferSize] = {};
  std::snprintf(buffer, kBufferSize, "%s(%d) | %s | ", file, line, function);
  const size_t prefix = strlen(buffer);
  _vsnprintf(buffer + prefix, kLongestLine - prefix, format, arguments);
  OutputDebugStringA(buffer);
  SetLastError(lastError);
}

void DebugLogSite::PrintW(const wchar_t* format, va_list arguments) const noexcept {
  const DWORD lastError = GetLastError();
  wchar_t buffer[kBufferSize] = {};
  _snwprintf(buffer, kLongestLine, L"%hs(%d) | %hs | ", file, line, function);
  const size_t prefix = wcslen(buffer);
  _vsnwprintf(buffer + prefix, kLongestLine - prefix, format, arguments);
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
