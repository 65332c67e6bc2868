/*
 * Links the traces of live objects into a list, newest first, and formats their reference events
 * for the debugger. The constructor, the destructor and ReportLeaks use the list under g_listLock;
 * Write reads only its own trace and takes no lock.
 */
#include "platform/InterfaceTrace.h"

#include "platform/FixedText.h"
#include "platform/Locks.h"

namespace {

constinit SlimLock g_listLock;
constinit InterfaceTrace* g_newest = nullptr;
constinit unsigned g_lastSerial = 0;

}  // namespace

InterfaceTrace::InterfaceTrace(const void* object, const char* className) noexcept
    : m_object(object), m_className(className) {
  const std::scoped_lock lock(g_listLock);
  // Numbered under the lock, so serials start at 1 and follow the order of the list.
  m_serial = ++g_lastSerial;
  m_older = g_newest;
  if (m_older) m_older->m_newer = this;
  g_newest = this;
}

InterfaceTrace::~InterfaceTrace() {
  const std::scoped_lock lock(g_listLock);
  (m_newer ? m_newer->m_older : g_newest) = m_older;
  if (m_older) m_older->m_newer = m_newer;
}

void InterfaceTrace::ReportLeaks() noexcept {
  // When the process exits, a thread may have been ended while it held the lock.
  const std::unique_lock lock(g_listLock, std::try_to_lock);
  if (!lock) return;
  for (const InterfaceTrace* trace = g_newest; trace; trace = trace->m_older) {
    trace->Write("ATL: ", "LEAK", trace->m_count);
  }
}

void InterfaceTrace::Write(const char* prefix, const char* event, long count) const noexcept {
  // Holds 159 characters and the terminator; a long class name is cut off, and the line break with
  // it.
  char line[160];
  FixedText(line)
      .Append(prefix)
      .Append("QIThunk - ")
      .AppendNumber(m_serial)
      .Append(" ")
      .Append(event)
      .Append(": Object = 0x")
      .AppendAddress(m_object)
      .Append(" Refcount = ")
      .AppendNumber(count)
      .Append(" ")
      .Append(m_className)
      .Append("\n");
  OutputDebugStringA(line);
}
