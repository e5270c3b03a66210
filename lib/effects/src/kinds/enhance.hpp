// A unit's weapon being enhanced: a pale column rising round it and
// streaks that shoot up out of it. The streaks move with the unit.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::effects {

namespace enhance {

struct Streak {
  Float3 origin{};
  float dx = 0.0F;
  float dy = 0.0F;
  float dz = 0.0F;
  float age = 0.0F;  // frames
};

}  // namespace enhance

class EnhanceEffect : public Effect {
 public:
  explicit EnhanceEffect(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override;

  [[nodiscard]] std::span<const enhance::Streak> streaks() const noexcept { return streaks_; }

 private:
  std::vector<enhance::Streak> streaks_;
  Float3 position_{};
  float elapsed_ = 0.0F;
  std::int32_t last_frame_ = -1;
  std::uint32_t rng_ = 0;
};

}  // namespace kelvanor::effects
