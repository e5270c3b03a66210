// One footprint on the ground, turned along the walk, fading in and out.
//
// Threads: main thread. Failure: none; a walk too short to have a direction
// leaves the print unturned.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <optional>
#include <string_view>

namespace kelvanor::effects {

// A print's texture and half the side of its square.
struct FootPrint {
  std::string_view texture;
  float size = 0.0F;
};

// The print of a footprint identifier; none for other identifiers.
[[nodiscard]] std::optional<FootPrint> foot_print(models::enums::EffectId id);

class FootEffect : public Effect {
 public:
  // Lies at `origin`, its toes toward `target`.
  FootEffect(Float3 origin, Float3 target, FootPrint print);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

 private:
  std::string_view texture_;
  float size_ = 0.0F;
  Float3 position_{};
  float angle_ = 0.0F;  // radians about the vertical
  float age_ = 0.0F;    // seconds
};

}  // namespace kelvanor::effects
