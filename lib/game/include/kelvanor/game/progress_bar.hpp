// The elapsed fraction of a timed bar (cast bars and the like).
//
// Owns: `ProgressBar`. Plain value: any thread. Failure: none.
#pragma once

#include <cstdint>

namespace kelvanor::game::progress_bar {

struct ProgressBar {
  float total = 1;    // milliseconds, at least 1
  float elapsed = 0;  // milliseconds, advanced by the caller

  [[nodiscard]] static ProgressBar new_(std::uint32_t total_ms);
  // elapsed / total within 0..1.
  [[nodiscard]] float fraction() const;
};

}  // namespace kelvanor::game::progress_bar
