#include "program/progress.h"

#include <cmath>
#include <string>
#include <utility>

namespace zanberg {

namespace {

// A run shows its progress once it has lasted this long, and rewrites it at most this often.
constexpr double kShowAfter = 1.0;
constexpr double kRewriteEvery = 0.1;

}  // namespace

Progress::Progress(std::size_t tables, Clock clock, Write write)
    : tables_(tables), clock_(std::move(clock)), write_(std::move(write)), start_(clock_()) {}

void Progress::tableDone() {
  ++done_;
  const double now = clock_();
  const double elapsed = now - start_;
  if (elapsed < kShowAfter || (shownAt_ >= 0 && now - shownAt_ < kRewriteEvery)) return;
  if (done_ >= tables_) return;  // the last table: nothing is left to wait for
  shownAt_ = now;
  const double left = elapsed / static_cast<double>(done_) * static_cast<double>(tables_ - done_);
  std::string line = "zanberg: " + std::to_string(done_) + " of " + std::to_string(tables_) +
                     " tables, about " + std::to_string(static_cast<long long>(std::ceil(left))) +
                     " s left";
  // Blanks over what is left of a longer line before.
  if (line.size() < width_) line += std::string(width_ - line.size(), ' ');
  width_ = line.size();
  write_("\r" + line);
}

void Progress::end() {
  if (shownAt_ < 0) return;
  write_("\r" + std::string(width_, ' ') + "\r");
  shownAt_ = -1;
}

}  // namespace zanberg
