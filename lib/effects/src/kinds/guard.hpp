// A half dome of quads in front of a unit while a guard takes hold.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvanor::effects {

struct GuardParams {
  std::string_view texture_a;
  std::string_view texture_b;
  float size = 0.0F;  // the dome's radius
  Float3 color_a{};
  Float3 color_b{};
  Float3 color_c{};
  bool spin = false;   // the dome turns 10 degrees a frame
  bool flash = false;  // the body flashes white on even frames 10 to 30
};

// The dome of EF_GUARD, EF_GUARD2 and EF_GUARD3; null for other identifiers.
[[nodiscard]] const GuardParams* guard_params(models::enums::EffectId id);

class GuardEffect : public Effect {
 public:
  GuardEffect(Float3 origin, const GuardParams& params) : params_(params), position_(origin) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::array<std::uint8_t, 3>> body_tint() const override;

  [[nodiscard]] std::uint32_t frame() const noexcept { return frame_; }

 private:
  std::optional<float> facing_;  // radians
  GuardParams params_;
  Float3 position_{};
  float elapsed_ = 0.0F;  // seconds
  std::uint32_t frame_ = 0;
};

}  // namespace kelvanor::effects
