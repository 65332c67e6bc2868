// What a library without a C runtime has to bring along.
#pragma once

// Deleting destructors refer to it; nothing here comes from a heap.
void operator delete(void*) noexcept { __builtin_trap(); }

inline void* operator new(decltype(sizeof(0)), void* place) noexcept { return place; }

inline void Count(int& counter) { __atomic_fetch_add(&counter, 1, __ATOMIC_SEQ_CST); }

inline bool Equal(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}
