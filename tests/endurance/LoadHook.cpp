#include "tests/endurance/LoadHook.h"

#include <winternl.h>

#include <stdexcept>

#include "platform/Text.h"
#include "sim/ImportRedirect.h"

// The start of LDR_DLL_NOTIFICATION_DATA, which is in no header.
struct LoadHook::Notification {
  ULONG flags;
  const UNICODE_STRING* path;
  const UNICODE_STRING* name;
  HMODULE module;
};

LoadHook::LoadHook(std::function<void(HMODULE)> onLoad) : m_onLoad(std::move(onLoad)) {
  using Register = LONG WINAPI(ULONG, decltype(&Notify), LoadHook*, void**);
  if (sim::RealFunction<Register>(L"ntdll", "LdrRegisterDllNotification")(0, Notify, this, &m_cookie) != 0) {
    throw std::runtime_error("The loader takes no notification.");
  }
}

LoadHook::~LoadHook() { sim::RealFunction<LONG WINAPI(void*)>(L"ntdll", "LdrUnregisterDllNotification")(m_cookie); }

void LoadHook::Notify(ULONG reason, const Notification* notification, LoadHook* self) {
  constexpr ULONG kLoaded = 1;
  const std::wstring_view name(notification->name->Buffer, notification->name->Length / sizeof(wchar_t));
  if (reason == kLoaded && EqualsNoCase(name, L"qmcnt32.dll")) self->m_onLoad(notification->module);
}
