// A fan of thin blades that flares around a struck body and fades (the bash
// hits and the true sight); some presets also tint the body or draw it
// additively for a window of frames, and name an animation file played at
// the effect.
//
// Threads: main thread. Failure: none; a preset with more than 12 blade
// sets logs an error and uses 12.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvanor::effects {

// Inclusive, in whole elapsed frames.
struct FrameWindow {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  [[nodiscard]] constexpr bool holds(std::uint32_t frame) const noexcept {
    return first <= frame && frame <= last;
  }
};

struct Bash3dParams {
  float growth = 1.0F;              // the radius is multiplied by it each step, or
  bool growth_adds = false;         // has it added
  std::optional<Float3> body_tint;  // 0 to 255 per channel
  FrameWindow tint_window;
  std::uint32_t blade_sets = 0;  // at most 12
  std::string_view overlay;      // empty: none
  std::optional<FrameWindow> additive_window;
  std::int32_t start_age = 0;  // negative waits
  float alpha_step = 0.0F;     // 0 to 255 scale, per step
  std::uint32_t fade_start = 0;
  float fade_step = 0.0F;         // 0 to 255 scale, per step
  float inner_half_width = 0.0F;  // degrees
  float outer_half_width = 0.0F;  // degrees
  Float3 inner_color{};           // 0 to 255
  Float3 outer_color{};           // 0 to 255
  float angle_step = 0.0F;        // degrees between sets
};

// The preset of `EF_BASH3D` to `EF_BASH3D5` and `EF_TRUESIGHT`; null for
// other identifiers.
[[nodiscard]] const Bash3dParams* bash3d_params(models::enums::EffectId id);

struct Bash3dBlade {
  float radius = 0.0F;
  float angle = 0.0F;      // degrees
  float elevation = 0.0F;  // degrees
  float alpha = 0.0F;      // 0 to 1
  std::int32_t age = 0;    // steps; negative waits
};

class Bash3dEffect : public Effect {
 public:
  static constexpr std::uint32_t kMaxBladeSets = 12;

  Bash3dEffect(Float3 origin, const Bash3dParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::string> str_overlay() const override;
  [[nodiscard]] std::optional<std::array<std::uint8_t, 3>> body_tint() const override;
  [[nodiscard]] bool body_additive() const override;

  [[nodiscard]] const std::array<std::array<Bash3dBlade, 4>, kMaxBladeSets>& blades()
      const noexcept {
    return blades_;
  }
  [[nodiscard]] std::uint32_t active_sets() const noexcept { return sets_; }
  [[nodiscard]] std::uint32_t steps() const noexcept { return steps_; }

 private:
  [[nodiscard]] std::uint32_t whole_frames() const noexcept;

  std::array<std::array<Bash3dBlade, 4>, kMaxBladeSets> blades_{};
  Bash3dParams params_;
  std::uint32_t sets_ = 0;
  Float3 position_{};
  float elapsed_ = 0.0F;  // frames
  std::uint32_t steps_ = 0;
};

}  // namespace kelvanor::effects
