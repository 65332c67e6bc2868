/*
 * Copies a library into the scratch folder, loads it and hands it a table through which its
 * questions come back to the responder. The table lies inside the ProfileManager, so the
 * destructor has to withdraw it before the object goes.
 */
#include "sim/ProfileManager.h"

#include <stdexcept>

#include "sim/TechLibrary.h"

namespace sim {
namespace {

std::wstring Install(const ScratchFolder& files, const std::wstring& library) {
  // CopyFileW creates no folders. Writing an empty file first does, and FALSE then lets the copy
  // replace that file.
  std::wstring path = files.Write(L"ProgramData\\ZAV Ivaz\\APO\\MorvaManagerLib.dll", "");
  if (!CopyFileW(library.c_str(), path.c_str(), FALSE)) throw std::runtime_error("cannot install MorvaManagerLib.dll");
  return path;
}

}  // namespace

ProfileManager::ProfileManager(const ScratchFolder& files, Responder responder)
    : m_responder(std::move(responder)),
      m_table{.hasManager = m_responder != nullptr, .factoryCalls = 0, .context = this, .answer = Ask},
      m_library(LoadLibraryW(Install(files, ProgramFolder() + L"MorvaManagerLib.dll").c_str())) {
  if (!m_library) throw std::runtime_error("MorvaManagerLib.dll does not load");
  Serve(&m_table);
}

ProfileManager::~ProfileManager() { Serve(nullptr); }

void ProfileManager::InstallWithoutExports(const ScratchFolder& files) {
  Install(files, TechLibrary::FolderWithoutExports() + L"qmtech32.dll");
}

int ProfileManager::Ask(void* context, const char* configuration, int rate, int index, const char** name,
                        const char* key) {
  // Both texts are copied into strings here, so neither may be null.
  const Answer answer = static_cast<ProfileManager*>(context)->m_responder({configuration, rate, index, key});
  *name = answer.name;
  return answer.status;
}

void ProfileManager::Serve(MorvaTable* table) const {
  FindExport<void(MorvaTable*)>(m_library.get(), "SimSetTable")(table);
}

}  // namespace sim
