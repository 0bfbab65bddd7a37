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
#include <thread>
#include <utility>
#include <vector>

#include "run_program.h"
#include "test_support.h"
#include "text/texts.h"

namespace zanberg {
namespace {

using namespace std::chrono_literals;

// How the program is started.
enum class Setting {
  terminal,          // standard input and output on a pseudo-terminal
  pipes,             // on two pipes
  nonBlockingPipes,  // the input pipe made non-blocking, as a parent can leave it
  terminalNoHangup,  // on a pseudo-terminal, with SIGHUP ignored, as nohup starts it
  smallOutputPipe,   // on pipes, the output pipe non-blocking and of 4 KiB, so that writes
                     // are taken in part
  fullOutput,        // standard output /dev/full, input a pipe; output() reads standard error
};

// The locale of a terminal that shows UTF-8, the default of today's systems.
constexpr const char* kUtf8Locale = "C.UTF-8";

class Program {
 public:
  // Starts command, the program itself unless told otherwise, with LC_ALL set to locale (a
  // terminal's locale says what it shows).
  explicit Program(Setting setting, std::vector<std::string> command = testing::programCommand(),
                   std::string locale = kUtf8Locale)
      : command_(std::move(command)), locale_(std::move(locale)) {
    // Typing to a program that has already ended must not end the test: the write fails with
    // EPIPE instead. The program itself gets the default back before it starts.
    signal(SIGPIPE, SIG_IGN);
    for (std::string& word : command_) argv_.push_back(word.data());
    argv_.push_back(nullptr);
    if (setting == Setting::terminal || setting == Setting::terminalNoHangup) {
      startOnTerminal(setting == Setting::terminalNoHangup);
    } else {
      startOnPipes(setting);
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

  // Types answer; a program that has ended (its input closed) takes none of it.
  void type(const std::string& answer) const {
    const ssize_t written = write(in_, answer.data(), answer.size());
    if (written < 0 && errno == EPIPE) return;
    ASSERT_EQ(written, static_cast<ssize_t>(answer.size())) << std::strerror(errno);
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

  // Waits for the program to exit, its input left open; returns its exit status, or -1.
  int waitForExit() {
    while (readSome(1'000)) {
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
      signal(SIGPIPE, SIG_DFL);
      if (ignoreHangup) signal(SIGHUP, SIG_IGN);
      setenv("LC_ALL", locale_.c_str(), 1);
      execvp(argv_[0], argv_.data());
      _exit(127);
    }
    close(slave);
    in_ = out_ = master;
  }

  void startOnPipes(Setting setting) {
    int input[2];
    int output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    if (setting == Setting::nonBlockingPipes) {
      ASSERT_EQ(fcntl(input[0], F_SETFL, O_NONBLOCK), 0);
    }
    if (setting == Setting::smallOutputPipe) {
      ASSERT_EQ(fcntl(output[1], F_SETFL, O_NONBLOCK), 0);
      ASSERT_EQ(fcntl(output[1], F_SETPIPE_SZ, 4096), 4096);
    }
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      dup2(input[0], 0);
      if (setting == Setting::fullOutput) {
        dup2(output[1], 2);
        const int full = open("/dev/full", O_WRONLY);
        dup2(full, 1);
        close(full);
      } else {
        dup2(output[1], 1);
      }
      close(input[0]);
      close(input[1]);
      close(output[0]);
      close(output[1]);
      signal(SIGPIPE, SIG_DFL);
      setenv("LC_ALL", locale_.c_str(), 1);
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
  std::string locale_;
  std::vector<char*> argv_;
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool terminal_ = false;
  std::string output_;
};

// Choices 3, 1 and 2 with a whole calculation and its detailed report, a refused answer at
// each prompt, and 4 at the end.
// One step of a conversation: wait until the output ends with prompt, then type answer.
struct Step {
  text::Text prompt;
  std::string answer;
};
const std::vector<Step> kConversation = {
    {text::kMenuPrompt, "3\n"},         {text::kMenuPrompt, "1\n"},
    {text::kMenuPrompt, "x\n"},         {text::kMenuPrompt, "2\n"},
    {text::kHighLevelPrompt, "4\n"},    {text::kLowLevelPrompt, "12\n"},
    {text::kSpellsPrompt, "14\n"},      {text::kTrapsPrompt, "9\n"},
    {text::kHighLevelPrompt, "4 12\n"},  // two answers: the next prompt comes at once
    {text::kSpellsPrompt, "14\n"},      {text::kTrapsPrompt, "10\n"},
    {text::kDetailPrompt, "3\n"},       {text::kDetailPrompt, "1\n"},
    {text::kMenuPrompt, "4\n"},
};

// Types each answer once its prompt is there, after delay: with a delay the program has
// found the input empty before the answer comes. A terminal of a UTF-8 locale shows UTF-8,
// pipes get the CP932 bytes.
void converse(Setting setting, std::chrono::milliseconds delay = 0ms) {
  Program program(setting);
  const text::Encoding encoding =
      setting == Setting::terminal ? text::Encoding::utf8 : text::Encoding::cp932;
  std::string typed;
  for (const Step& step : kConversation) {
    ASSERT_TRUE(program.waitFor(step.prompt.in(encoding)))
        << "no prompt after \"" << typed << "\"; the output so far ends in \""
        << program.output().substr(program.output().size() > 60 ? program.output().size() - 60 : 0)
        << "\"";
    std::this_thread::sleep_for(delay);
    program.type(step.answer);
    typed += step.answer;
  }
  ASSERT_TRUE(program.waitFor(text::kFarewell.in(encoding)));
  EXPECT_EQ(program.finish(), 0);
  // The same bytes as the in-process dialogue on the same input.
  EXPECT_EQ(program.output(), testing::runDialogue(typed, encoding));
}

TEST(Terminal, EveryPromptIsVisibleBeforeTheProgramWaits) { converse(Setting::terminal); }

TEST(Pipes, EveryPromptIsVisibleBeforeTheProgramWaits) { converse(Setting::pipes); }

// Each answer comes after the program found the input empty: it waits and goes on.
TEST(Pipes, ANonBlockingInputIsWaitedFor) { converse(Setting::nonBlockingPipes, 50ms); }

// A session typed one byte per write, with pauses: every read of the program takes one byte.
TEST(Pipes, InputThatComesOneByteAtATime) {
  const std::string session = "3\n2\n4 12 14 10\n1\n2\n20 0 10 10\n2\n4\n";
  Program program(Setting::pipes);
  for (const char c : session) {
    program.type(std::string(1, c));
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(program.finish(), 0);
  EXPECT_EQ(program.output(), testing::runDialogue(session));
}

// An output that takes part of each write and then none until it is read: the program writes
// the rest once it can, and every byte arrives once, in order.
TEST(Pipes, WritesThatAreTakenInPartGoOn) {
  std::string session;
  for (int i = 0; i < 80; ++i) session += "2\n4 12 14 10\n1\n";
  session += "4\n";
  const std::string expected = testing::runDialogue(session);
  ASSERT_GT(expected.size(), std::size_t{128} * 1024);
  Program program(Setting::smallOutputPipe);
  program.type(session);
  ASSERT_TRUE(program.waitFor(text::kFarewell.cp932));
  EXPECT_EQ(program.finish(), 0);
  EXPECT_EQ(program.output(), expected);
}

// Once a write has failed the program reads nothing more: it ends at once, though its input
// stays open, and names the failure.
TEST(Faults, AFailedWriteEndsTheProgramAtOnce) {
  Program program(Setting::fullOutput);
  program.type("3\n");
  EXPECT_EQ(program.waitForExit(), 1);
  EXPECT_EQ(program.output(), "zanberg: cannot write standard output: No space left on device\n");
}

// The whole line on standard error names the failure as the system does.
TEST(Faults, TheFailureIsNamedAsTheSystemNamesIt) {
  struct Case {
    bool testing::ProgramSetup::*fault;
    std::string errors;
  };
  const Case cases[] = {
      {&testing::ProgramSetup::outputUnwritable,
       "zanberg: cannot write standard output: No space left on device\n"},
      {&testing::ProgramSetup::outputClosed,
       "zanberg: cannot write standard output: Bad file descriptor\n"},
      {&testing::ProgramSetup::inputClosed,
       "zanberg: cannot read standard input: Bad file descriptor\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errors);
    testing::ProgramSetup setup;
    setup.*c.fault = true;
    const testing::ProgramRun run = testing::runProgram(setup);
    EXPECT_EQ(run.exitCode, 1) << whyNoExitCode(run);
    EXPECT_EQ(run.errors, c.errors);
  }
}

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
  ASSERT_TRUE(program.waitFor(text::kMenuPrompt.utf8));
  program.type("2\n");
  ASSERT_TRUE(program.waitFor(text::kHighLevelPrompt.utf8));
  EXPECT_EQ(program.finish(), 0);
  EXPECT_EQ(program.output(), testing::runDialogue("2\n", text::Encoding::utf8) + "\n");
}

// A terminal that hangs up under a program that ignores SIGHUP: reads and writes fail, and the
// program ends at once by itself.
TEST(Terminal, AHangupEndsTheProgram) {
  Program program(Setting::terminalNoHangup);
  ASSERT_TRUE(program.waitFor(text::kMenuPrompt.utf8));
  const int status = program.hangUp();
  EXPECT_TRUE(status == 0 || status == 1) << "status " << status;
}

// The encoding that a terminal is given by its locale, or by an option: the title menu and
// the text table as the terminal shows them, without an option on a UTF-8 terminal (and on
// one of the "C" locale, whose ASCII cannot show Japanese at all).
TEST(Terminal, IsGivenTheEncodingOfItsLocale) {
  struct Case {
    const char* locale;
    std::vector<std::string> options;
    text::Encoding encoding;
  };
  const Case cases[] = {
      {kUtf8Locale, {}, text::Encoding::utf8},
      {"C", {}, text::Encoding::utf8},
      {kUtf8Locale, {"--cp932"}, text::Encoding::cp932},
      {"C", {"-u"}, text::Encoding::utf8},
      {kUtf8Locale, {"--cp932", "--utf-8"}, text::Encoding::utf8},  // the last one wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "LC_ALL=" << c.locale << " " << ::testing::PrintToString(c.options));
    Program dialogue(Setting::terminal, testing::programCommand(c.options), c.locale);
    ASSERT_TRUE(dialogue.waitFor(text::kMenuPrompt.in(c.encoding)));
    dialogue.type("4\n");
    ASSERT_TRUE(dialogue.waitFor(text::kFarewell.in(c.encoding)));
    EXPECT_EQ(dialogue.finish(), 0);
    EXPECT_EQ(dialogue.output(), testing::runDialogue("4\n", c.encoding));

    std::vector<std::string> tableOptions = {"--deck", "4,12,14,10", "--hand", "6"};
    tableOptions.insert(tableOptions.end(), c.options.begin(), c.options.end());
    Program table(Setting::terminal, testing::programCommand(tableOptions), c.locale);
    EXPECT_EQ(table.waitForExit(), 0);
    const std::string utf8 = testing::readFile(ZANBERG_SOURCE_DIR "/tests/tables/going_second.out");
    const std::string cp932 =
        testing::readFile(std::string(ZANBERG_TRANSCRIPT_OUTPUTS) + "/table_going_second.out");
    EXPECT_TRUE(table.output() == (c.encoding == text::Encoding::utf8 ? utf8 : cp932))
        << table.output();
  }
}

// Pipes and files keep the CP932 bytes whatever the locale.
TEST(Pipes, AreGivenTheCp932BytesWhateverTheLocale) {
  Program program(Setting::pipes, testing::programCommand(), kUtf8Locale);
  ASSERT_TRUE(program.waitFor(text::kMenuPrompt.cp932));
  program.type("4\n");
  EXPECT_EQ(program.finish(), 0);
  EXPECT_EQ(program.output(), testing::runDialogue("4\n"));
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
