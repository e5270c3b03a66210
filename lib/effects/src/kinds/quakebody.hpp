// Shakes the edges of the carrying unit's body for a window of frames, with
// a red and white flash for the strongest preset.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include "kinds/frame_clock.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace kelvanor::effects {

struct QuakeBodyParams {
  float end_frame = 0.0F;
  float start = 0.0F;  // the shaking window, frames
  float stop = 0.0F;
  float amplitude = 0.0F;  // pixels
  bool flash = false;
};

// The preset of an identifier shown by this kind; none for others.
[[nodiscard]] const QuakeBodyParams* quake_body_params(models::enums::EffectId id);

class QuakeBodyEffect : public FrameClockEffect {
 public:
  explicit QuakeBodyEffect(const QuakeBodyParams& params)
      : FrameClockEffect(params.end_frame), params_(params) {}

  [[nodiscard]] std::optional<std::array<std::uint8_t, 3>> body_tint() const override;
  [[nodiscard]] std::optional<std::array<float, 4>> body_edge_jitter() const override;

 private:
  [[nodiscard]] bool shaking() const noexcept;

  QuakeBodyParams params_;
};

}  // namespace kelvanor::effects
