// An ice wall: three ice blades that shoot up from the ground during the
// first third of a second and then stand. Their headings, steepness and
// spread come from the spawn position, so one wall looks the same on every
// client. It never finishes by itself.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>

namespace kelvanor::effects {

namespace icewall {

// One ice blade.
struct Blade {
  Float3 position{};            // the current base point
  Float3 velocity{};            // world units per second
  float horn_heading = 0.0F;    // degrees in [0, 360)
  float horn_elevation = 0.0F;  // degrees in [87, 93)
  friend bool operator==(const Blade&, const Blade&) = default;
};

// Seconds the blades rise.
inline constexpr float kRiseSeconds = 0.33333334F;

}  // namespace icewall

class IceWallEffect : public Effect {
 public:
  explicit IceWallEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::array<icewall::Blade, 3>& blades() const noexcept { return blades_; }
  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // seconds

 private:
  std::array<icewall::Blade, 3> blades_{};
  float elapsed_ = 0.0F;
};

}  // namespace kelvanor::effects
