// The light sphere: 160 thin blades of light spread evenly over a sphere
// above a spot, each pulsing in length as its own angle turns, while the
// sphere grows to ten times its size. It is the one kind drawn behind the
// unit sprites. The plain sphere fades out from frame 500 and ends at 600;
// the persistent one lasts until it is removed.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kelvanor::effects {

namespace light_sphere {

struct Blade {
  Float3 direction{};  // unit length
  float angle_deg = 0.0F;
  float speed = 0.0F;  // degrees per frame: 1 or 2
  Float3 rgb{};

  friend bool operator==(const Blade&, const Blade&) = default;
};

inline constexpr std::uint32_t kBladeCount = 160;

// The seed of the blades of a sphere at `position`.
[[nodiscard]] std::uint32_t blade_seed(Float3 position) noexcept;

}  // namespace light_sphere

class LightSphereEffect : public Effect {
 public:
  explicit LightSphereEffect(Float3 position) : LightSphereEffect(position, false) {}
  // A sphere that never ends by itself.
  [[nodiscard]] static std::unique_ptr<LightSphereEffect> new_persistent(Float3 position) {
    return std::unique_ptr<LightSphereEffect>(new LightSphereEffect(position, true));
  }

  bool update(const FrameContext& context) override;
  // Pushes behind the unit sprites only.
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const light_sphere::Blade> blades() const noexcept { return blades_; }
  [[nodiscard]] float frames() const noexcept { return frames_; }
  [[nodiscard]] float scale() const noexcept { return scale_; }
  [[nodiscard]] bool persistent() const noexcept { return persistent_; }

 private:
  LightSphereEffect(Float3 position, bool persistent);

  std::vector<light_sphere::Blade> blades_;
  Float3 position_{};
  float frames_ = 0.0F;
  float scale_ = 1.0F;
  bool persistent_ = false;
};

}  // namespace kelvanor::effects
