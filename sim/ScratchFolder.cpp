/*
 * Creates a folder below the temporary one, writes files into it and, when it owns the folder,
 * deletes it with all its content at the end.
 */
#include "sim/ScratchFolder.h"

#include <windows.h>

#include <filesystem>
#include <fstream>

namespace sim {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::wstring& name, bool owned)
    : m_root((fs::temp_directory_path() / name).native() + L'\\'), m_owned(owned) {
  if (m_owned) fs::remove_all(m_root);  // A process with the same id may have crashed earlier.
  fs::create_directories(m_root);
}

ScratchFolder::~ScratchFolder() {
  // With an error code the deletion does not throw from the destructor, for example when a file is
  // still in use.
  std::error_code ignored;
  if (m_owned) fs::remove_all(m_root, ignored);
}

std::wstring ScratchFolder::Write(const std::wstring& relative, std::string_view content) const {
  const fs::path path = Path(relative);
  fs::create_directories(path.parent_path());
  std::ofstream file;
  // Set before the file is opened, so that a failed open throws as well. The explicit close
  // reports a failed flush, which the stream's destructor would swallow.
  file.exceptions(std::ios::failbit | std::ios::badbit);
  file.open(path, std::ios::binary);
  file << content;
  file.close();
  return path.native();
}

std::wstring ProgramFolder() {
  wchar_t path[1024] = {};
  // The last element stays zero, so even a path that was cut off is terminated.
  GetModuleFileNameW(nullptr, path, std::size(path) - 1);
  return fs::path(path).parent_path().native() + L'\\';
}

}  // namespace sim
