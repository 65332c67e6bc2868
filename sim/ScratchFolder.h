// An empty folder below the temporary one that is deleted afterwards.
#pragma once

#include <string>
#include <string_view>

namespace sim {

class ScratchFolder {
 public:
  // A folder that is not owned belongs to another process, and is neither emptied nor deleted.
  explicit ScratchFolder(const std::wstring& name, bool owned = true);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The full path; the folder's own ends with a backslash.
  std::wstring Path(const std::wstring& relative = {}) const { return m_root + relative; }
  // Creates or replaces a file, and the folders on its way. Gives its full path.
  std::wstring Write(const std::wstring& relative, std::string_view content) const;

 private:
  std::wstring m_root;
  bool m_owned;
};

// The folder of the running program, with a final backslash. The build puts the libraries there too.
std::wstring ProgramFolder();

}  // namespace sim
