/*
 * Keeps a linked list of process descriptions and gives its head to the loaded qmtech32.dll
 * through the export SimSetTable. Add encodes the controls as flat arrays of 32-bit words,
 * pointers included, and links an entry once it is complete. Texts, arrays and entries live in
 * deques, whose elements stay in place when more are appended, so the pointers inside the list
 * hold as long as this object.
 */
#include "sim/TechLibrary.h"

#include <atomic>
#include <bit>
#include <climits>
#include <stdexcept>

#include "sim/ScratchFolder.h"

namespace sim {
namespace {

// std::bit_cast needs equal sizes, so the use with pointers compiles in a 32-bit build only.
template <typename T>
uint32_t Word(T value) {
  return std::bit_cast<uint32_t>(value);
}

}  // namespace

TechLibrary::TechLibrary() : m_library(LoadLibraryW((Folder() + L"qmtech32.dll").c_str())) {
  if (!m_library) throw std::runtime_error("qmtech32.dll is not beside the program");
  Serve(&m_table);
}

// Withdraws the table before the members that it points to are destroyed; m_library, declared
// first, goes last.
TechLibrary::~TechLibrary() { Serve(nullptr); }

std::wstring TechLibrary::Folder() { return ProgramFolder(); }
std::wstring TechLibrary::FolderWithoutExports() { return ProgramFolder() + L"no-exports\\"; }

const TechProcessEntry& TechLibrary::Add(const TechProcess& process) {
  const std::scoped_lock lock(m_lock);
  // Chosen before push_back, while back() is still the previous entry.
  TechProcessEntry*& link = m_entries.empty() ? m_table.first : m_entries.back().next;
  m_entries.push_back({
      .next = nullptr,
      .name = Keep(process.name),
      .creatable = process.creatable,
      .plain = {Encode(process.controls, false), process.count.value_or(std::ssize(process.controls)), 0},
      .extended = {Encode(process.controlsEx, true), process.countEx.value_or(std::ssize(process.controlsEx)), 0},
      .object = {},
  });
  std::atomic_ref{link}.store(&m_entries.back());  // The library walks the list without the lock.
  return m_entries.back();
}

void TechLibrary::AddNumbers(const std::vector<std::string>& names) {
  static std::atomic<int> count = 0;
  TechProcess process = {.name = "Numbers " + std::to_string(++count)};
  for (const std::string& name : names) process.controls.push_back({name, INT_MIN, INT_MAX});
  Add(process);
}

const char* TechLibrary::Keep(const TechText& text) { return text ? m_texts.emplace_back(*text).c_str() : nullptr; }

const void* TechLibrary::Keep(Words words) {
  return words.empty() ? nullptr : m_arrays.emplace_back(std::move(words)).data();
}

const void* TechLibrary::Encode(const std::vector<TechControl>& controls, bool extended) {
  constexpr uint32_t kNotRead = 0xDEADBEEF;
  Words words;
  for (const TechControl& control : controls) {
    Words options;
    for (const TechText& option : control.options) options.push_back(Word(Keep(option)));
    const int optionCount = control.optionCount.value_or(std::ssize(options));
    // Seven words make 28 bytes for each control; the factor makes it 32.
    words.insert(words.end(), {Word(Keep(control.name)), Word(control.minimum), Word(control.maximum), kNotRead,
                               Word(optionCount), Word(Keep(options)), Word(control.type)});
    if (extended) words.push_back(Word(control.factor));
  }
  return Keep(std::move(words));
}

void TechLibrary::Serve(TechTable* table) const { FindExport<void(TechTable*)>(m_library.get(), "SimSetTable")(table); }

}  // namespace sim
