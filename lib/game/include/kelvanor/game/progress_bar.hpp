// The elapsed fraction of a timed bar (cast bars and the like).
//
// Owns: `ProgressBar`. Plain value: any thread. Failure: none.
#pragma once

#include <cstdint>

namespace kelvanor::game::progress_bar {

struct ProgressBar {
  float total_ms = 1;    // at least 1
  float elapsed_ms = 0;  // advanced by the caller

  [[nodiscard]] static ProgressBar new_(std::uint32_t total_ms);
  // elapsed_ms / total_ms within 0..1.
  [[nodiscard]] float fraction() const;
};

}  // namespace kelvanor::game::progress_bar
