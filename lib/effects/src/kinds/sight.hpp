// Sprites that appear one after another on a circle around a unit, each
// spawned a little further round, then shrink, fade and drift up or down:
// with a second set, each comes with a shadow.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

namespace sight {

// A fade that never starts.
inline constexpr float kNever = std::numeric_limits<float>::max();

// How the sprites of one set live, in frames and world units.
struct ParticleSet {
  float life = 0.0F;
  float y_offset = 0.0F;
  float accel_y = 0.0F;
  float size = 0.0F;
  float size_rate = 0.0F;
  float alpha = 0.0F;
  float alpha_rate = 0.0F;
  float fade_start = 0.0F;  // age from which the alpha fades out towards `life`
  float frame_time = 0.0F;  // frames per sprite frame
};

// One orbiting sprite.
struct Particle {
  std::string_view texture;
  Float3 origin{};
  Float3 offset{};
  float vel_y = 0.0F;
  float accel_y = 0.0F;
  float size = 0.0F;
  float size_rate = 0.0F;
  float alpha = 0.0F;
  float alpha_rate = 0.0F;
  float fade_start = 0.0F;
  float frame_time = 0.0F;
  float age = 0.0F;
  float life = 0.0F;
};

// Moves a sprite on by `f` frames; true while it lives.
bool integrate(Particle& particle, float f);

}  // namespace sight

struct OrbitParams {
  std::string_view texture;  // an effect sprite
  sight::ParticleSet first;
  std::optional<std::string_view> texture2;
  sight::ParticleSet second;
  float spawn_until = 0.0F;     // frames
  std::uint32_t interval = 1;   // frames between spawns; at least 1
  float angle_step_deg = 0.0F;  // turn per `steps_per_angle` frames
  float steps_per_angle = 1.0F;
};

// The preset of an identifier shown by this kind; none for others.
[[nodiscard]] const OrbitParams* orbit_params(models::enums::EffectId id);

// Seconds the effect runs: its spawning frames and its longest sprite's
// life, cut to whole milliseconds.
[[nodiscard]] float orbit_life_secs(const OrbitParams& params);

class OrbitEffect : public Effect {
 public:
  OrbitEffect(Float3 position, const OrbitParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  // New sprites spawn round the new position; spawned ones stay.
  void set_position(std::array<float, 3> position) override { position_ = position; }

  [[nodiscard]] std::span<const sight::Particle> particles() const noexcept { return particles_; }
  [[nodiscard]] float life_secs() const noexcept { return life_secs_; }

 private:
  void spawn(std::int64_t frame);

  std::vector<sight::Particle> particles_;
  OrbitParams params_;
  Float3 position_{};
  float elapsed_ = 0.0F;  // frames
  float life_secs_ = 0.0F;
  std::int32_t last_spawn_ = -1;
};

}  // namespace kelvanor::effects
