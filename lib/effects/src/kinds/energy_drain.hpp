// Streams of sparks that swirl from one unit to another (or burst around
// one), each a short trail of fading sprites; some presets also tint or
// outline the unit that carries the effect for a window of steps.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kelvanor::effects {

// One colour channel of the sparks, 0..255: `base`, plus a random part
// below `range` when `random` is 1.
struct DrainChannel {
  std::uint32_t random = 0;
  float base = 0.0F;
  std::uint32_t range = 0;
};

struct DrainParams {
  DrainChannel red;
  DrainChannel green;
  DrainChannel blue;
  std::uint32_t mode = 0;  // 0 aimed from the target at the source, 1 scattered round the source
  float reach_scale = 0.0F;
  std::uint32_t tint_mode = 2;     // 0 fading blue, 1 fixed colour, 2 no body change
  Float3 tint{};                   // 0..255
  std::uint32_t window_start = 0;  // steps in which the body changes, both ends included
  std::uint32_t window_end = 0;
  bool additive = false;
  bool copy = false;  // an outline copy behind the body
  float width = 0.0F;
  std::uint32_t width_range = 0;  // tenths added at random
};

// The preset of an identifier shown by this kind; none for others.
[[nodiscard]] const DrainParams* drain_params(models::enums::EffectId id);

namespace energy_drain {

struct Strand {
  Float3 origin{};
  float dir_u = 0.0F;  // horizontal direction of travel
  float dir_v = 0.0F;
  float theta = 0.0F;  // radians: the plane of the swirl
  float reach = 0.0F;
  float progress = 0.0F;
  float progress_rate = 0.0F;
  float swirl = 0.0F;
  float swirl_vel = 0.0F;
  float swirl_acc = 0.0F;
  Float3 drift{};
  std::array<Float3, 7> trail{};  // newest first
  std::uint32_t age = 0;          // steps
  Float3 color{};
  float width = 0.0F;
};

// A value in [0, 1) fixed by an integer alone.
[[nodiscard]] float strand_unit(std::uint32_t x) noexcept;

}  // namespace energy_drain

class DrainEffect : public Effect {
 public:
  DrainEffect(Float3 source, Float3 target, const DrainParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::array<std::uint8_t, 3>> body_tint() const override;
  [[nodiscard]] bool body_additive() const override;
  [[nodiscard]] std::optional<std::vector<BodyCopy>> body_copies() const override;

  [[nodiscard]] std::span<const energy_drain::Strand> strands() const noexcept { return strands_; }
  [[nodiscard]] std::uint32_t steps() const noexcept { return steps_; }

 private:
  void step();
  void spawn_strand(float w_deg);
  [[nodiscard]] bool body_window() const noexcept;

  std::vector<energy_drain::Strand> strands_;
  DrainParams params_;
  float dx_ = 0.0F;
  float dz_ = 0.0F;
  Float3 centre_{};
  float dist_ = 0.0F;
  std::uint32_t waves_ = 0;
  std::uint32_t strand_index_ = 0;
  std::uint32_t steps_ = 0;
  float step_acc_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
