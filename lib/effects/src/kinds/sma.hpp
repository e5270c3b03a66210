// Rising energy bands: three tilted, spinning
// ring strips that widen and fade (`Sma2Band`). `Sma2Effect` shows one band;
// `SmaEffect` lays a new band every 8 ticks while its emitter travels toward
// the target, or, in its particle form, throws eight rising thunder balls a
// tick. Both step in fixed ticks of 1/60 s.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

namespace sma {

struct Particle {
  std::string_view texture;
  Float3 position{};
  float size = 0.0F;
  float rise_speed = 0.0F;  // world units per tick
  float rotation = 0.0F;    // radians
  std::uint32_t counter = 0;
  float alpha = 0.0F;

  friend bool operator==(const Particle&, const Particle&) = default;
};

// One ring strip of a band.
struct Layer {
  float half_width = 0.0F;
  float tilt_deg = 0.0F;
  float radius = 0.0F;
  float spin_deg = 0.0F;
  float spin_speed_deg = 0.0F;  // per tick

  friend bool operator==(const Layer&, const Layer&) = default;
};

// The radii of the three layers of a large and of a small band.
inline constexpr std::array<float, 3> kLargeRadii{3.4F, 3.6F, 3.8F};
inline constexpr std::array<float, 3> kSmallRadii{2.4F, 2.6F, 2.8F};

}  // namespace sma

struct Sma2Band {
  Float3 position{};
  std::array<sma::Layer, 3> layers{};
  std::uint32_t counter = 0;
  float alpha = 0.0F;  // 0 to 180
  std::uint32_t life = 120;

  Sma2Band() = default;
  Sma2Band(Float3 at, const std::array<float, 3>& radii);

  // One tick: spins the layers, fades in over the first 40 ticks and out
  // over the last 40.
  void tick();
  void draw(EffectDrawList& list) const;
  [[nodiscard]] bool done() const noexcept { return counter >= life && alpha <= 0.0F; }

  friend bool operator==(const Sma2Band&, const Sma2Band&) = default;
};

namespace sma {

// Drops the particles past their tenth tick that have faded out, keeping the
// order of the rest.
void remove_finished_particles(std::vector<Particle>& particles);
// Drops the bands that have lived their life and faded out, keeping the
// order of the rest.
void remove_finished_bands(std::vector<Sma2Band>& bands);

}  // namespace sma

// Everything a `SmaEffect` is, in one comparable record.
struct SmaState {
  std::vector<Sma2Band> bands;
  std::vector<sma::Particle> particles;
  Float3 emitter{};
  Float3 heading{};  // per tick
  std::uint64_t ticks = 0;
  std::uint32_t seed = 0;
  float accumulator = 0.0F;
  bool particle_mode = false;

  friend bool operator==(const SmaState&, const SmaState&) = default;
};

class SmaEffect : public Effect {
 public:
  // The emitter starts 10 units above the source and travels 0.8 units a
  // tick toward the target (not at all when the two coincide in x and z).
  SmaEffect(Float3 source, Float3 target, bool particle_mode);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const SmaState& state() const noexcept { return state_; }

 private:
  void tick();

  SmaState state_;
};

class Sma2Effect : public Effect {
 public:
  // One large band at the point.
  explicit Sma2Effect(Float3 point) : bands_{Sma2Band(point, sma::kLargeRadii)} {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const Sma2Band> bands() const noexcept { return bands_; }

 private:
  std::vector<Sma2Band> bands_;
  float accumulator_ = 0.0F;
};

}  // namespace kelvanor::effects
