// Sparks round a caster: `SphereEffect` spirals them out and back round
// the unit, `RemoveTrapEffect` bursts two waves of them upward.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::effects {

namespace orbit_burst {

struct OrbitParticle {
  float angle_deg = 0.0F;
  float angle_speed = 0.0F;  // degrees per frame
  float radius = 0.0F;
  float radius_speed = 0.0F;
  float height = 0.0F;
  float height_speed = 0.0F;
  float age = 0.0F;       // frames
  bool reversed = false;  // the radius has turned inward
};

}  // namespace orbit_burst

class SphereEffect : public Effect {
 public:
  explicit SphereEffect(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const orbit_burst::OrbitParticle> particles() const noexcept {
    return particles_;
  }
  [[nodiscard]] float next_spawn() const noexcept { return next_spawn_; }

 private:
  std::vector<orbit_burst::OrbitParticle> particles_;
  Float3 position_{};
  float elapsed_ = 0.0F;  // frames
  float next_spawn_ = 10.0F;
};

class RemoveTrapEffect : public Effect {
 public:
  explicit RemoveTrapEffect(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const orbit_burst::OrbitParticle> particles() const noexcept {
    return particles_;
  }
  [[nodiscard]] std::uint64_t waves_done() const noexcept { return waves_done_; }

 private:
  void add_wave(std::uint64_t wave);

  std::vector<orbit_burst::OrbitParticle> particles_;
  std::uint64_t waves_done_ = 0;
  Float3 position_{};
  float elapsed_ = 0.0F;  // frames
  std::uint32_t seed_ = 0;
};

}  // namespace kelvanor::effects
