// What the compiler's runtime, which is linked into the DLL, needs from the system.
//
// The toolchain's own answer is winpthreads, which is made for programs and not for a library that comes and goes. Each
// load would cost the host a TLS index and some handles for good, and throwing std::bad_alloc would itself need
// memory. Nothing here allocates or has to be given back.
//
// These definitions keep winpthreads out of the DLL. Code that needs more of it fails to link, with duplicate symbols.
#include <windows.h>

#include <cxxabi.h>
#include <pthread.h>

#include <cstddef>
#include <cstdint>

namespace __gnu_cxx {
void __freeres() noexcept;  // NOLINT(bugprone-reserved-identifier): libstdc++'s, frees its reserve for exceptions.
}

namespace {

// The runtime's few mutexes are held briefly and never recursively, so one monitor serves them all.
constinit SRWLOCK g_monitor = SRWLOCK_INIT;
constinit CONDITION_VARIABLE g_changed = CONDITION_VARIABLE_INIT;
constexpr pthread_mutex_t kHeld = 1;  // Every static initialiser is negative.

void AwaitChange() noexcept { SleepConditionVariableSRW(&g_changed, &g_monitor, INFINITE, 0); }

void Acquire(pthread_mutex_t& mutex) noexcept {
  while (mutex == kHeld) AwaitChange();
  mutex = kHeld;
}

void Release(pthread_mutex_t& mutex) noexcept {
  mutex = PTHREAD_MUTEX_INITIALIZER;
  WakeAllConditionVariable(&g_changed);
}

// The exceptions in flight on a thread, as the C++ ABI lays them out. The loader gives every thread a copy of this
// section, and takes them back with the DLL.
[[gnu::section(".tls$")]] constinit struct {
  void* caught = nullptr;
  unsigned uncaught = 0;
} g_exceptionsTemplate;

// Runs after the destructors of the module's globals.
[[gnu::destructor(101)]] void FreeExceptionReserve() noexcept { __gnu_cxx::__freeres(); }

HMODULE WINAPI FindNoModule(const char*) noexcept { return nullptr; }

}  // namespace

// This toolchain makes pthread_mutex_t a number, which these definitions are free to read and write.
// NOLINTBEGIN(misc-non-copyable-objects)
extern "C" {

int pthread_once(pthread_once_t* once, void (*function)()) {
  static_assert(sizeof(*once) == sizeof(INIT_ONCE) && PTHREAD_ONCE_INIT == 0);
  auto* state = reinterpret_cast<INIT_ONCE*>(once);
  BOOL pending = FALSE;
  if (InitOnceBeginInitialize(state, 0, &pending, nullptr) && pending) {
    function();
    InitOnceComplete(state, 0, nullptr);
  }
  return 0;
}

int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t*) {
  *mutex = PTHREAD_MUTEX_INITIALIZER;
  return 0;
}

int pthread_mutex_destroy(pthread_mutex_t*) { return 0; }

int pthread_mutex_lock(pthread_mutex_t* mutex) {
  AcquireSRWLockExclusive(&g_monitor);
  Acquire(*mutex);
  ReleaseSRWLockExclusive(&g_monitor);
  return 0;
}

int pthread_mutex_unlock(pthread_mutex_t* mutex) {
  AcquireSRWLockExclusive(&g_monitor);
  Release(*mutex);
  ReleaseSRWLockExclusive(&g_monitor);
  return 0;
}

// Any change wakes the caller, which has to expect spurious wake-ups anyway.
int pthread_cond_wait(pthread_cond_t*, pthread_mutex_t* mutex) {
  AcquireSRWLockExclusive(&g_monitor);
  Release(*mutex);
  AwaitChange();
  Acquire(*mutex);
  ReleaseSRWLockExclusive(&g_monitor);
  return 0;
}

int pthread_cond_broadcast(pthread_cond_t*) {
  WakeAllConditionVariable(&g_changed);
  return 0;
}

extern const IMAGE_TLS_DIRECTORY _tls_used;
extern ULONG _tls_index;

// What Microsoft's compiler emits for a thread_local; ours would emulate it with winpthreads.
abi::__cxa_eh_globals* abi::__cxa_get_globals() noexcept {
  std::byte** copies = nullptr;
  asm("movl %%fs:0x2C, %0" : "=r"(copies));  // The thread's ThreadLocalStoragePointer.
  const uintptr_t offset = reinterpret_cast<uintptr_t>(&g_exceptionsTemplate) - _tls_used.StartAddressOfRawData;
  return reinterpret_cast<__cxa_eh_globals*>(copies[_tls_index] + offset);
}

abi::__cxa_eh_globals* abi::__cxa_get_globals_fast() noexcept { return __cxa_get_globals(); }

// The start-up code is the only caller of GetModuleHandleA. It looks for the compiler's shared runtime in the host and
// would hand our unwind tables to that, where our own unwinder cannot find them: the first exception would abort.
constinit decltype(&GetModuleHandleA) g_getModuleHandleA asm("__imp__GetModuleHandleA@4") = FindNoModule;

}  // extern "C"
// NOLINTEND(misc-non-copyable-objects)
