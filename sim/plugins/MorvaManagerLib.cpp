// A headphone profile manager as Microsoft's compiler lays it out. It passes every question on to the table that
// SimSetTable hands it.
#include "Freestanding.h"
#include "MorvaTable.h"

namespace {

class MorvaManager {
 public:
  virtual void Slot0() { __builtin_trap(); }
  virtual void Slot1() { __builtin_trap(); }
  virtual void Slot2() { __builtin_trap(); }
  virtual void Slot3() { __builtin_trap(); }
  virtual int __cdecl GetHeadphoneNameByIndex(const char* configuration, int rate, int index, const char** name,
                                              const char* key) {
    return table->answer(table->context, configuration, rate, index, name, key);
  }

  sim::MorvaTable* table = nullptr;
};

constinit MorvaManager g_manager;

}  // namespace

extern "C" {

__declspec(dllexport) void SimSetTable(sim::MorvaTable* table) { g_manager.table = table; }

__declspec(dllexport) MorvaManager* create_MorvaManager() {
  if (!g_manager.table) return nullptr;
  Count(g_manager.table->factoryCalls);
  return g_manager.table->hasManager ? &g_manager : nullptr;
}
}
