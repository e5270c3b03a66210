// A popping burst at a point: twenty rising sparks and sixty-four pictures
// that hop outwards once, all spawned by the first update and gone once the
// last has faded. Elements step one tick per whole frame.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

struct PeongMote {
  enum Mode : std::uint32_t { kSpark = 0, kPicture = 1 };
  std::uint32_t mode = kSpark;
  float lift = 0.0F;     // a spark's rise per tick; a picture's resting height
  float drift = 0.0F;    // a spark's sway amplitude; a picture's x step per tick
  float phase_a = 0.0F;  // a spark's x sway phase; a picture's z step per tick
  float rate_a = 0.0F;   // sparks only, from here to `growth`
  float phase_b = 0.0F;
  float rate_b = 0.0F;
  float growth = 0.0F;
  std::string_view sprite;  // a spark's sprite, a picture's texture
  Float3 position{};
  float scale = 0.0F;
  float alpha = 0.0F;
  std::int32_t tick = 0;  // negative: ticks still to wait
};

class PeongEffect : public Effect {
 public:
  explicit PeongEffect(Float3 position) : position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const PeongMote> motes() const noexcept { return motes_; }

 private:
  void spawn();
  void step();

  std::vector<PeongMote> motes_;
  Float3 position_{};
  float frames_ = 0.0F;
  float acc_ = 0.0F;  // frames not yet stepped
  bool spawned_ = false;
};

}  // namespace kelvanor::effects
