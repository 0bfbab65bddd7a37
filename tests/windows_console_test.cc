// The Windows console output over a stand-in console that refuses characters part-way.
#include "console/windows_console.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/texts.h"

namespace zanberg {
namespace {

// A console that takes at most perCall characters a call and refuses the call numbered
// refusedCall (from 1), and every one after it.
struct StandInConsole {
  StandInConsole(std::size_t perCall, int refusedCall)
      : perCall(perCall), refusedCall(refusedCall) {}

  std::size_t perCall;
  int refusedCall;
  int callCount = 0;
  std::wstring shown;
  std::string bytes;

  ConsoleCalls calls() {
    return {[this](std::wstring_view characters, DWORD& written) {
              if (++callCount >= refusedCall) return false;
              const std::size_t n = std::min(characters.size(), perCall);
              shown.append(characters.substr(0, n));
              written = static_cast<DWORD>(n);
              return true;
            },
            [this](std::string_view more) {
              bytes.append(more);
              return IoResult{more.size(), {}};
            }};
  }
};

// The characters as UTF-8, for comparing.
std::string utf8(const std::wstring& characters) {
  std::string out(characters.size() * 3, '\0');
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, characters.data(), static_cast<int>(characters.size()),
                          out.data(), static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

TEST(WindowsConsole, ARefusalPartWayWritesTheRestAsBytesOnce) {
  // "ご利用ありがとうございました。\r\n" is 17 characters: 10 go through, then the console
  // refuses, and the other 7 follow as UTF-8 bytes; the next text goes as bytes too.
  StandInConsole console{10, 2};
  const auto output = makeConsoleOutput(console.calls(), text::Encoding::utf8);
  ASSERT_FALSE(output->write(text::kFarewell.utf8).failed());
  ASSERT_FALSE(output->write(text::kMenuPrompt.utf8).failed());
  EXPECT_EQ(utf8(console.shown), "ご利用ありがとうござ");
  EXPECT_EQ(console.bytes, "いました。\r\n選択する番号：");
}

TEST(WindowsConsole, FallsBackToTheEncodingAskedFor) {
  StandInConsole console{100, 1};
  const auto output = makeConsoleOutput(console.calls(), text::Encoding::cp932);
  ASSERT_FALSE(output->write(text::kMenuPrompt.utf8).failed());
  EXPECT_EQ(console.shown, L"");
  EXPECT_EQ(console.bytes, std::string(text::kMenuPrompt.cp932));
}

TEST(WindowsConsole, AConsoleThatTakesEverythingGetsNoBytes) {
  StandInConsole console{4, 1000};
  const auto output = makeConsoleOutput(console.calls(), text::Encoding::cp932);
  ASSERT_FALSE(output->write(text::kFarewell.utf8).failed());
  EXPECT_EQ(utf8(console.shown), "ご利用ありがとうございました。\r\n");
  EXPECT_EQ(console.bytes, "");
}

}  // namespace
}  // namespace zanberg
