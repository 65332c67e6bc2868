#include "config/NUVAPOProcessLibrary.h"

#include <new>

#include "config/ApoLocations.h"
#include "platform/ProcessWide.h"

namespace {

constinit SlimLock LibraryFolderMutex;
constinit ProcessWide<std::wstring> LibraryFolderOverride(LibraryFolderMutex);

std::wstring GetExecutablePath() {
  constexpr DWORD kLongestPath = 32768;
  std::wstring path(kLongestPath, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), kLongestPath));
  return path;
}

struct NameCollector {
  // No exception may unwind through the library's frames.
  static void __cdecl Add(const char* name, void* context) noexcept {
    auto& self = *static_cast<NameCollector*>(context);
    try {
      if (name) self.names.emplace_back(name);
    } catch (const std::bad_alloc&) {
      self.outOfMemory = true;
    }
  }

  std::vector<std::string> names;
  bool outOfMemory = false;
};

}  // namespace

NUVAPOProcessLibrary::NUVAPOProcessLibrary(std::wstring_view folder)
    : m_folder(LibraryFolderOverride.With([&](std::wstring& chosen) {
        if (!folder.empty()) chosen = folder;
        return chosen;
      })) {}

bool NUVAPOProcessLibrary::ResolveLibraryPath(std::wstring& path) const {
  path = m_folder.empty() ? GetExecutablePath() : m_folder;
  const size_t separator = path.rfind(L'\\');
  // A bare name would have Windows search its whole path for the library.
  if (separator == std::wstring::npos) return false;
  path.resize(separator + 1);
  path += kTechLibrary32;
  return FileExists(path);
}

bool NUVAPOProcessLibrary::Load() {
  std::wstring path;
  if (!m_module && ResolveLibraryPath(path)) m_module.reset(LoadLibraryW(path.c_str()));
  return m_module != nullptr;
}

std::vector<std::string> NUVAPOProcessLibrary::GetProcessNames() {
  if (!Load()) return {};
  NameCollector collector;
  if (auto* enumerate = FindExport<NUVTechEnumProcessesFunction>(m_module.get(), "NUVTechEnumProcesses")) {
    enumerate(NameCollector::Add, &collector);
  }
  if (collector.outOfMemory) throw std::bad_alloc();
  return std::move(collector.names);
}

bool NUVAPOProcessLibrary::CreateProcess(const std::string& processName) {
  if (!Load()) return false;
  DestroyProcess();
  auto* create = FindExport<NUVTechCreateProcessFunction>(m_module.get(), "NUVTechCreateProcess");
  m_destroyProcess = FindExport<NUVTechDestroyProcessFunction>(m_module.get(), "NUVTechDestroyProcess");
  INUVTechProcess* process = nullptr;
  if (create && m_destroyProcess && create(processName.c_str(), &process)) m_process = process;
  return m_process != nullptr;
}

void NUVAPOProcessLibrary::DestroyProcess() noexcept {
  if (m_process) m_destroyProcess(std::exchange(m_process, nullptr));
}
