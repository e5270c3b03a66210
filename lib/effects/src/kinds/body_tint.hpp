// Tints, flashes or turns the unit that carries it instead of drawing
// anything of its own: a fixed, fading, random or pulsing colour, white or
// coloured ghost copies of the body, a turn, and at most one sound and one
// camera shake. One preset per identifier fixes the look and the timing.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::effects {

enum class TintModeKind : std::uint8_t {
  Fixed = 0,     // the colour itself
  BlueFade = 1,  // (v, v, 255) with v fading from 205 to 0
  Random = 2,    // a new colour every whole frame
  Pulse = 3,     // white flashes, then a ramp to the colour and back
  HitFlash = 4,  // one white additive copy, ramped
  Shine = 5,     // two additive copies in the colour; `p` rate, `q` cap
  Strobe = 6,    // two additive copies every `p`-th frame
};

struct TintMode {
  TintModeKind kind = TintModeKind::Fixed;
  std::array<std::uint8_t, 3> color{};
  float p = 0.0F;
  float q = 0.0F;
};

// The constant part of a `BodyTintEffect`. Frames count from creation.
struct BodyTintParams {
  std::optional<float> shake_frame;  // one camera shake when reached
  std::optional<float> yaw_rate;     // radians per frame
  float start_frame = 0.0F;          // first frame of the active window
  float window_end = 0.0F;           // end of the window (exclusive) without a duration
  float sfx_frame = 0.0F;
  std::optional<std::string_view> sfx;
  std::optional<std::pair<float, float>> blink;         // period and lit length of the front copy
  std::optional<std::pair<float, float>> outline_copy;  // width and alpha of a copy behind
  TintMode mode;
  float life_end = 0.0F;    // the end without a duration; also ends the turn
  float copy_alpha = 0.0F;  // above 0: the colour goes to a front copy, not the tint
  float body_alpha = 1.0F;  // below 1: the body's alpha inside the window
  bool additive = false;    // the body drawn additively inside the window
  bool takes_duration = false;
  std::optional<std::string_view> str_name;
};

// The preset of an identifier shown by this kind; none for others.
[[nodiscard]] const BodyTintParams* body_tint_params(models::enums::EffectId id);

class BodyTintEffect : public Effect {
 public:
  // `life_frames` (a requested duration in frames) is kept only by presets
  // that take the duration; it then ends both the window and the effect.
  BodyTintEffect(const BodyTintParams& params, std::optional<float> life_frames);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::string> str_overlay() const override;
  [[nodiscard]] std::optional<std::array<std::uint8_t, 3>> body_tint() const override;
  [[nodiscard]] bool body_additive() const override;
  std::optional<std::string> take_sfx_request() override;
  std::optional<CameraShake> take_camera_shake() override;
  [[nodiscard]] std::optional<float> body_yaw() const override;
  [[nodiscard]] std::optional<BodyVertical> body_vertical() const override;
  [[nodiscard]] std::optional<std::vector<BodyCopy>> body_copies() const override;

  // The colour of the fixed, fading and random modes inside the window.
  [[nodiscard]] std::optional<std::array<std::uint8_t, 3>> current_color() const;
  // The pulse's additive flag and tint; only for `Pulse`, window or not.
  [[nodiscard]] std::pair<bool, std::optional<std::array<std::uint8_t, 3>>> pulse_render() const;

  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }
  [[nodiscard]] std::optional<float> life_frames() const noexcept { return life_frames_; }

 private:
  [[nodiscard]] bool in_window() const noexcept;

  BodyTintParams params_;
  std::optional<float> life_frames_;
  float elapsed_ = 0.0F;
  bool shake_pending_ = false;
  bool sfx_pending_ = false;
};

}  // namespace kelvanor::effects
