/*
 * Holds the one atomic count that ModuleLock objects and explicit lock calls share.
 */
#include "platform/ComObject.h"

namespace {

constinit std::atomic<long> g_lockCount = 0;

}  // namespace

long ModuleLock::Lock() noexcept { return ++g_lockCount; }
long ModuleLock::Unlock() noexcept { return --g_lockCount; }
long ModuleLock::Count() noexcept { return g_lockCount; }
