// A music track that could not be started, and when to try it again.
//
// Threads: main thread only (owned by the sound manager). Failure: none.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace kelvanor::audio {

class BgmRetry {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  static constexpr std::chrono::seconds kDelay{10};

  // Due ten seconds after `now`; replaces any earlier track.
  void schedule(std::string name, TimePoint now);
  void clear() { pending_.reset(); }
  // The track, once, when `now` is at or past its due time; else none, and
  // the retry is kept.
  [[nodiscard]] std::optional<std::string> take_due(TimePoint now);
  [[nodiscard]] bool empty() const { return !pending_.has_value(); }

 private:
  struct Pending {
    std::string name;
    TimePoint due;
  };
  std::optional<Pending> pending_;
};

}  // namespace kelvanor::audio
