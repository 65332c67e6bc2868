/*
 * Counts calls and references for the simulated COM objects, and holds process-wide totals of both
 * objects and references. While a COM reference is open, the object owns itself through m_self, so
 * it survives the simulation letting go of it. A lock in each object guards its counts and planned
 * results.
 */
#include "sim/Object.h"

#include <shlwapi.h>

#include <atomic>
#include <cstdlib>

namespace sim {
namespace {

std::atomic<int> g_objects = 0;
std::atomic<int> g_references = 0;

}  // namespace

int LiveObjects() { return g_objects; }
int OpenReferences() { return g_references; }

ObjectBase::ObjectBase() { ++g_objects; }
ObjectBase::~ObjectBase() { --g_objects; }

int ObjectBase::References() const {
  const std::scoped_lock lock(m_countLock);
  return static_cast<int>(m_references);
}

void ObjectBase::Fail(const std::string& method, HRESULT result, int after) {
  const std::scoped_lock lock(m_countLock);
  Method& entry = m_methods[method];
  // After 3 calls, a plan with `after` 2 sets this to 5: calls 4 and 5 succeed, and call 6 gives
  // the result.
  entry.lastGoodCall = entry.calls + after;
  entry.result = result;
}

int ObjectBase::Calls(const std::string& method) const {
  const std::scoped_lock lock(m_countLock);
  const auto entry = m_methods.find(method);
  return entry == m_methods.end() ? 0 : entry->second.calls;
}

HRESULT ObjectBase::Enter(const std::string& method) {
  const std::scoped_lock lock(m_countLock);
  Method& entry = m_methods[method];
  // A method without a plan passes the limit of 0 at its first call, but its result is still S_OK.
  return ++entry.calls > entry.lastGoodCall ? entry.result : S_OK;
}

ULONG ObjectBase::AddReference() {
  const std::scoped_lock lock(m_countLock);
  // This throws unless a std::shared_ptr already owns the object.
  m_self = shared_from_this();
  ++g_references;
  return ++m_references;
}

ULONG ObjectBase::ReleaseReference() {
  std::shared_ptr<ObjectBase> last;  // Outlives the lock, which is part of what it may destroy.
  const std::scoped_lock lock(m_countLock);
  if (m_references == 0) std::abort();  // Released once too often.
  --g_references;
  // The return value is read before `last` goes out of scope and possibly destroys the object.
  if (--m_references == 0) last = std::move(m_self);
  return m_references;
}

HRESULT HandOut(const std::wstring& text, wchar_t** out) { return SHStrDupW(text.c_str(), out); }

}  // namespace sim
