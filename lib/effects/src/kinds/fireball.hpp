// Fire balls thrown at a target: four balls, launched 4 frames apart from
// frame 20 and each fainter than the last, cover the horizontal distance in
// 20 frames and vanish within 3 units of the target. Over 3 units or less
// nothing flies: one fire sprite grows and fades for a second.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::effects {

struct FireballParticle {
  Float4 color{};
  float born = 0.0F;  // the effect's elapsed seconds at launch
  Float3 start{};
  Float3 velocity{};  // world units per second; y is 0

  friend bool operator==(const FireballParticle&, const FireballParticle&) = default;
};

class FireballEffect : public Effect {
 public:
  FireballEffect(Float3 origin, Float3 target);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const FireballParticle> particles() const noexcept { return particles_; }
  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // seconds
  [[nodiscard]] std::uint32_t launched() const noexcept { return launched_; }
  // The ends are more than 3 units apart horizontally.
  [[nodiscard]] bool travels() const noexcept { return travels_; }

 private:
  std::vector<FireballParticle> particles_;
  Float3 origin_{};
  Float3 target_{};
  float elapsed_ = 0.0F;
  std::uint32_t launched_ = 0;
  bool travels_ = false;
};

}  // namespace kelvanor::effects
