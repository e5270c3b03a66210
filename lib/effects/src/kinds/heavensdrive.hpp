// Twenty-five stone spikes on a five-by-five grid that shoot out of the
// ground, drop back a little, stand, and at frame 270 sink away again.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>

namespace kelvanor::effects {

namespace heavensdrive {

struct Spike {
  Float3 start{};      // 10 below the ground
  Float3 direction{};  // unit vector
  float half_width = 0.0F;
  float height = 0.0F;
  float azimuth = 0.0F;       // degrees
  float elevation = 0.0F;     // degrees
  float distance = 0.0F;      // along `direction`
  float speed = 0.0F;         // per frame
  float acceleration = 0.0F;  // per frame²
  friend bool operator==(const Spike&, const Spike&) = default;
};

}  // namespace heavensdrive

class HeavensDriveEffect : public Effect {
 public:
  explicit HeavensDriveEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::array<heavensdrive::Spike, 25>& spikes() const noexcept {
    return spikes_;
  }

 private:
  std::array<heavensdrive::Spike, 25> spikes_{};
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
