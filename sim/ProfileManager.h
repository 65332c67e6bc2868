// Installs the simulated MorvaManagerLib.dll on a machine and answers the questions that it is asked.
#pragma once

#include <functional>
#include <string>

#include "platform/Handles.h"
#include "sim/ScratchFolder.h"
#include "sim/plugins/MorvaTable.h"

namespace sim {

class ProfileManager {
 public:
  struct Question {
    std::string configuration;
    int rate;
    int index;
    std::string key;

    bool operator==(const Question&) const = default;
  };
  struct Answer {
    int status;
    const char* name;
  };
  using Responder = std::function<Answer(const Question&)>;

  // Without a responder, the library's factory gives no manager.
  ProfileManager(const ScratchFolder& files, Responder responder);
  ~ProfileManager();

  // Puts a library that lacks the factory in the manager's place.
  static void InstallWithoutExports(const ScratchFolder& files);

  int FactoryCalls() const { return m_table.factoryCalls; }

 private:
  static int Ask(void* context, const char* configuration, int rate, int index, const char** name, const char* key);
  void Serve(MorvaTable* table) const;

  Responder m_responder;
  MorvaTable m_table;
  UniqueLibrary m_library;
};

}  // namespace sim
