// Runs another program.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/Handles.h"

// Gives its exit code.
inline DWORD RunProgram(std::wstring commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
    throw std::runtime_error("CreateProcess gave error " + std::to_string(GetLastError()));
  }
  const UniqueHandle process(started.hProcess);
  const UniqueHandle thread(started.hThread);
  if (WaitForSingleObject(process.get(), 60'000) != WAIT_OBJECT_0) {
    TerminateProcess(process.get(), 1);
    throw std::runtime_error("The program did not end.");
  }
  DWORD code = 0;
  GetExitCodeProcess(process.get(), &code);
  return code;
}
