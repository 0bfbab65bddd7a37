// The progress of a long run: shown once a second has passed, rewritten at most ten times a
// second, cleared at the end; a short run shows nothing.
#include "program/progress.h"

#include <gtest/gtest.h>

#include <string>

namespace zanberg {
namespace {

// A run of 100 tables on a clock that the test moves, and what it wrote.
struct TimedRun {
  double now = 0;
  std::string written;
  Progress progress{100, [this] { return now; },
                    [this](std::string_view text) { written += text; }};
};

TEST(Progress, ShownAfterASecondAndClearedAtTheEnd) {
  TimedRun run;
  run.now = 0.9;
  run.progress.tableDone();
  EXPECT_EQ(run.written, "") << "under a second";
  run.now = 10.0;
  run.progress.tableDone();  // 2 of 100 in 10 s: 490 s left
  EXPECT_EQ(run.written, "\rzanberg: 2 of 100 tables, about 490 s left");
  run.written.clear();
  run.now = 10.05;
  for (int i = 0; i < 87; ++i) run.progress.tableDone();
  EXPECT_EQ(run.written, "") << "within a tenth of a second";
  run.now = 11.0;
  run.progress.tableDone();  // 90 of 100 in 11 s: 1.2 s left
  EXPECT_EQ(run.written, "\rzanberg: 90 of 100 tables, about 2 s left ")
      << "a blank over the end of the longer line before";
  run.written.clear();
  run.progress.end();
  EXPECT_EQ(run.written, "\r" + std::string(42, ' ') + "\r");
}

TEST(Progress, AShortRunShowsNothing) {
  TimedRun run;
  for (int i = 0; i < 100; ++i) {
    run.now = i * 0.009;
    run.progress.tableDone();
  }
  run.progress.end();
  EXPECT_EQ(run.written, "");
}

}  // namespace
}  // namespace zanberg
