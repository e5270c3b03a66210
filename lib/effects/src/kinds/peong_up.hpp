// A ring of thirty light motes that drift outwards and rise, each waiting a
// few ticks before it starts; gone once the last has faded. Motes step one
// tick per whole frame.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::effects {

struct PeongUpParams {
  float min_radius = 0.0F;
  float radius_spread = 0.0F;
  float speed = 0.0F;  // outward velocity; a hundredth of it per tick
  float min_rise = 0.0F;
  float rise_spread = 0.0F;
};

// The motes of the storm kicks.
extern const PeongUpParams kStormKickMotes;

struct PeongUpParticle {
  float velocity_x = 0.0F;
  float velocity_z = 0.0F;
  Float3 position{};
  float rise = 0.0F;  // per tick
  float scale = 0.0F;
  std::int32_t tick = 0;  // negative: ticks still to wait
  float alpha = 0.0F;
};

class PeongUpEffect : public Effect {
 public:
  PeongUpEffect(Float3 origin, const PeongUpParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const PeongUpParticle> particles() const noexcept { return particles_; }

 private:
  std::vector<PeongUpParticle> particles_;
  float acc_ = 0.0F;  // frames not yet stepped
};

}  // namespace kelvanor::effects
