// The glowing circle at a casting unit's feet: eight ring walls (emitters)
// that lean, fade, restart and ripple, stepped once per whole frame of the
// effect's clock. `SaintCastingEffect` has no identifier of its own: the
// casting kinds of begin_spell.hpp wrap it, and other kinds embed one and
// step it themselves (it keeps stepping, drawing nothing, past its life).
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace kelvanor::effects {

// The constant look of one circle.
struct SaintCastingParams {
  // Textures of emitters 0-3 and 4-7; none: `texture` for all eight.
  std::optional<std::pair<std::string_view, std::string_view>> textures;
  std::array<float, 4> heights{};  // base wall height of emitters k and k + 4
  std::string_view texture;
  Float3 color{};
  float alpha_step = 0.0F;  // alpha (0..255) gained per step while an emitter grows
  float tilt_reset_deg = 0.0F;
  DrawBlend blend;
};

namespace saint_casting {

// One ring wall of the circle.
struct Emitter {
  std::string_view texture;
  float radius = 0.0F;
  float tilt_deg = 0.0F;
  float alpha = 0.0F;  // 0..255
  float start_deg = 0.0F;
  float base_height = 0.0F;
  std::int32_t age = 0;     // steps; negative: not started yet
  float wave_speed = 0.0F;  // degrees per step
  float wave_phase_deg = 0.0F;
  std::array<float, 21> profile{};

  friend bool operator==(const Emitter&, const Emitter&) = default;
};

using Emitters = std::array<Emitter, 8>;

// The eight emitters of a circle living `life` frames: above 60 frames they
// start together at staggered alphas, otherwise dark with delayed starts.
[[nodiscard]] Emitters seed_emitters(const SaintCastingParams& params, float life);

}  // namespace saint_casting

class SaintCastingEffect : public Effect {
 public:
  SaintCastingEffect(Float3 position, const SaintCastingParams& params);
  // Movable, so that owners can keep circles in a vector.
  SaintCastingEffect(SaintCastingEffect&& other) noexcept;
  SaintCastingEffect& operator=(SaintCastingEffect&& other) noexcept;
  ~SaintCastingEffect() override = default;

  // A duration lengthens the life (never below 56 frames) and seeds the
  // emitters again for it; none keeps the circle as it is.
  SaintCastingEffect& with_life_ms(std::optional<std::uint32_t> ms);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  // Moves the circle; only owners call it.
  void set_position(std::array<float, 3> position) override { position_ = position; }

  [[nodiscard]] const saint_casting::Emitters& emitters() const noexcept { return emitters_; }
  [[nodiscard]] const SaintCastingParams& params() const noexcept { return params_; }
  [[nodiscard]] Float3 position() const noexcept { return position_; }
  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // seconds
  [[nodiscard]] float life() const noexcept { return life_; }        // frames

 private:
  saint_casting::Emitters emitters_;
  SaintCastingParams params_;
  Float3 position_{};
  float elapsed_ = 0.0F;
  float life_ = 0.0F;
};

}  // namespace kelvanor::effects
