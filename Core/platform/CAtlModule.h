// The frame of an in-process COM server: what its exports do, driven by a table of its classes. Constructing it
// calls nothing and cannot fail, which suits the loader lock under which that happens.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <span>
#include <string>

#include "platform/ClassFactory.h"
#include "platform/Locks.h"
#include "platform/Registrar.h"

struct ObjectMapEntry {
  const CLSID& clsid;
  WORD script;  // Its REGISTRY resource.
  ClassFactory classObject;
};

class CAtlModule {
 public:
  CAtlModule(const CAtlModule&) = delete;
  CAtlModule& operator=(const CAtlModule&) = delete;

  static long Lock() noexcept { return ModuleLock::Lock(); }
  static long Unlock() noexcept { return ModuleLock::Unlock(); }
  static long GetLockCount() noexcept { return ModuleLock::Count(); }

  // The process's Global Interface Table, created on first use.
  HRESULT GetGITPtr(IGlobalInterfaceTable** table) noexcept;

  // The full path of the module's file, or of the program's where the module is linked into one. Throws the result
  // of ERROR_INSUFFICIENT_BUFFER for a path that fills MAX_PATH characters.
  std::wstring GetModulePath() const;

  BOOL DllMain(HINSTANCE instance, DWORD reason) noexcept;
  HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) const noexcept;
  static HRESULT DllCanUnloadNow() noexcept { return GetLockCount() == 0 ? S_OK : S_FALSE; }
  HRESULT DllRegisterServer() const noexcept;
  HRESULT DllUnregisterServer() const noexcept;
  // The command line "user" turns this and every later call to the current user's part of the registry.
  HRESULT DllInstall(bool install, const wchar_t* commandLine) noexcept;

 protected:
  constexpr CAtlModule(std::span<ObjectMapEntry> objectMap, WORD moduleScript) noexcept
      : m_objectMap(objectMap), m_moduleScript(moduleScript) {}
  // Reports the objects that are still referenced.
  ~CAtlModule() { InterfaceTrace::ReportLeaks(); }

  // Adds the replacements that every script may use, beside Module and Module_Raw.
  virtual void AddCommonRGSReplacements(Registrar& registrar) const = 0;

 private:
  // Throws the failure.
  void RunScript(WORD script, ScriptAction action) const;

  std::span<ObjectMapEntry> m_objectMap;
  WORD m_moduleScript;
  HINSTANCE m_instance = nullptr;
  RegistryScope m_scope = RegistryScope::kMachine;
  SlimLock m_tableLock;
  CComPtr<IGlobalInterfaceTable> m_interfaceTable;
};
