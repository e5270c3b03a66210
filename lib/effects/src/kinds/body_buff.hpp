// A lasting buff seen on the carrying unit: a tint, afterimages trailing
// it, its weapon's trail, an effect animation over it and one sound at the
// start.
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

namespace kelvanor::effects {

// A tint that flickers to a second colour now and then.
struct BodyBuffAlternate {
  std::uint32_t period = 1;  // one update in `period`, on average, shows `color`
  std::array<std::uint8_t, 3> color{};
};

struct BodyBuffParams {
  std::optional<AfterimageParams> afterimage;
  std::optional<std::string_view> str_name;
  std::optional<std::string_view> sfx;
  std::optional<BodyBuffAlternate> alternate;
  std::uint8_t weapon_trail = 0;
  std::array<std::uint8_t, 3> color{};  // the tint
};

// The blur's two presets: after-images, or the flickering tint alone.
extern const BodyBuffParams kMakeBlurAfterimage;
extern const BodyBuffParams kMakeBlurTint;

// The preset of an identifier shown by this kind (the blur's chosen by the
// request's count); none for others.
[[nodiscard]] const BodyBuffParams* body_buff_params(models::enums::EffectId id,
                                                     std::optional<std::uint8_t> count);

class BodyBuffEffect : public Effect {
 public:
  // Lives `life_frames` frames when given, else 120.
  BodyBuffEffect(const BodyBuffParams& params, std::optional<float> life_frames)
      : params_(params), life_frames_(life_frames) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::string> str_overlay() const override;
  [[nodiscard]] std::uint32_t weapon_trail() const override { return params_.weapon_trail; }
  [[nodiscard]] std::optional<std::array<std::uint8_t, 3>> body_tint() const override;
  std::optional<std::string> take_sfx_request() override;
  [[nodiscard]] std::optional<AfterimageParams> body_afterimage() const override {
    return params_.afterimage;
  }

  [[nodiscard]] std::uint32_t rng_state() const noexcept { return rng_state_; }

 private:
  BodyBuffParams params_;
  std::optional<float> life_frames_;
  float elapsed_ = 0.0F;
  std::uint32_t rng_state_ = 0x9E3779B9U;
  bool sfx_pending_ = true;
};

}  // namespace kelvanor::effects
