#include "settings/NUVThreadBasic.h"

#include <process.h>

namespace {

constexpr DWORD kDefaultWaitMs = 5000;
constexpr unsigned kExitNormal = 1;
constexpr unsigned kExitFailed = 0xFFFFFFFF;

}  // namespace

bool NUVThreadBasic::Start(INUVThreadBasicWorker* worker) noexcept {
  if (worker) m_worker = worker;
  if (!m_worker || !m_stopEvent) return false;
  ResetEvent(m_stopEvent.get());
  m_thread.reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ThreadProcedure, this, 0, &m_threadId)));
  return m_thread != nullptr;
}

void NUVThreadBasic::Stop(uint32_t timeoutMs) noexcept {
  if (!m_thread) return;
  SetEvent(m_stopEvent.get());
  if (WaitForSingleObject(m_thread.get(), timeoutMs == kDefaultWait ? kDefaultWaitMs : timeoutMs) == WAIT_TIMEOUT) {
    TerminateThread(m_thread.get(), kExitFailed);
  }
  m_thread.reset();
  m_threadId = 0;
  m_worker = nullptr;
}

unsigned __stdcall NUVThreadBasic::ThreadProcedure(void* runner) noexcept {
  auto& self = *static_cast<NUVThreadBasic*>(runner);
  try {
    return self.m_worker->Run(self, self.m_stopEvent.get()) ? kExitNormal : kExitFailed;
  } catch (...) {
    return kExitFailed;
  }
}
