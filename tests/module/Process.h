// Runs another program.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/Handles.h"

// A program that runs beside the test. One that is still running when this ends is ended.
class Program {
 public:
  explicit Program(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
      throw std::runtime_error("CreateProcess gave error " + std::to_string(GetLastError()));
    }
    m_process.reset(started.hProcess);
    CloseHandle(started.hThread);
  }
  Program(Program&&) = default;
  ~Program() {
    if (m_process && WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT) TerminateProcess(m_process.get(), 1);
  }

  // Gives its exit code.
  DWORD Wait() const {
    if (WaitForSingleObject(m_process.get(), 60'000) != WAIT_OBJECT_0)
      throw std::runtime_error("The program did not end.");
    DWORD code = 0;
    GetExitCodeProcess(m_process.get(), &code);
    return code;
  }

 private:
  UniqueHandle m_process;
};

// Gives its exit code.
inline DWORD RunProgram(std::wstring commandLine) { return Program(std::move(commandLine)).Wait(); }
