// Spins the carrying unit's body one full turn, slow at both ends, inside a
// window of frames; the slower preset also plays a kick's sound.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <optional>
#include <string>

namespace kelvanor::effects {

struct SpinedBodyParams {
  float start = 0.0F;  // frames
  float end = 0.0F;
  float speed = 0.0F;  // turn steps per frame; 36 steps make the turn
  bool sound = false;  // the kick's sound at frame 5
};

// The preset of an identifier shown by this kind; none for others.
[[nodiscard]] const SpinedBodyParams* spined_body_params(models::enums::EffectId id);

class SpinedBodyEffect : public Effect {
 public:
  explicit SpinedBodyEffect(const SpinedBodyParams& params) : params_(params) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  std::optional<std::string> take_sfx_request() override;
  [[nodiscard]] std::optional<float> body_angle() const override;

 private:
  SpinedBodyParams params_;
  float elapsed_ = 0.0F;
  bool sfx_pending_ = false;
};

}  // namespace kelvanor::effects
