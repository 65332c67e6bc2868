#include "bench/PlatformCalls.h"

#include <oleauto.h>

#include <stdexcept>

#include "sim/ImportRedirect.h"

namespace {

PlatformCalls* g_recording = nullptr;

// A call that fails would be a cheap one.
void Require(LSTATUS status) {
  if (status != ERROR_SUCCESS) throw std::runtime_error("a replayed call gave error " + std::to_string(status));
}

}  // namespace

PlatformCalls::PlatformCalls(HMODULE module, const std::function<void()>& operation) {
  g_recording = this;
  const sim::ImportRedirect redirects[] = {
      {module, "RegQueryValueExW", QueryValue},    {module, "RegSetValueExW", SetValue},
      {module, "OutputDebugStringA", WriteNarrow}, {module, "OutputDebugStringW", WriteWide},
      {module, "SysAllocString", AllocateString},  {module, "WaitForSingleObject", Wait},
      {module, "ReleaseMutex", Release},
  };
  operation();
}

void PlatformCalls::Replay() const {
  for (const auto& call : m_calls) call();
}

std::string PlatformCalls::Summary() const {
  std::string text;
  for (const auto& [function, count] : m_counts) {
    text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + function;
  }
  return text;
}

void PlatformCalls::Add(const char* function, std::function<void()> call) {
  ++g_recording->m_counts[function];
  g_recording->m_calls.push_back(std::move(call));
}

LSTATUS PlatformCalls::QueryValue(HKEY key, const wchar_t* name, DWORD* reserved, DWORD* type, BYTE* data,
                                  DWORD* size) {
  Add("RegQueryValueExW", [key, value = std::wstring(name), buffer = std::vector<BYTE>(data ? *size : 0)]() mutable {
    DWORD kind = REG_NONE;
    DWORD room = buffer.size();
    Require(RegQueryValueExW(key, value.c_str(), nullptr, &kind, buffer.empty() ? nullptr : buffer.data(), &room));
  });
  return RegQueryValueExW(key, name, reserved, type, data, size);
}

LSTATUS PlatformCalls::SetValue(HKEY key, const wchar_t* name, DWORD reserved, DWORD type, const BYTE* data,
                                DWORD size) {
  Add("RegSetValueExW", [key, value = std::wstring(name), type, bytes = std::vector(data, data + size)] {
    Require(RegSetValueExW(key, value.c_str(), 0, type, bytes.data(), bytes.size()));
  });
  return RegSetValueExW(key, name, reserved, type, data, size);
}

DWORD PlatformCalls::Wait(HANDLE object, DWORD milliseconds) {
  Add("WaitForSingleObject", [object, milliseconds] {
    if (WaitForSingleObject(object, milliseconds) != WAIT_OBJECT_0) throw std::runtime_error("a replayed wait failed");
  });
  return WaitForSingleObject(object, milliseconds);
}

BOOL PlatformCalls::Release(HANDLE mutex) {
  Add("ReleaseMutex", [mutex] {
    if (!ReleaseMutex(mutex)) throw std::runtime_error("a replayed release failed");
  });
  return ReleaseMutex(mutex);
}

void PlatformCalls::WriteNarrow(const char* line) {
  Add("OutputDebugStringA", [text = std::string(line)] { OutputDebugStringA(text.c_str()); });
}

void PlatformCalls::WriteWide(const wchar_t* line) {
  Add("OutputDebugStringW", [text = std::wstring(line)] { OutputDebugStringW(text.c_str()); });
}

BSTR PlatformCalls::AllocateString(const wchar_t* text) {
  Add("SysAllocString", [copy = std::wstring(text)] { SysFreeString(SysAllocString(copy.c_str())); });
  return SysAllocString(text);
}
