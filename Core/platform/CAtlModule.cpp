#include "platform/CAtlModule.h"

#include <cguid.h>

#include "platform/Text.h"
#include "platform/TypeLibrary.h"

namespace {

// What is registered must not depend on the language of whoever installs it.
class SystemLocaleScope {
 public:
  SystemLocaleScope() noexcept { SetThreadLocale(LOCALE_SYSTEM_DEFAULT); }
  ~SystemLocaleScope() { SetThreadLocale(m_saved); }
  SystemLocaleScope(const SystemLocaleScope&) = delete;
  SystemLocaleScope& operator=(const SystemLocaleScope&) = delete;

 private:
  LCID m_saved = GetThreadLocale();
};

}  // namespace

HRESULT CAtlModule::GetGITPtr(IGlobalInterfaceTable** table) noexcept {
  if (!table) return E_POINTER;
  *table = nullptr;
  const std::scoped_lock lock(m_tableLock);
  if (!m_interfaceTable) {
    const HRESULT result = CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_PPV_ARGS(m_interfaceTable.Put()));
    if (FAILED(result)) return result;
  }
  return m_interfaceTable.QueryInterface(table);
}

std::wstring CAtlModule::GetModulePath() const {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(m_instance, path, MAX_PATH);
  if (length == 0) throw CAtlException(LastErrorAsResult());
  if (length >= MAX_PATH) throw CAtlException(HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
  return {path, length};
}

BOOL CAtlModule::DllMain(HINSTANCE instance, DWORD reason) noexcept {
  if (reason == DLL_PROCESS_ATTACH) m_instance = instance;
  return TRUE;
}

HRESULT CAtlModule::DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) const noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  for (ObjectMapEntry& entry : m_objectMap) {
    if (entry.classObject.IsServed() && entry.clsid == clsid) return entry.classObject.QueryInterface(iid, out);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CAtlModule::DllRegisterServer() const noexcept {
  return Guarded([&] {
    const SystemLocaleScope locale;
    RunScript(m_moduleScript, ScriptAction::kRegister);
    for (const ObjectMapEntry& entry : m_objectMap) RunScript(entry.script, ScriptAction::kRegister);
    return RegisterTypeLibrary(GetModulePath(), m_scope);
  });
}

HRESULT CAtlModule::DllUnregisterServer() const noexcept {
  return Guarded([&] {
    const SystemLocaleScope locale;
    for (const ObjectMapEntry& entry : m_objectMap) RunScript(entry.script, ScriptAction::kUnregister);
    const HRESULT result = UnregisterTypeLibrary(GetModulePath(), m_scope);
    if (SUCCEEDED(result)) RunScript(m_moduleScript, ScriptAction::kUnregister);
    return result;
  });
}

HRESULT CAtlModule::DllInstall(bool install, const wchar_t* commandLine) noexcept {
  if (EqualsNoCase(TextOf(commandLine), L"user")) m_scope = RegistryScope::kUser;
  if (!install) return DllUnregisterServer();
  const HRESULT result = DllRegisterServer();
  if (FAILED(result)) DllUnregisterServer();
  return result;
}

void CAtlModule::RunScript(WORD script, ScriptAction action) const {
  const std::wstring path = GetModulePath();
  Registrar registrar(m_scope);
  registrar.AddReplacement(L"Module", path);
  registrar.AddReplacement(L"Module_Raw", path);
  AddCommonRGSReplacements(registrar);
  const HRESULT result = registrar.RunResource(m_instance, script, action);
  if (FAILED(result)) throw CAtlException(result);
}
