// Blasts that open outward from a point on the ground as rings of cone
// walls. `MagnumSpiralEffect`: pairs of yellow cone rings, each pair wider,
// flatter and turned further than the one before, winding out in a spiral
// between frames 24 and 65. `GiExplosionEffect`: four blue walls that turn
// and close in while they rise into a dome. Both advance in whole frames
// since creation, however the frame time is split into updates, and end at
// frames 100 and 180.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace kelvanor::effects {

// One cone wall of the spiral.
struct MagnumRing {
  float base_radius = 0.0F;
  float wall_angle = 0.0F;   // degrees above the ground
  float wall_length = 0.0F;  // slant length
  float rotation = 0.0F;     // degrees
  std::uint32_t age = 0;     // steps since the ring appeared
  float alpha = 0.0F;        // 0 to 255
  bool faint = false;        // the second ring of a pair

  friend bool operator==(const MagnumRing&, const MagnumRing&) = default;
};

class MagnumSpiralEffect : public Effect {
 public:
  static constexpr std::uint32_t kLastFrame = 100;

  explicit MagnumSpiralEffect(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // Steps every whole frame from the ones already stepped up to `target`.
  void integrate_frames(std::uint32_t target);

  [[nodiscard]] const std::vector<MagnumRing>& rings() const noexcept { return rings_; }
  [[nodiscard]] std::uint32_t ticks() const noexcept { return ticks_; }
  [[nodiscard]] std::uint32_t pairs() const noexcept { return pairs_; }

 private:
  std::vector<MagnumRing> rings_;
  Float3 position_{};
  float frames_ = 0.0F;
  std::uint32_t ticks_ = 0;
  std::uint32_t pairs_ = 0;
};

class GiExplosionEffect : public Effect {
 public:
  static constexpr std::uint32_t kLastFrame = 180;

  struct Wall {
    float radius = 0.0F;
    float angle = 0.0F;  // degrees
    float alpha = 0.0F;  // 0 to 255
  };

  explicit GiExplosionEffect(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::array<Wall, 4>& walls() const noexcept { return walls_; }
  [[nodiscard]] std::uint32_t ticks() const noexcept { return ticks_; }

 private:
  std::array<Wall, 4> walls_;
  Float3 position_{};
  float frames_ = 0.0F;
  std::uint32_t ticks_ = 0;
};

}  // namespace kelvanor::effects
