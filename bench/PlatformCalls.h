// The registry, lock, debug-output and BSTR calls that a module makes during one operation, recorded at its import
// table so that they can be made again without it. The baseline thus holds what the module really asks of Windows, and
// no more.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class PlatformCalls {
 public:
  // Runs the operation once. The keys that it uses must stay open for as long as the calls are replayed.
  PlatformCalls(HMODULE module, const std::function<void()>& operation);

  // Makes the same calls with the same arguments, all prepared beforehand, and frees each BSTR as a client would.
  void Replay() const;

  // "2 RegQueryValueExW, 1 RegSetValueExW"
  std::string Summary() const;

 private:
  static void Add(const char* function, std::function<void()> call);

  static LSTATUS WINAPI QueryValue(HKEY key, const wchar_t* name, DWORD* reserved, DWORD* type, BYTE* data,
                                   DWORD* size);
  static LSTATUS WINAPI SetValue(HKEY key, const wchar_t* name, DWORD reserved, DWORD type, const BYTE* data,
                                 DWORD size);
  static DWORD WINAPI Wait(HANDLE object, DWORD milliseconds);
  static BOOL WINAPI Release(HANDLE mutex);
  static void WINAPI WriteNarrow(const char* line);
  static void WINAPI WriteWide(const wchar_t* line);
  static BSTR WINAPI AllocateString(const wchar_t* text);

  std::vector<std::function<void()>> m_calls;
  std::map<std::string, int> m_counts;
};
