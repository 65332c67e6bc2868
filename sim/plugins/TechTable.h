// What the simulated qmtech32.dll serves, and where it counts its calls. Both compilers read this file, and one of
// them has no headers.
#pragma once

namespace sim {

struct TechDescriptors {
  const void* array;
  int count;
  int calls;
};

struct TechProcessEntry {
  TechProcessEntry* next;
  const char* name;
  bool creatable;
  TechDescriptors plain;     // Slot 7, 28 bytes each.
  TechDescriptors extended;  // Slot 6, 32 bytes each.
  void* object[2];           // Room for the process object: the library has no heap.
};

struct TechTable {
  TechProcessEntry* first;
  int enumerations;
  int created;
  int destroyed;
};

}  // namespace sim
