// Rings of light walls that swell and pulse around a unit, optionally with
// the rising sparkle of the green heals. Rings step once per whole frame
// since creation. Other kinds embed `HealEffect` and step it themselves
// (the heart casting lays out twenty, the big portal steps one): it keeps
// stepping after it has answered finished.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/kinds/particle_up.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

// How one ring starts.
struct SlotSeed {
  float radius = 0.0F;
  float height = 0.0F;  // wall height, in units of the set's `height`
  float tilt_deg = 0.0F;
  float start_deg = 0.0F;
  float fade_at = 0.0F;  // steps
  float alpha0 = 0.0F;
  std::uint8_t slot = 0;  // the ring's number, 0 to 3
  std::uint8_t mode = 0;  // 0 wave, 2 flash, 3 plain
};

struct RingSlot {
  float radius = 0.0F;
  float height = 0.0F;
  float tilt_deg = 0.0F;
  float start_deg = 0.0F;
  float alpha = 0.0F;
  float fade_at = 0.0F;
  std::uint32_t age = 0;  // steps
  std::array<float, 21> profile{};
  std::uint8_t slot = 0;
  std::uint8_t mode = 0;
};

struct HealParams {
  std::string_view texture;
  std::span<const SlotSeed> slots;
  const ParticleUpParams* sparkle = nullptr;  // none: no sparkle
  Float3 color{};
  float height = 0.0F;  // scales the ring walls
  float life = 0.0F;    // frames
  DrawBlend blend;
  bool alt = false;  // the rings swell once and sway instead of rising in a wave
};

// The rings of a heal identifier; null for other identifiers.
[[nodiscard]] const HealParams* heal_params(models::enums::EffectId id);
// The red rings the heart casting lays out.
[[nodiscard]] const HealParams& heart_heal_params();

class HealEffect : public Effect {
 public:
  HealEffect(Float3 position, const HealParams& params);
  // Movable, so that an embedding kind can keep its heals in a vector.
  HealEffect(HealEffect&& other) noexcept;
  HealEffect& operator=(HealEffect&&) = delete;

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override;

  [[nodiscard]] std::span<const RingSlot> rings() const noexcept { return rings_; }
  [[nodiscard]] const ParticleUpEffect* sparkle() const noexcept {
    return sparkle_ ? &*sparkle_ : nullptr;
  }
  [[nodiscard]] std::uint32_t steps() const noexcept { return steps_; }

 private:
  void step_ring(RingSlot& ring) const;

  std::vector<RingSlot> rings_;
  std::optional<ParticleUpEffect> sparkle_;
  const HealParams* params_;
  Float3 position_{};
  float elapsed_ = 0.0F;  // frames
  std::uint32_t steps_ = 0;
};

}  // namespace kelvanor::effects
