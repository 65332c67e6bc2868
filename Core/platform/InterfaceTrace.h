// Interface debugging: every AddRef and Release goes to the debugger output, and so do the objects that are still
// referenced when the module unloads.
#pragma once

#include <windows.h>

#include <atomic>

// Lives inside each COM object and keeps it on the module's list of live objects.
class InterfaceTrace {
 public:
  InterfaceTrace(const void* object, const char* className) noexcept;
  ~InterfaceTrace();
  InterfaceTrace(const InterfaceTrace&) = delete;
  InterfaceTrace& operator=(const InterfaceTrace&) = delete;

  // The owner calls these while its caller still holds the reference in question.
  void OnAddRef() noexcept { Write("", "AddRef", ++m_count); }
  void OnRelease() noexcept { Write("", "Release", --m_count); }

  static void ReportLeaks() noexcept;

 private:
  void Write(const char* prefix, const char* event, long count) const noexcept;

  const void* m_object;
  const char* m_className;
  unsigned m_serial = 0;
  std::atomic<long> m_count = 0;
  InterfaceTrace* m_newer = nullptr;
  InterfaceTrace* m_older = nullptr;
};
