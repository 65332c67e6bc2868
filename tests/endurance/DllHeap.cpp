#include "tests/endurance/DllHeap.h"

#include <cstdlib>

namespace {

DllHeap* g_current = nullptr;
const auto g_freeString = sim::RealFunction<decltype(SysFreeString)>(L"oleaut32", "SysFreeString");

}  // namespace

DllHeap::DllHeap() { g_current = this; }

size_t DllHeap::Blocks() const {
  const std::scoped_lock lock(m_lock);
  return m_blocks.size();
}

void DllHeap::Refuse(Refusal refusal) {
  const std::scoped_lock lock(m_lock);
  m_refusal = std::move(refusal);
  m_refusedThread = m_refusal ? GetCurrentThreadId() : 0;
}

void DllHeap::Redirect(HMODULE dll) {
  m_redirects.clear();
  m_redirects.emplace_back(dll, "malloc", Malloc);
  m_redirects.emplace_back(dll, "calloc", Calloc);
  m_redirects.emplace_back(dll, "free", Free);
  m_redirects.emplace_back(dll, "SysAllocString", AllocString);
  m_redirects.emplace_back(dll, "SysFreeString", FreeString);
}

template <typename Allocate>
auto DllHeap::Request(Allocate allocate) {
  DllHeap& heap = *g_current;
  const std::scoped_lock lock(heap.m_lock);
  const auto stackDepth = reinterpret_cast<uintptr_t>(&lock);
  const bool refused = GetCurrentThreadId() == heap.m_refusedThread && heap.m_refusal(stackDepth);
  const auto block = refused ? nullptr : allocate();
  if (block) heap.m_blocks.insert(block);
  return block;
}

void DllHeap::Forget(const void* block) {
  const std::scoped_lock lock(g_current->m_lock);
  g_current->m_blocks.erase(block);
}

void* DllHeap::Malloc(size_t size) {
  return Request([&] { return std::malloc(size); });
}

void* DllHeap::Calloc(size_t count, size_t size) {
  return Request([&] { return std::calloc(count, size); });
}

void DllHeap::Free(void* block) {
  Forget(block);
  std::free(block);
}

BSTR DllHeap::AllocString(const wchar_t* text) {
  return text ? Request([&] { return SysAllocString(text); }) : nullptr;
}

void DllHeap::FreeString(BSTR text) {
  Forget(text);
  g_freeString(text);
}
