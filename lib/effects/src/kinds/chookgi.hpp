// Orbiting orbs: up to five glowing orbs circling above a unit, each
// wobbling on its own phases and pulsing in size. They never end by
// themselves; the holder ends them.
//
// Threads: main thread. Failure: none; counts above 5 show 5 orbs and a
// count of 0 one.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::effects {

namespace chookgi {

struct Params {
  Float3 core_color{};
  Float3 glow_color{};
  float orbit_radius = 0.0F;
  float lift = 0.0F;
  float size = 0.0F;
  float wobble = 0.0F;
  bool half_speed = false;
  bool evenly_spaced = false;  // else 72 degrees apart
};

struct Orb {
  float base_angle = 0.0F;            // degrees
  std::array<float, 4> phases_deg{};  // wobble in x, y and z, and the pulse

  friend bool operator==(const Orb&, const Orb&) = default;
};

inline constexpr std::uint8_t kMaxOrbs = 5;

// The orbs of EF_CHOOKGI, EF_CHOOKGI2 or EF_CHOOKGI3; null for others.
[[nodiscard]] const Params* chookgi_params(models::enums::EffectId id);

// The seed of the orbs at a position: the float z × 131 + x × 73 as a 64-bit
// integer (saturating, NaN as 0) without its lowest bit, low 32 bits, mixed.
[[nodiscard]] std::uint32_t orb_seed(Float3 position) noexcept;

}  // namespace chookgi

class ChookgiEffect : public Effect {
 public:
  // The parameters are static data and must outlive the effect.
  ChookgiEffect(Float3 origin, const chookgi::Params& params, std::uint8_t count);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override { position_ = position; }

  [[nodiscard]] std::span<const chookgi::Orb> orbs() const noexcept { return orbs_; }
  [[nodiscard]] float alpha() const noexcept { return alpha_; }

 private:
  std::vector<chookgi::Orb> orbs_;
  const chookgi::Params* params_;
  Float3 position_{};
  float alpha_ = 0.0F;
};

}  // namespace kelvanor::effects
