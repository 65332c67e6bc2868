// Preloaded into 32-bit Wine under qemu-i386, to close two gaps in the emulator's Linux interface.
// It is built without headers or libc, so that no 32-bit development packages are needed.

extern long syscall(long number, ...);
extern int* __errno_location(void);

// The first gap: the emulator takes MAP_FIXED_NOREPLACE as a mere hint, and Wine then spends most of a minute per
// process probing the address space.

enum { kSysMunmap = 91, kSysMmap2 = 192, kEExist = 17, kEInval = 22, kMapFixedNoReplace = 0x100000, kPageSize = 4096 };
#define MAP_FAILED ((void*)-1)

static void* MapFailure(int error) {
  *__errno_location() = error;
  return MAP_FAILED;
}

void* mmap64(void* wanted, unsigned long size, int protection, int flags, int fd, long long offset) {
  if (offset & (kPageSize - 1)) return MapFailure(kEInval);  // Wine relies on this to fall back to read().
  void* got = (void*)syscall(kSysMmap2, wanted, size, protection, flags, fd, (unsigned long)(offset >> 12));
  if (!(flags & kMapFixedNoReplace) || got == MAP_FAILED || got == wanted) return got;
  syscall(kSysMunmap, got, size);
  return MapFailure(kEExist);
}

// The second gap: the emulator leaves a fault's trap number at -1, so Wine cannot tell a page fault (stack growth,
// an access violation) from an illegal instruction.

enum { kSigSegv = 11, kSaSigInfo = 4, kSiKernel = 0x80, kTrapProtection = 13, kTrapPageFault = 14 };

struct SignalInfo {
  int number, error, code;
};
struct SignalContext {
  int header[5], registers[12], trap;
};
typedef void (*Handler)(int, struct SignalInfo*, struct SignalContext*);
struct Action {
  Handler handler;
  unsigned long mask[32];
  int flags;
  void (*restorer)(void);
};
extern int __sigaction(int signal, const struct Action* action, struct Action* previous);

static Handler wineHandler;

static void OnFault(int signal, struct SignalInfo* info, struct SignalContext* context) {
  if (context->trap == -1) context->trap = info->code == kSiKernel ? kTrapProtection : kTrapPageFault;
  wineHandler(signal, info, context);
}

int sigaction(int signal, const struct Action* action, struct Action* previous) {
  if (signal != kSigSegv || !action || !(action->flags & kSaSigInfo)) return __sigaction(signal, action, previous);
  struct Action wrapped = *action;
  wineHandler = action->handler;
  wrapped.handler = OnFault;
  return __sigaction(signal, &wrapped, previous);
}
