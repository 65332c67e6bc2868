// The technology library while it is loaded, and one process of it at a time.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/NUVTechProcess.h"
#include "platform/Handles.h"

class NUVAPOProcessLibrary {
 public:
  // A folder ends in a backslash, and stays the process-wide choice for later objects that are given none. Until one
  // is given, the library is sought beside the host's executable.
  explicit NUVAPOProcessLibrary(std::wstring_view folder = {});
  ~NUVAPOProcessLibrary() { DestroyProcess(); }
  NUVAPOProcessLibrary(const NUVAPOProcessLibrary&) = delete;
  NUVAPOProcessLibrary& operator=(const NUVAPOProcessLibrary&) = delete;

  void SetName(std::string name) noexcept { m_name = std::move(name); }

  // Tells whether the file exists.
  bool ResolveLibraryPath(std::wstring& path) const;
  // A failure is tried again at the next call.
  bool Load();

  // In the library's order; none without the library or its export.
  std::vector<std::string> GetProcessNames();

  // Destroys the process held before.
  bool CreateProcess(const std::string& processName);
  void DestroyProcess() noexcept;
  INUVTechProcess* GetProcess() const noexcept { return m_process; }

 private:
  // Fixed at construction, so that a thread which names another folder cannot redirect this object.
  std::wstring m_folder;
  UniqueLibrary m_module;
  INUVTechProcess* m_process = nullptr;
  std::string m_name;
  NUVTechDestroyProcessFunction* m_destroyProcess = nullptr;
};
