// The dark hit: a blue ring flashed flat around the struck point and four
// dark sparks, two thrown forward and two falling back.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <span>
#include <vector>

namespace kelvanor::effects {

namespace hitdark {

struct Spark {
  Float3 position{};
  Float3 direction{};
  float speed = 0.0F;  // world units per frame
  float deceleration = 0.0F;
  float vertical_velocity = 0.0F;
  float gravity = 0.0F;
  float size = 0.0F;
  float age = 0.0F;   // frames
  float life = 0.0F;  // frames

  friend bool operator==(const Spark&, const Spark&) = default;
};

}  // namespace hitdark

class HitDarkEffect : public Effect {
 public:
  explicit HitDarkEffect(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const hitdark::Spark> sparks() const noexcept { return sparks_; }

 private:
  std::vector<hitdark::Spark> sparks_;
  Float3 position_{};
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
