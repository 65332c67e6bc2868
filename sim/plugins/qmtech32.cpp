// A technology process library as Microsoft's compiler lays it out. It offers the processes of the table that
// SimSetTable hands it, and none before that.
#include "Freestanding.h"
#include "TechTable.h"

namespace {

sim::TechTable* g_table = nullptr;

class Process {
 public:
  explicit Process(sim::TechProcessEntry& entry) : m_entry(entry) {}

  virtual ~Process() = default;
  virtual void Slot1() { __builtin_trap(); }
  virtual void Slot2() { __builtin_trap(); }
  virtual void Slot3() { __builtin_trap(); }
  virtual void Slot4() { __builtin_trap(); }
  virtual void Slot5() { __builtin_trap(); }
  virtual int GetControlsEx(const void** array) { return Serve(m_entry.extended, array); }
  virtual int GetControls(const void** array) { return Serve(m_entry.plain, array); }

 private:
  static int Serve(sim::TechDescriptors& descriptors, const void** array) {
    Count(descriptors.calls);
    *array = descriptors.array;
    return descriptors.count;
  }

  sim::TechProcessEntry& m_entry;
};
static_assert(sizeof(Process) <= sizeof(sim::TechProcessEntry::object));

}  // namespace

extern "C" {

__declspec(dllexport) void SimSetTable(sim::TechTable* table) { g_table = table; }

__declspec(dllexport) void NUVTechEnumProcesses(void (*callback)(const char* name, void* context), void* context) {
  if (!g_table) return;
  Count(g_table->enumerations);
  for (const auto* entry = g_table->first; entry; entry = entry->next) callback(entry->name, context);
}

// A bool is the low byte of the result register; the rest is set here, as a compiler is free to leave it.
__declspec(dllexport) unsigned NUVTechCreateProcess(const char* name, Process** process) {
  for (auto* entry = g_table ? g_table->first : nullptr; entry; entry = entry->next) {
    if (!entry->creatable || !entry->name || !Equal(entry->name, name)) continue;
    *process = new (entry->object) Process(*entry);
    Count(g_table->created);
    return 0xABCDEF01;
  }
  return 0xABCDEF00;
}

__declspec(dllexport) void NUVTechDestroyProcess(Process* process) {
  process->~Process();
  Count(g_table->destroyed);
}
}
