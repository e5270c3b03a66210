// Motes that drift upward from around a point, spawned in groups of four
// every fourth step over a range of steps; one step per whole frame. With
// `hold` the carrying unit also shows two tinted copies of its body that
// fade in, hold and fade out over 175 steps.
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
#include <string_view>
#include <vector>

namespace kelvanor::effects {

struct ParticleUpParams {
  std::string_view texture;
  std::uint64_t count = 0;  // motes per spawn are four times this
  std::uint32_t spawn_start = 0;
  std::uint32_t spawn_end = 0;  // steps
  float spread = 0.0F;          // half the side of the square the motes start in
  float size_base = 0.0F;       // the radius of a mote
  float size_rand = 0.0F;
  float speed_base = 0.0F;  // upward, per step
  float speed_rand = 0.0F;
  float y_offset = 0.0F;
  float halo = 0.0F;  // a larger faint disc behind each mote, this many times its size; 0 none
  std::array<std::uint8_t, 3> color{};
  bool hold = false;  // the body copies, and at least 176 steps of life
  std::array<std::uint8_t, 3> copy_color{};
  bool jitter = false;  // each mote waits 1 to 10 steps
  bool spin = false;
};

// The sparkle of the green heals.
extern const ParticleUpParams kHealSparkle;

// The motes of an identifier shown by this kind alone; none for others.
[[nodiscard]] const ParticleUpParams* particle_up_params(models::enums::EffectId id);

struct ParticleUpMote {
  Float3 position{};
  float size = 0.0F;
  float speed = 0.0F;    // per step, upward
  float angle = 0.0F;    // radians
  std::int32_t age = 0;  // steps; negative while waiting
  float alpha = 0.0F;
};

class ParticleUpEffect : public Effect {
 public:
  ParticleUpEffect(const ParticleUpParams& params, Float3 position);
  // Movable, so that a heal carrying one can be kept in a vector.
  ParticleUpEffect(ParticleUpEffect&& other) noexcept;
  ParticleUpEffect& operator=(ParticleUpEffect&&) = delete;

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override;
  [[nodiscard]] std::optional<std::vector<BodyCopy>> body_copies() const override;

  [[nodiscard]] std::span<const ParticleUpMote> particles() const noexcept { return particles_; }
  [[nodiscard]] std::uint32_t steps() const noexcept { return steps_; }
  [[nodiscard]] Float3 position() const noexcept { return position_; }

 private:
  void step();

  std::vector<ParticleUpMote> particles_;
  ParticleUpParams params_;
  Float3 position_{};
  std::uint32_t rng_ = 0;
  std::uint32_t steps_ = 0;
  float frame_acc_ = 0.0F;  // frames not yet stepped
};

}  // namespace kelvanor::effects
