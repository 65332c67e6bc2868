// Memory that ends at an inaccessible page, so that the code under test faults when it goes past the end.
#pragma once

#include <windows.h>

#include <new>
#include <span>

namespace sim {

class GuardedBuffer {
 public:
  explicit GuardedBuffer(size_t size) {
    constexpr size_t kPage = 4096;
    const size_t usable = (size / kPage + 1) * kPage;
    m_pages = static_cast<BYTE*>(VirtualAlloc(nullptr, usable + kPage, MEM_RESERVE, PAGE_NOACCESS));
    if (!m_pages || !VirtualAlloc(m_pages, usable, MEM_COMMIT, PAGE_READWRITE)) throw std::bad_alloc();
    m_bytes = {m_pages + usable - size, size};
  }
  ~GuardedBuffer() { VirtualFree(m_pages, 0, MEM_RELEASE); }
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  std::span<BYTE> Bytes() const { return m_bytes; }

 private:
  BYTE* m_pages;
  std::span<BYTE> m_bytes;
};

}  // namespace sim
