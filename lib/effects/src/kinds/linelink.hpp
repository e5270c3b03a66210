// A glowing beam between two units: two nested tubes from one end to the
// other that shoot out over 15 frames and then pulse, fade or swell by the
// link's mode. It never ends by itself; the runtime moves its ends every
// frame and removes it when either unit is gone or its lifetime runs out.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <string_view>

namespace kelvanor::effects {

struct LinelinkParams {
  std::string_view texture;
  float radius = 0.0F;
  float start_alpha = 0.0F;  // 0..255
  std::array<std::uint8_t, 3> inner{};
  std::array<std::uint8_t, 3> outer{};
  // 0 a steady pulse; 2 fades in and swells; any other value flashes in and
  // fades out.
  std::uint8_t mode = 0;
};

// The look of EF_LINELINK, EF_LINELINK2 or EF_LINELINK3; null for other
// identifiers.
[[nodiscard]] const LinelinkParams* linelink_params(models::enums::EffectId id);

class LinelinkEffect : public Effect {
 public:
  LinelinkEffect(const LinelinkParams& params, Float3 source, Float3 target);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_link_endpoints(std::array<float, 3> from, std::array<float, 3> to) override;

  // One tube of `radius` from the source to `far_end`, as 16 quads round it.
  void collect_cylinder(float radius, Float4 color, Float3 far_end, float angle,
                        EffectDrawList& list) const;

  [[nodiscard]] float alpha() const noexcept { return alpha_; }
  [[nodiscard]] float radius() const noexcept { return radius_; }

 private:
  const LinelinkParams* params_;
  Float3 source_{};
  Float3 target_{};
  float steps_ = 0.0F;
  float alpha_ = 0.0F;
  float radius_ = 0.0F;
  float elapsed_frames_ = 0.0F;
  std::uint32_t last_whole_frame_ = 0;
};

}  // namespace kelvanor::effects
