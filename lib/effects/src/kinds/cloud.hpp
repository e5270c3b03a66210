// Drifting clouds and ground fog that live as long as the map keeps them:
// each cloud fades in, holds, fades out and comes back elsewhere as the next
// generation. The ground-hugging presets sit on the map's sampled ground.
//
// Threads: main thread (the sampler is called inside `set_ground_sampler`
// and `update`). Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

struct CloudParams {
  bool sway_abs = false;  // drift by the absolute sine with fixed factors
  float sway = 0.0F;      // drift factor per frame
  // Clouds show only while the origin's y is below this (smaller y is higher).
  std::optional<float> visible_above;
  std::array<std::string_view, 3> textures{};
  Float3 color{};  // 0..1
  float y_offset = 0.0F;
  float size = 0.0F;  // base half-size
  float size_spread = 0.0F;
  float fade_rate = 0.0F;    // opacity units (of 255) gained per frame fading in
  float fade_frames = 0.0F;  // length of the fade-in
  std::uint32_t count = 0;
  bool ground = false;  // clouds sit on the sampled ground
  bool square = false;  // spread over a square instead of a ring
};

// The presets of `EF_CLOUD` to `EF_CLOUD8`, in that order.
extern const std::array<CloudParams, 8> kCloudPresets;

struct Cloud {
  float phase_a = 0.0F;  // radians
  float phase_b = 0.0F;
  float rate_a = 0.0F;  // radians per frame
  float rate_b = 0.0F;
  Float3 position{};
  float size = 0.0F;
  float spin = 0.0F;   // radians
  float age = 0.0F;    // frames
  float life = 0.0F;   // frames
  float alpha = 0.0F;  // 0..255
  std::uint32_t generation = 0;
};

// Cloud `index` of `generation` around `origin`; `sampler` gives the ground
// height of the ground-hugging presets (none: the origin's height).
[[nodiscard]] Cloud spawn_cloud(std::uint32_t index, std::uint32_t generation,
                                const CloudParams& params, Float3 origin,
                                const GroundSampler* sampler);

class CloudEffect : public Effect {
 public:
  CloudEffect(Float3 origin, const CloudParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  // Kept (and all clouds rebuilt on it) by the ground-hugging presets only.
  void set_ground_sampler(std::shared_ptr<const GroundSampler> sampler) override;

  // Rebuilds every cloud as generation 0 on the current sampler.
  void respawn_all();

  [[nodiscard]] const std::vector<Cloud>& clouds() const noexcept { return clouds_; }
  [[nodiscard]] bool has_sampler() const noexcept { return sampler_ != nullptr; }

 private:
  std::vector<Cloud> clouds_;
  CloudParams params_;
  std::shared_ptr<const GroundSampler> sampler_;
  Float3 origin_{};
};

}  // namespace kelvanor::effects
