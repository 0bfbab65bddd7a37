/*
 * Starts the program with fork and execvp and gathers what it writes through two pipes. The child
 * sets up its standard streams before it becomes the program; the parent polls both pipes in one
 * loop until both end, the deadline passes or the output limit is exceeded. Then it kills the
 * child if it has to, reaps it, and turns the wait status into an exit code or a failure text.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "run_program.h"

namespace zanberg::testing {

namespace {

// Points the child's fd at path, or closes it when path is null.
void redirect(int fd, const char* path, int flags) {
  // open gives the lowest free descriptor, so after this close it may give fd itself; there is
  // then nothing to move, and closing opened would close the stream.
  close(fd);
  if (path == nullptr) return;
  const int opened = open(path, flags);
  if (opened >= 0 && opened != fd) {
    dup2(opened, fd);
    close(opened);
  }
}

}  // namespace

ProgramRun runProgram(const ProgramSetup& setup) {
  ProgramRun run;
  int output[2];
  int errors[2];
  if (pipe(output) != 0 || pipe(errors) != 0) {
    run.failure = std::string("pipe: ") + std::strerror(errno);
    return run;
  }

  // argv points into these strings, so words must stay unchanged until execvp.
  std::vector<std::string> words = programCommand(setup.arguments);
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string input = setup.inputPath.empty() ? "/dev/null" : setup.inputPath;

  const pid_t pid = fork();
  if (pid < 0) {
    run.failure = std::string("fork: ") + std::strerror(errno);
    return run;
  }
  if (pid == 0) {
    dup2(errors[1], STDERR_FILENO);
    if (setup.outputClosed) {
      close(STDOUT_FILENO);
    } else if (setup.outputUnwritable) {
      redirect(STDOUT_FILENO, "/dev/full", O_WRONLY);
    } else {
      dup2(output[1], STDOUT_FILENO);
    }
    redirect(STDIN_FILENO, setup.inputClosed ? nullptr : input.c_str(), O_RDONLY);
    for (const int fd : {output[0], output[1], errors[0], errors[1]}) close(fd);
    // An ignored SIGPIPE would stay ignored across execvp.
    signal(SIGPIPE, SIG_DFL);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails: the caller then sees exit code 127 and an empty failure.
    _exit(127);
  }
  // While the parent held a write end, read would never report the end of that stream.
  close(output[1]);
  close(errors[1]);

  const auto deadline = std::chrono::steady_clock::now() + setup.timeLimit;
  pollfd fds[2] = {{output[0], POLLIN, 0}, {errors[0], POLLIN, 0}};
  std::string* targets[2] = {&run.output, &run.errors};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timedOut = true;
      break;
    }
    if (poll(fds, 2, static_cast<int>(left.count())) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fds[i].fd);
        // poll skips a negative descriptor and sets its revents to 0.
        fds[i].fd = -1;
        --open;
        continue;
      }
      targets[i]->append(buffer, static_cast<std::size_t>(n));
    }
    // Both streams count together against the limit here.
    if (run.output.size() + run.errors.size() > kOutputLimit) {
      run.outputCut = true;
      break;
    }
  }
  if (run.timedOut || run.outputCut) kill(pid, SIGKILL);
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // After our own kill the status says nothing about the program, so exitCode stays -1.
  if (run.timedOut || run.outputCut) return run;
  if (WIFSIGNALED(status)) run.failure = "killed by signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

}  // namespace zanberg::testing
