// Decides what the simulated qmtech32.dll beside the program offers. It keeps the library loaded, so the catalogue
// stays in place while the module under test loads and frees the library by itself.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/Handles.h"
#include "platform/Locks.h"
#include "sim/plugins/TechTable.h"

namespace sim {

// A text that the library hands out; std::nullopt is a null pointer.
using TechText = std::optional<std::string>;

struct TechControl {
  TechText name{};
  int minimum = 0;
  int maximum = 0;
  int type = 0;                      // A NUV_KTL_SCALE.
  std::vector<TechText> options{};   // None: a null array.
  float factor = 1;                  // In the 32-byte layout only.
  std::optional<int> optionCount{};  // Reported in place of the true count.
};

struct TechProcess {
  TechText name = "Process";
  std::vector<TechControl> controls{};    // Slot 7. None: a null array.
  std::vector<TechControl> controlsEx{};  // Slot 6, likewise.
  std::optional<int> count{};             // Reported in place of the true counts.
  std::optional<int> countEx{};
  bool creatable = true;
};

class TechLibrary {
 public:
  TechLibrary();
  ~TechLibrary();

  // For InitializeSystem, with a final backslash: this library's, and that of a qmtech32.dll without exports.
  static std::wstring Folder();
  static std::wstring FolderWithoutExports();

  // The entry counts the calls of the two slots: entry.plain.calls, entry.extended.calls.
  const TechProcessEntry& Add(const TechProcess& process);
  // Adds a process whose controls take any whole number.
  void AddNumbers(const std::vector<std::string>& names);

  int Enumerations() const { return m_table.enumerations; }
  int CreatedProcesses() const { return m_table.created; }
  int LiveProcesses() const { return m_table.created - m_table.destroyed; }

 private:
  using Words = std::vector<uint32_t>;

  const char* Keep(const TechText& text);
  const void* Keep(Words words);
  const void* Encode(const std::vector<TechControl>& controls, bool extended);
  void Serve(TechTable* table) const;

  UniqueLibrary m_library;
  SlimLock m_lock;
  TechTable m_table{};
  std::deque<TechProcessEntry> m_entries;
  std::deque<std::string> m_texts;
  std::deque<Words> m_arrays;
};

}  // namespace sim
