// The runner of every thread that the module starts: one thread and the event that asks it to stop.
#pragma once

#include <cstdint>

#include "platform/Handles.h"

class NUVThreadBasic;

class INUVThreadBasicWorker {
 public:
  virtual ~INUVThreadBasicWorker() = default;
  // The thread's body. It returns when the event is signalled or its work is done; true for a normal end.
  virtual bool Run(NUVThreadBasic& runner, HANDLE stopEvent) = 0;
};

// Its owner calls it from one thread at a time, and never from the worker.
class NUVThreadBasic {
 public:
  static constexpr uint32_t kDefaultWait = 0;  // 5000 ms.

  NUVThreadBasic() noexcept : m_stopEvent(MakeEvent(EventReset::kManual)) {}
  ~NUVThreadBasic() { Stop(kDefaultWait); }
  NUVThreadBasic(const NUVThreadBasic&) = delete;
  NUVThreadBasic& operator=(const NUVThreadBasic&) = delete;

  // The runner must be idle. Null keeps the worker of a Start that failed.
  bool Start(INUVThreadBasicWorker* worker) noexcept;

  // Asks the thread to stop, and ends it by force when it has not done so in time.
  void Stop(uint32_t timeoutMs) noexcept;

 private:
  static unsigned __stdcall ThreadProcedure(void* runner) noexcept;

  UniqueHandle m_stopEvent;
  UniqueHandle m_thread;
  unsigned m_threadId = 0;
  INUVThreadBasicWorker* m_worker = nullptr;
};
