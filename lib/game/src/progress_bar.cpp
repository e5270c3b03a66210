#include <kelvanor/game/progress_bar.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::game::progress_bar {

ProgressBar ProgressBar::new_(std::uint32_t total_ms) {
  return ProgressBar{std::max<std::uint32_t>(total_ms, 1), 0, 0};
}

void ProgressBar::advance(float dt_s) {
  if (!(dt_s > 0.0F)) return;
  // No bar lasts longer than the 32-bit total: a frame longer than that
  // fills any of them.
  const double ms = std::min(static_cast<double>(dt_s) * 1000.0, 4'294'967'296.0) + carry_ms;
  const double whole = std::floor(ms);
  elapsed_ms += static_cast<std::uint64_t>(whole);
  carry_ms = ms - whole;
}

float ProgressBar::fraction() const {
  const double value = static_cast<double>(elapsed_ms) / static_cast<double>(total_ms);
  return static_cast<float>(std::min(value, 1.0));
}

}  // namespace kelvanor::game::progress_bar
