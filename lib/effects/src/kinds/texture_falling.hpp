// A falling picture with a short trail of fading copies
// (`EF_TEXTURE_FALLING`: a sword that drops, rests and fades).
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <string_view>
#include <vector>

namespace kelvanor::effects {

struct FallingTrailParams {
  std::string_view texture;
  float start_height = 0.0F;  // above the origin
  float fall_speed = 0.0F;    // per frame
  float fall_frames = 0.0F;
  float size = 0.0F;
  float rotation_deg = 0.0F;
  Float3 color{};
  float max_alpha = 0.0F;
  float fade_in = 0.0F;   // frames
  float fade_out = 0.0F;  // opacity per frame
};

extern const FallingTrailParams kFallingSwordParams;

class FallingTrailEffect : public Effect {
 public:
  FallingTrailEffect(Float3 origin, const FallingTrailParams& params)
      : params_(params), position_(origin) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // Newest first, at most four.
  [[nodiscard]] const std::vector<Float3>& trail() const noexcept { return trail_; }

 private:
  std::vector<Float3> trail_;
  FallingTrailParams params_;
  Float3 position_{};
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
