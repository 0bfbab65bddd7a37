// The progress of a long run of the tables, on one line of a terminal that it rewrites: the
// tables done of all and the time left.
#ifndef ZANBERG_PROGRAM_PROGRESS_H_
#define ZANBERG_PROGRAM_PROGRESS_H_

#include <cstddef>
#include <functional>
#include <string_view>

namespace zanberg {

class Progress {
 public:
  // The seconds since some start, and what writes a piece of the line ("\r" going back).
  using Clock = std::function<double()>;
  using Write = std::function<void(std::string_view)>;

  // For a run of tables tables, timed by clock from now.
  Progress(std::size_t tables, Clock clock, Write write);

  // One more table written. Once the run has lasted a second, the line is shown, and
  // rewritten at most ten times a second: "zanberg: 12 of 40 tables, about 3 s left".
  void tableDone();

  // The run ended: the line, when shown, is cleared, so that what follows starts the line.
  void end();

 private:
  std::size_t tables_;
  Clock clock_;
  Write write_;
  double start_;
  double shownAt_ = -1;  // when the line was last written; below 0 when never
  std::size_t done_ = 0;
  std::size_t width_ = 0;  // the characters of the line on the terminal
};

}  // namespace zanberg

#endif  // ZANBERG_PROGRAM_PROGRESS_H_
