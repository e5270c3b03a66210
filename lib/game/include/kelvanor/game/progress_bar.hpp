// The elapsed fraction of a timed bar (cast bars and the like).
//
// Owns: `ProgressBar`. Plain value: any thread. Failure: none.
#pragma once

#include <cstdint>

namespace kelvanor::game::progress_bar {

struct ProgressBar {
  std::uint32_t total_ms = 1;    // at least 1
  std::uint64_t elapsed_ms = 0;  // whole milliseconds, advanced by the caller
  // The part of a millisecond the frames have run past `elapsed_ms`, kept
  // so that short frames add up; within 0..1.
  double carry_ms = 0;

  [[nodiscard]] static ProgressBar new_(std::uint32_t total_ms);
  // Adds a frame's `dt_s` seconds; a frame that is not a positive number
  // adds nothing. However long the bar has run, a frame adds its time.
  void advance(float dt_s);
  [[nodiscard]] bool full() const { return elapsed_ms >= total_ms; }
  // elapsed_ms / total_ms within 0..1.
  [[nodiscard]] float fraction() const;
};

}  // namespace kelvanor::game::progress_bar
