// Byte streams in memory, under a console that runs the dialogue in-process.
#ifndef ZANBERG_TESTS_MEMORY_STREAMS_H_
#define ZANBERG_TESTS_MEMORY_STREAMS_H_

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/streams.h"

namespace zanberg::testing {

class StringOutput;

// Input from bytes in memory. Given chunks, a read hands out no more than one of them, as a
// terminal hands out one line at a time; after the last one the input ends, or fails.
class StringInput final : public ByteInput {
 public:
  explicit StringInput(std::string bytes) { chunks_.push_back(std::move(bytes)); }
  explicit StringInput(std::vector<std::string> chunks) : chunks_(std::move(chunks)) {}

  // Makes the read after the last chunk fail with error instead of ending the input.
  void failAtEnd(std::string error) { error_ = std::move(error); }

  // Records, at each read, what output has received so far: what a user would see while the
  // program waits.
  void watch(const StringOutput& output) { watched_ = &output; }
  const std::vector<std::string>& visibleAtReads() const { return visible_; }

  int reads() const { return reads_; }

  // The bytes no read has taken yet.
  std::size_t unread() const {
    std::size_t left = 0;
    for (std::size_t i = next_; i < chunks_.size(); ++i) left += chunks_[i].size();
    return left - offset_;
  }

  IoResult read(std::span<char> buffer) override;

 private:
  std::vector<std::string> chunks_;
  std::size_t next_ = 0;    // the chunk being read
  std::size_t offset_ = 0;  // in it
  std::string error_;
  const StringOutput* watched_ = nullptr;
  std::vector<std::string> visible_;
  int reads_ = 0;
};

// Output into memory; it can be made to take no more than a number of bytes, as a full disk.
class StringOutput final : public ByteOutput {
 public:
  IoResult write(std::string_view bytes) override {
    ++writes_;
    if (failed_) ++writesAfterFailure_;
    const std::size_t fits = std::min(bytes.size(), capacity_ - bytes_.size());
    bytes_.append(bytes.substr(0, fits));
    if (fits == bytes.size()) return {fits, {}};
    failed_ = true;
    return {fits, error_};
  }

  bool endsLineAtEndOfInput() const override { return terminal_; }

  // Takes no more than capacity bytes in all, then fails with error.
  void failBeyond(std::size_t capacity, std::string error) {
    capacity_ = capacity;
    error_ = std::move(error);
  }

  // Behaves as a terminal on which the input ends without a line end.
  void actAsTerminal() { terminal_ = true; }

  const std::string& bytes() const { return bytes_; }
  int writes() const { return writes_; }
  int writesAfterFailure() const { return writesAfterFailure_; }

 private:
  std::string bytes_;
  std::size_t capacity_ = std::numeric_limits<std::size_t>::max();
  std::string error_;
  bool terminal_ = false;
  bool failed_ = false;
  int writes_ = 0;
  int writesAfterFailure_ = 0;
};

inline IoResult StringInput::read(std::span<char> buffer) {
  ++reads_;
  if (watched_ != nullptr) visible_.push_back(watched_->bytes());
  while (next_ < chunks_.size() && offset_ == chunks_[next_].size()) {
    ++next_;
    offset_ = 0;
  }
  if (next_ == chunks_.size()) return {0, error_};
  const std::string& chunk = chunks_[next_];
  const std::size_t n = std::min(buffer.size(), chunk.size() - offset_);
  std::copy_n(chunk.data() + offset_, n, buffer.data());
  offset_ += n;
  return {n, {}};
}

}  // namespace zanberg::testing

namespace zanberg {

// What a console has read from its stream but no read has taken yet.
struct ConsoleTestSeam {
  static std::string_view unreadInput(const Console& console) {
    return {console.in_ + console.next_, console.end_ - console.next_};
  }
};

}  // namespace zanberg

#endif  // ZANBERG_TESTS_MEMORY_STREAMS_H_
