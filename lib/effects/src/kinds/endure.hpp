// A unit's endurance: an emblem over it that shrinks and fades while
// needles close in on it from every side. The needles move with the unit.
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

namespace endure {

struct Spike {
  float sin = 0.0F;  // of `angle`
  float cos = 0.0F;
  Float3 origin{};
  float angle = 0.0F;  // radians: where round the unit it comes from
  float radius0 = 0.0F;
  float length = 0.0F;
  float age = 0.0F;  // frames
};

}  // namespace endure

class EndureEffect : public Effect {
 public:
  explicit EndureEffect(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override;

  [[nodiscard]] std::span<const endure::Spike> spikes() const noexcept { return spikes_; }

 private:
  std::vector<endure::Spike> spikes_;
  Float3 position_{};
  float elapsed_ = 0.0F;
  std::int32_t last_frame_ = -1;
  std::uint32_t rng_ = 0;
};

}  // namespace kelvanor::effects
