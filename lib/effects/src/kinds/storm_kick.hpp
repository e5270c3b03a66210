// The storm kick: a funnel of ten turning squares over two white whirls,
// brightening for 40 frames and gone by frame 100; some forms spin the
// kicking body for their first frames. It ends after 108 frames, before its
// whirls would.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include "kinds/portal_wind.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace kelvanor::effects {

struct StormKickParams {
  float yaw_step = 0.0F;        // degrees per frame; 0 leaves the body alone
  std::int32_t yaw_frames = 0;  // the last frame that turns the body
  std::array<std::uint8_t, 3> color{255, 255, 255};
};

// The form of `EF_STORMKICK`, `EF_STORMKICK1` to `EF_STORMKICK3`,
// `EF_STORMKICK6` and `EF_STORMKICK7`; null for other identifiers.
[[nodiscard]] const StormKickParams* storm_kick_params(models::enums::EffectId id);

class StormKickEffect : public Effect {
 public:
  StormKickEffect(Float3 origin, const StormKickParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<float> body_yaw() const override;

  [[nodiscard]] const std::array<PortalWindEffect, 2>& whirls() const noexcept { return whirls_; }
  [[nodiscard]] float alpha() const noexcept { return alpha_; }
  [[nodiscard]] std::int32_t frames() const noexcept { return frames_; }

 private:
  std::array<PortalWindEffect, 2> whirls_;
  Float3 position_{};
  StormKickParams params_;
  float elapsed_ = 0.0F;  // frames
  std::int32_t frames_ = 0;
  float spin_ = 0.0F;   // degrees
  float alpha_ = 0.0F;  // 0 to 255
  float yaw_ = 0.0F;    // degrees
};

}  // namespace kelvanor::effects
