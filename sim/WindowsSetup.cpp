/*
 * Answers a module's questions about Windows from settings that a test makes. Redirect points four
 * of the module's imports at static functions, and as those receive no object, three of them find
 * the settings through g_current, which the constructor sets and the destructor clears. The
 * redirects therefore serve while exactly one object lives.
 */
#include "sim/WindowsSetup.h"

#include <bit>

#include "sim/Object.h"

namespace sim {
namespace {

WindowsSetup* g_current = nullptr;

// A condition outside the five comparisons, such as the 0 of a field that was never given one, is
// false.
bool Satisfies(DWORD actual, DWORDLONG condition, DWORD wanted) {
  if (actual == wanted) return condition == VER_EQUAL || condition == VER_GREATER_EQUAL || condition == VER_LESS_EQUAL;
  if (actual > wanted) return condition == VER_GREATER || condition == VER_GREATER_EQUAL;
  return condition == VER_LESS || condition == VER_LESS_EQUAL;
}

}  // namespace

WindowsSetup::WindowsSetup(const ScratchRegistry& registry, const ScratchFolder& files)
    : m_registry(registry), m_files(files), m_version(Version{}) {
  g_current = this;
}

WindowsSetup::~WindowsSetup() { g_current = nullptr; }

void WindowsSetup::Redirect(HMODULE module, std::list<ImportRedirect>& redirects) {
  redirects.emplace_back(module, "SHGetKnownFolderPath", KnownFolderPath);
  redirects.emplace_back(module, "IsWow64Process", IsWow64);
  redirects.emplace_back(module, "GetNativeSystemInfo", NativeSystemInfo);
  redirects.emplace_back(module, "VerifyVersionInfoW", VerifyVersion);
}

// The registry names "Program Files" for either value; KnownFolderPath is what turns to the x86
// folder when this is set.
void WindowsSetup::SetWow64(bool wow64) {
  m_wow64 = wow64;
  m_registry.Key(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion")
      .SetText(L"ProgramFilesDir", m_files.Path(L"Program Files"));
}

HRESULT WindowsSetup::KnownFolderPath(REFKNOWNFOLDERID folder, DWORD, HANDLE, wchar_t** path) {
  *path = nullptr;
  if (!g_current->m_hasKnownFolders) return E_FAIL;
  if (folder == FOLDERID_ProgramData) return HandOut(g_current->m_files.Path(L"ProgramData"), path);
  if (folder != FOLDERID_ProgramFiles) return E_INVALIDARG;
  return HandOut(g_current->m_files.Path(g_current->m_wow64 ? L"Program Files (x86)" : L"Program Files"), path);
}

BOOL WindowsSetup::IsWow64(HANDLE, BOOL* wow64) {
  *wow64 = g_current->m_wow64;
  return TRUE;
}

// Always the 32-bit view, WOW64 or not: the module keeps the first answer, which would leak into later machines.
void WindowsSetup::NativeSystemInfo(SYSTEM_INFO* info) { GetSystemInfo(info); }

// The most significant field that differs decides, or else the last one asked for.
BOOL WindowsSetup::VerifyVersion(OSVERSIONINFOEXW* wanted, DWORD fields, DWORDLONG conditions) {
  const Version version = g_current->m_version;
  const struct {
    DWORD flag, actual, wanted;
  } comparisons[] = {
      {VER_MAJORVERSION, version.major, wanted->dwMajorVersion},
      {VER_MINORVERSION, version.minor, wanted->dwMinorVersion},
      {VER_SERVICEPACKMAJOR, version.servicePackMajor, wanted->wServicePackMajor},
      {VER_SERVICEPACKMINOR, version.servicePackMinor, wanted->wServicePackMinor},
  };
  // Stays false when none of the four fields is asked for.
  bool satisfied = false;
  for (const auto& field : comparisons) {
    if (!(fields & field.flag)) continue;
    // The mask holds three bits per field, placed by the number of the flag's bit:
    // VER_MAJORVERSION is 2, which is bit 1, so its condition is in bits 3 to 5.
    const DWORDLONG condition = (conditions >> (3 * std::countr_zero(field.flag))) & 7;
    satisfied = Satisfies(field.actual, condition, field.wanted);
    // With version 10.0 and 6.1 wanted, 10 against 6 decides, and the minor 0 never meets the 1.
    if (field.actual != field.wanted) break;
  }
  if (!satisfied) SetLastError(ERROR_OLD_WIN_VERSION);
  return satisfied;
}

}  // namespace sim
