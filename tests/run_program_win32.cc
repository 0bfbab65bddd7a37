/*
 * Starts the program as a child process with redirected standard handles and collects its two
 * output streams and its exit code, or the reason there is none. One thread per pipe reads while
 * the calling thread waits out the time limit, because a child blocks once a pipe that nobody
 * reads is full. A reader may end the child for writing too much, the waiting thread for running
 * too long. The readers' strings and flags are used only after both threads are joined.
 */
#include <windows.h>

#include <string>
#include <thread>

#include "run_program.h"

namespace zanberg::testing {

namespace {

// A command line that the C runtime splits back into the words, for plain words.
std::string commandLine(const ProgramSetup& setup) {
  std::string line = "\"" + std::string(ZANBERG_PROGRAM) + "\"";
  for (const std::string& word : setup.arguments) line += " \"" + word + "\"";
  return line;
}

// The caller closes the handle; a failed open gives INVALID_HANDLE_VALUE, not null.
HANDLE openInherited(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Reads pipe into target until its end; a process that writes more than the output limit is
// ended.
void drain(HANDLE pipe, std::string* target, bool* cut, HANDLE process) {
  char buffer[65536];
  DWORD n = 0;
  // ReadFile fails once the last write handle of the pipe is closed, which ends the loop.
  while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) {
    // Tested before appending, so target never passes the limit: the piece that would cross it is
    // dropped whole.
    if (target->size() + n > kOutputLimit) {
      *cut = true;
      TerminateProcess(process, 1);
      return;
    }
    target->append(buffer, n);
  }
}

}  // namespace

ProgramRun runProgram(const ProgramSetup& setup) {
  ProgramRun run;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE outputRead = nullptr;
  HANDLE outputWrite = nullptr;
  HANDLE errorsRead = nullptr;
  HANDLE errorsWrite = nullptr;
  if (!CreatePipe(&outputRead, &outputWrite, &inherit, 0) ||
      !CreatePipe(&errorsRead, &errorsWrite, &inherit, 0)) {
    run.failure = "CreatePipe: error " + std::to_string(GetLastError());
    return run;
  }
  // Both ends of each pipe were created inheritable; the child is to get only the write ends.
  SetHandleInformation(outputRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errorsRead, HANDLE_FLAG_INHERIT, 0);

  HANDLE input = nullptr;
  if (!setup.inputClosed) {
    input = openInherited(setup.inputPath.empty() ? "NUL" : setup.inputPath, GENERIC_READ,
                          OPEN_EXISTING);
  }
  HANDLE output = outputWrite;
  HANDLE unwritable = nullptr;
  if (setup.outputClosed) output = nullptr;
  if (setup.outputUnwritable) {
    // Made by appending: GCC 12 sees a false overflow in a +.
    std::string path = ZANBERG_TRANSCRIPT_OUTPUTS;
    path += "/unwritable.txt";
    // Creates or empties the file first, so that OPEN_EXISTING finds it; writes through the
    // GENERIC_READ handle are then refused.
    CloseHandle(openInherited(path, GENERIC_WRITE, CREATE_ALWAYS));
    output = unwritable = openInherited(path, GENERIC_READ, OPEN_EXISTING);
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = errorsWrite;
  PROCESS_INFORMATION process{};
  // The command line in UTF-16, as a shell gives it: its arguments are UTF-8 here.
  const std::string line = commandLine(setup);
  // UTF-8 never needs more UTF-16 units than it has bytes: 罠 is 3 bytes and 1 unit.
  std::wstring wide(line.size() + 1, L'\0');
  const int length = MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                         wide.data(), static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(length));
  wide.push_back(L'\0');
  const BOOL started = CreateProcessW(nullptr, wide.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  // Read before the CloseHandle calls, which may overwrite it.
  const DWORD startError = GetLastError();
  // With a write end still open here, the readers would never see the end of the pipes and the
  // joins would hang.
  CloseHandle(outputWrite);
  CloseHandle(errorsWrite);
  if (input != nullptr && input != INVALID_HANDLE_VALUE) CloseHandle(input);
  if (unwritable != nullptr) CloseHandle(unwritable);
  if (!started) {
    // ERROR_INTERNAL_ERROR: under wine, now and then, wine's own failure to start a process.
    run.failure = "CreateProcess: error " + std::to_string(startError) +
                  (startError == ERROR_INTERNAL_ERROR ? " (wine may have failed to start it)" : "");
    CloseHandle(outputRead);
    CloseHandle(errorsRead);
    return run;
  }

  bool outputCut = false;
  bool errorsCut = false;
  std::thread outputReader(drain, outputRead, &run.output, &outputCut, process.hProcess);
  std::thread errorsReader(drain, errorsRead, &run.errors, &errorsCut, process.hProcess);
  const DWORD waited =
      WaitForSingleObject(process.hProcess, static_cast<DWORD>(setup.timeLimit.count()));
  if (waited != WAIT_OBJECT_0) {
    run.timedOut = true;
    TerminateProcess(process.hProcess, 1);
    // TerminateProcess returns before the process is gone.
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  outputReader.join();
  errorsReader.join();
  run.outputCut = outputCut || errorsCut;
  DWORD code = 0;
  // After a kill the code would be the 1 given to TerminateProcess, not the program's own.
  if (!run.timedOut && !run.outputCut) {
    if (GetExitCodeProcess(process.hProcess, &code)) {
      run.exitCode = static_cast<int>(code);
      // 0xFFFFFFFF becomes -1, the mark for no exit code, so failure tells the two apart.
      if (run.exitCode == -1) run.failure = "exit code 0xFFFFFFFF";
    } else {
      run.failure = "GetExitCodeProcess: error " + std::to_string(GetLastError());
    }
  }
  // Closed only after the joins, since the readers may still terminate the process through this
  // handle.
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(outputRead);
  CloseHandle(errorsRead);
  return run;
}

}  // namespace zanberg::testing
