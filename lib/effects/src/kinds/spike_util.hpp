// The clamp to [0, 1] and the two alpha curves many effect kinds share: a ramp up, hold and ramp
// down over frames, and a hold that fades out over the last frames of a
// lifetime counted in seconds.
//
// Threads: pure functions. Failure: none; zero-length ramps divide by
// 0.001 rather than by 0.
#pragma once

#include <cmath>

namespace kelvanor::effects {

// Raised to at least 0, then lowered to at most 1; NaN gives 0.
[[nodiscard]] inline float clamp_unit(float value) noexcept {
  return std::fmin(std::fmax(value, 0.0F), 1.0F);
}

// `alpha` ramped up over `fade_in` frames from 0 and down from
// `fade_out_from` to `end`; both ramps are clamped to [0, 1].
[[nodiscard]] float fade_in_out(float t, float alpha, float fade_in, float fade_out_from,
                                float end) noexcept;

// `alpha` held until `tail_frames` before the end of `duration` seconds,
// then faded linearly to 0 at the end; `t` in seconds. A tail longer than
// the whole duration fades over all of it.
[[nodiscard]] float fade_tail_alpha(float t, float duration, float alpha,
                                    float tail_frames) noexcept;

}  // namespace kelvanor::effects
