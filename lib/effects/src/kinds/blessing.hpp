// A blessing: a blue disc at a unit's feet, angels appearing over it one
// after another and twinkles drifting down round it. It stays where it was
// cast.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::effects {

namespace blessing {

struct Angel {
  float spawn_frame = 0.0F;
  float alpha = 0.0F;
};

struct Twinkle {
  float dx = 0.0F;
  float dy0 = 0.0F;
  float dz = 0.0F;
  float vy = 0.0F;   // per frame
  float age = 0.0F;  // frames
};

}  // namespace blessing

class BlessingEffect : public Effect {
 public:
  explicit BlessingEffect(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const blessing::Angel> angels() const noexcept { return angels_; }
  [[nodiscard]] std::span<const blessing::Twinkle> twinkles() const noexcept { return twinkles_; }

 private:
  std::vector<blessing::Angel> angels_;
  std::vector<blessing::Twinkle> twinkles_;
  Float3 position_{};
  float elapsed_ = 0.0F;
  std::int32_t last_frame_ = -1;
  std::uint32_t rng_ = 0;
};

}  // namespace kelvanor::effects
