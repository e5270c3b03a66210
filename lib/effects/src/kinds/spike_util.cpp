#include "kinds/spike_util.hpp"

#include <cmath>

namespace kelvanor::effects {

float fade_in_out(float t, float alpha, float fade_in, float fade_out_from, float end) noexcept {
  const float in = clamp_unit(t / std::fmax(fade_in, 0.001F));
  const float out =
      t < fade_out_from
          ? 1.0F
          : clamp_unit(1.0F - (t - fade_out_from) / std::fmax(end - fade_out_from, 0.001F));
  return alpha * in * out;
}

float fade_tail_alpha(float t, float duration, float alpha, float tail_frames) noexcept {
  const float start = std::fmax(duration * 60.0F - tail_frames, 0.0F) / 60.0F;
  if (t <= start) return alpha;
  const float f = clamp_unit((t - start) / (duration - start));
  return alpha * (1.0F - f);
}

}  // namespace kelvanor::effects
