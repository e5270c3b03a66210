// A lightning strike's glow on its target: a flash every 20 frames and,
// after the first ten frames, a ball of light whose picture changes every
// frame.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <string_view>

namespace kelvanor::effects {

struct YufitelHitParams {
  std::string_view flash_texture;
  std::array<std::string_view, 5> cycle_textures;
};

// The pictures of EF_YUFITELHIT or EF_YUFITEL2; null for other identifiers.
[[nodiscard]] const YufitelHitParams* yufitel_hit_params(models::enums::EffectId id);

class YufitelHitEffect : public Effect {
 public:
  YufitelHitEffect(Float3 origin, const YufitelHitParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override;

 private:
  YufitelHitParams params_;
  Float3 position_{};
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
