// A heavy object that falls onto a spot, spinning, with fading ghosts of
// its last places behind it, and lands in a flash that spreads over the
// ground; some forms shake the camera as it lands. Stepped in fixed steps of
// 1/60 s that carry the unused rest of each frame's time. Ends once the
// object has faded out and the flash is over.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

struct PressureStyle {
  std::string_view image;  // texture of the falling object
  std::string_view flash;  // texture of the landing flash
  Float3 image_color{1.0F, 1.0F, 1.0F};
  float flash_red = 1.0F;
  float flash_green = 1.0F;
  float flash_blue = 1.0F;
  float start_offset = 0.0F;  // y of the start relative to the spot (negative: above)
  float size = 0.0F;
  std::uint32_t fall_steps = 0;   // steps the object falls, 3 units each
  std::uint32_t flash_start = 0;  // the step the flash counts from
  std::uint32_t flash_count = 0;  // flash quads drawn on top of each other
  std::uint32_t shake = 0;        // 1: the landing shakes the camera
};

namespace pressure {

// The style of `EF_PRESSURE`, `EF_SLIM`, `EF_SLIM2` and `EF_SLIM3`; null for
// other identifiers.
[[nodiscard]] const PressureStyle* style(models::enums::EffectId id);

// One place of the falling object, kept for its ghosts.
struct TrailSample {
  Float3 position{};
  float angle = 0.0F;  // degrees
  float alpha = 0.0F;
};

}  // namespace pressure

class PressureEffect : public Effect {
 public:
  static constexpr float kStepSeconds = 0.016666668F;

  // `point` is the spot the object lands on.
  PressureEffect(Float3 point, const PressureStyle& style);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  std::optional<CameraShake> take_camera_shake() override;

  [[nodiscard]] std::uint32_t ticks() const noexcept { return ticks_; }
  [[nodiscard]] float alpha() const noexcept { return alpha_; }
  [[nodiscard]] bool done() const noexcept { return done_; }
  [[nodiscard]] Float3 current() const noexcept { return current_; }
  [[nodiscard]] float angle() const noexcept { return angle_; }
  // Oldest first, at most four.
  [[nodiscard]] const std::vector<pressure::TrailSample>& trail() const noexcept { return trail_; }

 private:
  void step();

  std::vector<pressure::TrailSample> trail_;
  PressureStyle style_;
  Float3 point_{};
  std::uint32_t ticks_ = 0;
  Float3 current_{};
  float angle_ = 0.0F;  // degrees
  float alpha_ = 0.0F;
  float carry_ = 0.0F;  // seconds not yet stepped
  bool done_ = false;
  bool shake_given_ = false;
};

}  // namespace kelvanor::effects
