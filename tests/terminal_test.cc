// The real program under a pseudo-terminal and over pipes: the test waits for each prompt
// before it types the answer, as a user does, so a prompt left in a buffer fails the test.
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

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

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

class Program {
 public:
  // Starts the program with its standard input and output on a pseudo-terminal, or on two
  // pipes.
  explicit Program(bool onTerminal) {
    if (onTerminal) {
      startOnTerminal();
    } else {
      startOnPipes();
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
    while (readSome(10'000)) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string& output() const { return output_; }

 private:
  void startOnTerminal() {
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
      execl(ZANBERG_PROGRAM, ZANBERG_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(slave);
    in_ = out_ = master;
  }

  void startOnPipes() {
    int input[2];
    int output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      dup2(input[0], 0);
      dup2(output[1], 1);
      close(input[0]);
      close(input[1]);
      close(output[0]);
      close(output[1]);
      execl(ZANBERG_PROGRAM, ZANBERG_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(input[0]);
    close(output[1]);
    in_ = input[1];
    out_ = output[0];
  }

  // Waits up to timeoutMs for output and appends it; false at its end or on time-out.
  bool readSome(int timeoutMs) {
    pollfd fd{out_, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;  // a terminal whose program has ended reports an error
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool terminal_ = false;
  std::string output_;
};

// Choices 3, 1 and 2 with a whole calculation and its detailed report, a refused answer at
// each prompt, and 4 at the end.
const std::vector<Step> kConversation = {
    {text::kMenuPrompt, "3\n"},         {text::kMenuPrompt, "1\n"},
    {text::kMenuPrompt, "x\n"},         {text::kMenuPrompt, "2\n"},
    {text::kHighLevelPrompt, "4\n"},    {text::kLowLevelPrompt, "12\n"},
    {text::kSpellsPrompt, "14\n"},      {text::kTrapsPrompt, "9\n"},
    {text::kHighLevelPrompt, "4 12\n"},  // two answers: the next prompt comes without a wait
    {text::kSpellsPrompt, "14\n"},      {text::kTrapsPrompt, "10\n"},
    {text::kDetailPrompt, "3\n"},       {text::kDetailPrompt, "1\n"},
    {text::kMenuPrompt, "4\n"},
};

void converse(bool onTerminal) {
  Program program(onTerminal);
  std::string typed;
  for (const Step& step : kConversation) {
    ASSERT_TRUE(program.waitFor(step.prompt))
        << "no prompt after \"" << typed << "\"; the output so far ends in \""
        << program.output().substr(program.output().size() > 60 ? program.output().size() - 60 : 0)
        << "\"";
    program.type(step.answer);
    typed += step.answer;
  }
  ASSERT_TRUE(program.waitFor(text::kFarewell));
  EXPECT_EQ(program.finish(), 0);
  // The same bytes as the in-process dialogue on the same input.
  EXPECT_EQ(program.output(), testing::runDialogue(typed));
}

TEST(Terminal, EveryPromptIsVisibleBeforeTheProgramWaits) { converse(true); }

TEST(Pipes, EveryPromptIsVisibleBeforeTheProgramWaits) { converse(false); }

TEST(Pipes, TheEndOfInputEndsTheProgramWithStatusZero) {
  for (const std::string_view prompt : {text::kMenuPrompt, text::kHighLevelPrompt}) {
    SCOPED_TRACE(::testing::Message() << "ended at a prompt of " << prompt.size() << " bytes");
    Program program(false);
    ASSERT_TRUE(program.waitFor(text::kMenuPrompt));
    if (prompt == text::kHighLevelPrompt) {
      program.type("2\n");
      ASSERT_TRUE(program.waitFor(prompt));
    }
    EXPECT_EQ(program.finish(), 0);
    EXPECT_TRUE(program.output().ends_with(prompt));
  }
}

TEST(Terminal, TheEndOfInputEndsTheProgramWithStatusZero) {
  Program program(true);
  ASSERT_TRUE(program.waitFor(text::kMenuPrompt));
  program.type("2\n");
  ASSERT_TRUE(program.waitFor(text::kHighLevelPrompt));
  EXPECT_EQ(program.finish(), 0);
}

}  // namespace
}  // namespace zanberg

#endif  // _WIN32
