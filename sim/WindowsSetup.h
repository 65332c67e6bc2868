// What Windows says about itself: its version, its width and its known folders. One at a time in a process.
#pragma once

#include <windows.h>

#include <shlobj.h>

#include <atomic>
#include <list>

#include "sim/ImportRedirect.h"
#include "sim/ScratchFolder.h"
#include "sim/ScratchRegistry.h"

namespace sim {

// The known folders are "ProgramData" and "Program Files" in the scratch folder. A WOW64 process is given
// "Program Files (x86)", and finds "Program Files" through the registry.
class WindowsSetup {
 public:
  struct Version {
    uint8_t major = 10;
    uint8_t minor = 0;
    uint8_t servicePackMajor = 0;
    uint8_t servicePackMinor = 0;
  };

  WindowsSetup(const ScratchRegistry& registry, const ScratchFolder& files);
  ~WindowsSetup();

  void Redirect(HMODULE module, std::list<ImportRedirect>& redirects);

  void SetVersion(Version version) { m_version = version; }
  void SetWow64(bool wow64);
  void SetKnownFoldersAvailable(bool available) { m_hasKnownFolders = available; }

 private:
  static HRESULT WINAPI KnownFolderPath(REFKNOWNFOLDERID folder, DWORD, HANDLE, wchar_t** path);
  static BOOL WINAPI IsWow64(HANDLE, BOOL* wow64);
  static void WINAPI NativeSystemInfo(SYSTEM_INFO* info);
  static BOOL WINAPI VerifyVersion(OSVERSIONINFOEXW* wanted, DWORD fields, DWORDLONG conditions);

  const ScratchRegistry& m_registry;
  const ScratchFolder& m_files;
  std::atomic<Version> m_version;
  std::atomic<bool> m_wow64 = false;
  std::atomic<bool> m_hasKnownFolders = true;
};

}  // namespace sim
