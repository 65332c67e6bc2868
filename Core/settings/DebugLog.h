// Diagnostics for the host's debugger output, one line per call: "File.cpp(12) | Class::Method | message".
//
//   DebugPrintW("CNUVOperatingMode::SetOpMode", L"op mode: %s\n", name.c_str());
//
// Formats have Microsoft's meaning: %s is a text of the logger's own width, %S one of the other, %hs a narrow one.
// Text from outside is an argument, never the format.
#pragma once

#include <cstdarg>
#include <cstdint>

struct DebugLogSite {
  // Implicit, so that a call names only its function and the compiler adds the place.
  constexpr DebugLogSite(const char* callerName, const char* path = __builtin_FILE(),
                         int32_t lineNumber = __builtin_LINE()) noexcept
      : file(BaseName(path)), line(lineNumber), function(callerName) {}

  // A line is cut after 16383 characters. The thread's last error stays as it is.
  void PrintA(const char* format, va_list arguments) const noexcept;
  void PrintW(const wchar_t* format, va_list arguments) const noexcept;

  const char* file;
  int32_t line;
  const char* function;

 private:
  static constexpr const char* BaseName(const char* path) noexcept {
    const char* name = path;
    for (; *path; ++path) {
      if (*path == '/' || *path == '\\') name = path + 1;
    }
    return name;
  }
};

void DebugPrintA(const DebugLogSite& site, const char* format, ...) noexcept;
void DebugPrintW(const DebugLogSite& site, const wchar_t* format, ...) noexcept;
