// The energy domes: a half sphere that stands beside the unit on the side
// it faces (`HalfSphereEffect`), the same with four funnels of light opening
// away from it (`AttackEnergyEffect`), and zones of a sphere that sweep from
// the facing pole toward the equator (`AttackEnergy2Effect`). All three turn
// with the facing of the unit that carries them, read from each frame's
// context; without one they face the fixed direction of 270 degrees.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace kelvanor::effects {

namespace attack_energy {

// The half dome and the fixed-step clock the dome kinds share: the frames
// since creation, one tick per whole frame passed.
struct Dome {
  std::optional<float> facing;  // radians, copied from each frame's context
  float alpha = 0.0F;           // 0 to 255
  std::uint32_t ticks = 0;
  float frames = 0.0F;
  std::uint32_t last_tick = 0;  // whole frames already ticked

  // Copies the facing, advances the clock and raises the alpha by 5 per tick
  // up to 120 during the first 50 ticks; the ticks run now.
  std::uint32_t advance(const FrameContext& context);
  // The base direction in degrees: the facing turned half a turn, or 180.
  [[nodiscard]] float base_degrees() const noexcept;
  void draw(EffectDrawList& list, Float3 position) const;
  // Three seconds.
  [[nodiscard]] bool finished() const noexcept;

  friend bool operator==(const Dome&, const Dome&) = default;
};

struct Funnel {
  float angle = 0.0F;  // degrees
  float alpha = 0.0F;  // 0 to 255
  bool spinning = false;

  friend bool operator==(const Funnel&, const Funnel&) = default;
};

struct Zone {
  float angle = 0.0F;  // degrees
  float sweep = 0.0F;  // degrees from the facing pole
  float alpha = 0.0F;  // 0 to 255
  std::uint32_t counter = 0;
  std::uint32_t start_tick = 0;
  bool active = false;

  friend bool operator==(const Zone&, const Zone&) = default;
};

}  // namespace attack_energy

class HalfSphereEffect : public Effect {
 public:
  explicit HalfSphereEffect(Float3 position) : position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const attack_energy::Dome& dome() const noexcept { return dome_; }

 private:
  attack_energy::Dome dome_;
  Float3 position_{};
};

class AttackEnergyEffect : public Effect {
 public:
  explicit AttackEnergyEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const attack_energy::Dome& dome() const noexcept { return dome_; }
  [[nodiscard]] const std::array<attack_energy::Funnel, 4>& funnels() const noexcept {
    return funnels_;
  }

 private:
  attack_energy::Dome dome_;
  std::array<attack_energy::Funnel, 4> funnels_{};
  Float3 position_{};
};

class AttackEnergy2Effect : public Effect {
 public:
  explicit AttackEnergy2Effect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::array<attack_energy::Zone, 8>& zones() const noexcept { return zones_; }
  [[nodiscard]] std::uint32_t ticks() const noexcept { return ticks_; }

 private:
  std::optional<float> facing_;
  std::array<attack_energy::Zone, 8> zones_{};
  Float3 position_{};
  float frames_ = 0.0F;
  float accumulator_ = 0.0F;
  std::uint32_t ticks_ = 0;
};

}  // namespace kelvanor::effects
