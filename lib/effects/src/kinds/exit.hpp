// The departure mark (`EF_EXIT`): a pale column with twelve motes, one every
// 9 frames through frame 99, that fall back to the ground around it.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::effects {

class ExitEffect : public Effect {
 public:
  struct Particle {
    Float3 origin{};
    Float3 offset{};
    float rise = 0.0F;  // height per frame (negative rises)
    float age = 0.0F;   // frames
  };

  explicit ExitEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const Particle> particles() const noexcept { return particles_; }
  [[nodiscard]] std::uint32_t seed() const noexcept { return seed_; }

 private:
  std::vector<Particle> particles_;
  Float3 position_{};
  float frames_ = 0.0F;
  std::int32_t last_tick_ = -1;
  std::uint32_t seed_ = 0;
};

}  // namespace kelvanor::effects
