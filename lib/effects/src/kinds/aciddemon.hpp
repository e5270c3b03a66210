// Four spinning flame walls that grow out of the ground after half a second,
// with waving rims and one camera shake as they rise.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <optional>

namespace kelvanor::effects {

namespace aciddemon {

struct Ring {
  float bottom_radius = 0.0F;
  float slope_deg = 0.0F;
  float length = 0.0F;
  float arc_deg = 0.0F;
  float start_deg = 0.0F;
  float spin_deg = 0.0F;  // per frame
};

}  // namespace aciddemon

class AcidDemonEffect : public Effect {
 public:
  explicit AcidDemonEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override;
  std::optional<CameraShake> take_camera_shake() override;

 private:
  Float3 position_{};
  std::array<aciddemon::Ring, 4> rings_;
  float frames_ = 0.0F;
  bool shake_sent_ = false;
};

}  // namespace kelvanor::effects
