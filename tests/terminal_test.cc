// The real program under a pseudo-terminal and over pipes: the test waits for each prompt
// before it types the answer, as a user does, so a prompt left in a buffer fails the test.
// Also the faults that only POSIX systems have: a directory as input, a non-blocking input,
// and a terminal that hangs up.
#include <gtest/gtest.h>

#ifndef _WIN32

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run_program.h"
#include "test_support.h"
#include "text/texts.h"

namespace zanberg {
namespace {

using namespace std::chrono_literals;

// One step of a conversation: wait until the output ends with prompt, then type answer.
struct Step {
  std::string_view prompt;
  std::string answer;
};

// How the program is started.
enum class Setting {
  terminal,          // standard input and output on a pseudo-terminal
  pipes,             // on two pipes
  nonBlockingPipes,  // the input pipe made non-blocking, as a parent can leave it
  terminalNoHangup,  // on a pseudo-terminal, with SIGHUP ignored, as nohup starts it
};

class Program {
 public:
  // Starts command, the program itself unless told otherwise.
  explicit Program(Setting setting, std::vector<std::string> command = testing::programCommand())
      : command_(std::move(command)) {
    for (std::string& word : command_) argv_.push_back(word.data());
    argv_.push_back(nullptr);
    if (setting == Setting::terminal || setting == Setting::terminalNoHangup) {
      startOnTerminal(setting == Setting::terminalNoHangup);
    } else {
      startOnPipes(setting == Setting::nonBlockingPipes);
    }
  }

  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (in_ >= 0) close(in_);
    if (out_ >= 0 && out_ != in_) close(out_);
  }

  // Reads output until it ends with text; false if it does not within the time limit.
  bool waitFor(std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!output_.ends_with(text)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left <= 0ms || !readSome(static_cast<int>(left.count()))) return false;
    }
    return true;
  }

  void type(const std::string& answer) const {
    ASSERT_EQ(write(in_, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
  }

  // Ends the input and waits for the program to exit; returns its exit status, or -1.
  int finish() {
    if (terminal_) {
      type(std::string(1, '\x04'));  // the terminal's end of input, at the start of a line
    } else {
      close(in_);
      in_ = -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline && readSome(1'000)) {
    }
    return wait();
  }

  // Closes the terminal's other end, as a terminal window that is closed does, and waits for
  // the program to exit; returns its exit status, or -1 when a signal ended it.
  int hangUp() {
    close(in_);
    in_ = out_ = -1;
    return wait();
  }

  const std::string& output() const { return output_; }

 private:
  // Waits up to 10 seconds for the program to exit.
  int wait() {
    int status = 0;
    for (int i = 0; i < 1000; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10'000);
    }
    return -1;
  }

  void startOnTerminal(bool ignoreHangup) {
    terminal_ = true;
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    // A console without echo and without output translation, so that the output is exactly
    // what the program wrote; input stays line by line.
    termios settings{};
    ASSERT_EQ(tcgetattr(slave, &settings), 0);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &settings), 0);
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      close(master);
      login_tty(slave);
      if (ignoreHangup) signal(SIGHUP, SIG_IGN);
      execvp(argv_[0], argv_.data());
      _exit(127);
    }
    close(slave);
    in_ = out_ = master;
  }

  void startOnPipes(bool nonBlocking) {
    int input[2];
    int output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    if (nonBlocking) {
      ASSERT_EQ(fcntl(input[0], F_SETFL, O_NONBLOCK), 0);
    }
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      dup2(input[0], 0);
      dup2(output[1], 1);
      close(input[0]);
      close(input[1]);
      close(output[0]);
      close(output[1]);
      execvp(argv_[0], argv_.data());
      _exit(127);
    }
    close(input[0]);
    close(output[1]);
    in_ = input[1];
    out_ = output[0];
  }

  // Waits up to timeoutMs for output and appends it; false at its end, on time-out, and
  // beyond the output limit, so that a program that writes without end fails quickly.
  bool readSome(int timeoutMs) {
    if (output_.size() > testing::kOutputLimit) return false;
    pollfd fd{out_, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;  // a terminal whose program has ended reports an error
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  std::vector<std::string> command_;
  std::vector<char*> argv_;
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool terminal_ = false;
  std::string output_;
};

// Choices 3, 1 and 2 with a whole calculation and its detailed report, a refused answer at
// each prompt, and 4 at the end.
const std::vector<Step> kConversation = {
    {text::kMenuPrompt.cp932, "3\n"},         {text::kMenuPrompt.cp932, "1\n"},
    {text::kMenuPrompt.cp932, "x\n"},         {text::kMenuPrompt.cp932, "2\n"},
    {text::kHighLevelPrompt.cp932, "4\n"},    {text::kLowLevelPrompt.cp932, "12\n"},
    {text::kSpellsPrompt.cp932, "14\n"},      {text::kTrapsPrompt.cp932, "9\n"},
    {text::kHighLevelPrompt.cp932, "4 12\n"},  // two answers: the next prompt comes at once
    {text::kSpellsPrompt.cp932, "14\n"},      {text::kTrapsPrompt.cp932, "10\n"},
    {text::kDetailPrompt.cp932, "3\n"},       {text::kDetailPrompt.cp932, "1\n"},
    {text::kMenuPrompt.cp932, "4\n"},
};

void converse(Setting setting) {
  Program program(setting);
  std::string typed;
  for (const Step& step : kConversation) {
    ASSERT_TRUE(program.waitFor(step.prompt))
        << "no prompt after \"" << typed << "\"; the output so far ends in \""
        << program.output().substr(program.output().size() > 60 ? program.output().size() - 60 : 0)
        << "\"";
    program.type(step.answer);
    typed += step.answer;
  }
  ASSERT_TRUE(program.waitFor(text::kFarewell.cp932));
  EXPECT_EQ(program.finish(), 0);
  // The same bytes as the in-process dialogue on the same input.
  EXPECT_EQ(program.output(), testing::runDialogue(typed));
}

TEST(Terminal, EveryPromptIsVisibleBeforeTheProgramWaits) { converse(Setting::terminal); }

TEST(Pipes, EveryPromptIsVisibleBeforeTheProgramWaits) { converse(Setting::pipes); }

// Each answer comes after the program found the input empty: it waits and goes on.
TEST(Pipes, ANonBlockingInputIsWaitedFor) { converse(Setting::nonBlockingPipes); }

TEST(Pipes, TheEndOfInputEndsTheProgramWithStatusZero) {
  for (const std::string_view prompt : {text::kMenuPrompt.cp932, text::kHighLevelPrompt.cp932}) {
    SCOPED_TRACE(::testing::Message() << "ended at a prompt of " << prompt.size() << " bytes");
    Program program(Setting::pipes);
    ASSERT_TRUE(program.waitFor(text::kMenuPrompt.cp932));
    if (prompt == text::kHighLevelPrompt.cp932) {
      program.type("2\n");
      ASSERT_TRUE(program.waitFor(prompt));
    }
    EXPECT_EQ(program.finish(), 0);
    EXPECT_TRUE(program.output().ends_with(prompt));
  }
}

// On a terminal the program ends the prompt's line, so that the shell's prompt that follows
// starts a line of its own.
TEST(Terminal, TheEndOfInputEndsTheProgramWithStatusZero) {
  Program program(Setting::terminal);
  ASSERT_TRUE(program.waitFor(text::kMenuPrompt.cp932));
  program.type("2\n");
  ASSERT_TRUE(program.waitFor(text::kHighLevelPrompt.cp932));
  EXPECT_EQ(program.finish(), 0);
  EXPECT_EQ(program.output(), testing::runDialogue("2\n") + "\n");
}

// A terminal that hangs up under a program that ignores SIGHUP: reads and writes fail, and the
// program ends at once by itself.
TEST(Terminal, AHangupEndsTheProgram) {
  Program program(Setting::terminalNoHangup);
  ASSERT_TRUE(program.waitFor(text::kMenuPrompt.cp932));
  const int status = program.hangUp();
  EXPECT_TRUE(status == 0 || status == 1) << "status " << status;
}

// `make run` starts the program through this script: UTF-8 on a terminal, the program's own
// bytes over pipes.
TEST(MakeRun, IsReadableOnATerminal) {
  if (!testing::kEmulator.empty()) GTEST_SKIP() << "the script cannot start an emulated program";
  for (const Setting setting : {Setting::terminal, Setting::pipes}) {
    SCOPED_TRACE(setting == Setting::terminal ? "terminal" : "pipes");
    const text::Encoding encoding =
        setting == Setting::terminal ? text::Encoding::utf8 : text::Encoding::cp932;
    Program program(setting,
                    {"/bin/sh", ZANBERG_SOURCE_DIR "/tools/run-readable.sh", ZANBERG_PROGRAM});
    ASSERT_TRUE(program.waitFor(text::kMenuPrompt.in(encoding)));
    program.type("4\n");
    ASSERT_TRUE(program.waitFor(text::kFarewell.in(encoding)));
    EXPECT_EQ(program.finish(), 0);
    EXPECT_EQ(program.output(), testing::runDialogue("4\n", encoding));
  }
}

TEST(Faults, ADirectoryAsInputIsReported) {
  const testing::ProgramRun run = testing::runProgram("/");
  EXPECT_EQ(run.exitCode, 1) << whyNoExitCode(run);
  EXPECT_EQ(run.output, testing::runDialogue(""));
  EXPECT_EQ(run.errors,
            "zanberg: cannot read standard input: " + std::string(strerror(EISDIR)) + "\n");
}

}  // namespace
}  // namespace zanberg

#endif  // _WIN32
