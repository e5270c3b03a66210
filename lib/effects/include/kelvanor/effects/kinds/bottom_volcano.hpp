// The opening and closing ring of a ground area: one ring wall that grows
// and leans out while it fades, then restarts small and steep. Its start
// angle and first alpha come from the spawn position, so one area looks the
// same on every client. Stepped once per whole frame of its clock, so its
// look does not depend on the frame rate; it never finishes by itself.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/radial_emitter.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvanor::effects {

namespace bottom_volcano {

// The ring texture of an identifier drawn by this kind; none for others.
[[nodiscard]] std::optional<std::string_view> texture(models::enums::EffectId id);

}  // namespace bottom_volcano

// Slot 0 of the emitter is the ring; `param_a` is its wall's lean (tilt, in
// degrees), `param_c` its base height and `param_b` a constant 1.
class BottomVolcanoEffect : public Effect {
 public:
  BottomVolcanoEffect(Float3 position, std::string_view texture);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // The ring's 21 wall heights from its age and base height.
  void update_petal_heights();

  [[nodiscard]] const RadialEmitter& emitter() const noexcept { return emitter_; }
  [[nodiscard]] std::uint32_t ticks() const noexcept { return ticks_; }

 private:
  void tick();

  RadialEmitter emitter_;
  std::string_view texture_;
  Float3 position_{};
  float frames_ = 0.0F;
  std::uint32_t ticks_ = 0;
};

}  // namespace kelvanor::effects
