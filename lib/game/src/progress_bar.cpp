#include <kelvanor/game/progress_bar.hpp>

#include <algorithm>

namespace kelvanor::game::progress_bar {

ProgressBar ProgressBar::new_(std::uint32_t total_ms) {
  return ProgressBar{static_cast<float>(std::max<std::uint32_t>(total_ms, 1)), 0};
}

float ProgressBar::fraction() const {
  const float value = elapsed_ms / total_ms;
  return value > 0 ? std::min(value, 1.0f) : 0.0f;
}

}  // namespace kelvanor::game::progress_bar
