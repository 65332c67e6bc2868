// Owners of kernel handles, loaded libraries and memory from the COM allocator.
#pragma once

#include <windows.h>

#include <objbase.h>

#include <memory>
#include <type_traits>

struct HandleCloser {
  void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
};
struct LibraryCloser {
  void operator()(HMODULE library) const noexcept { FreeLibrary(library); }
};
struct TaskMemoryCloser {
  void operator()(void* memory) const noexcept { CoTaskMemFree(memory); }
};

// Null when empty; never INVALID_HANDLE_VALUE.
using UniqueHandle = std::unique_ptr<void, HandleCloser>;
using UniqueLibrary = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryCloser>;
template <typename T>
using UniqueTaskMemory = std::unique_ptr<T, TaskMemoryCloser>;

enum class EventReset { kAuto, kManual };

// An unnamed event that is not signalled; empty on failure.
inline UniqueHandle MakeEvent(EventReset reset) noexcept {
  return UniqueHandle(CreateEventW(nullptr, reset == EventReset::kManual, FALSE, nullptr));
}

// The export of that name as a pointer to Function, or null.
template <typename Function>
Function* FindExport(HMODULE library, const char* name) noexcept {
  return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}
