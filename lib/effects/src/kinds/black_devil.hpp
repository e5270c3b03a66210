// The black devil rings: eight dark cone walls that spread from the point,
// lean outward as they grow and start again, for as long as the holder keeps
// the effect.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace kelvanor::effects {

namespace black_devil {

struct Ring {
  float phase = 0.0F;  // also the radius of its base
  float alpha = 0.0F;  // 0 to 150
  float width = 0.0F;  // slant length of the wall
  float angle_deg = 0.0F;
  float azimuth_deg = 0.0F;

  Ring() = default;
  // The ring as it stands at `phase`, its wall starting at `azimuth_deg`.
  Ring(float phase, float azimuth_deg);

  // Grows by 0.1 of phase; past 13 the ring starts again at 3.
  void step();

  friend bool operator==(const Ring&, const Ring&) = default;
};

// One ring per (phase, azimuth) pair, in order.
[[nodiscard]] std::vector<Ring> rings_from_pairs(std::span<const std::pair<float, float>> pairs);

}  // namespace black_devil

class BlackDevilEffect : public Effect {
 public:
  explicit BlackDevilEffect(Float3 position);

  // Never finished: the holder's lifetime ends it.
  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const black_devil::Ring> rings() const noexcept { return rings_; }
  [[nodiscard]] std::uint32_t frames() const noexcept { return frames_; }

 private:
  std::vector<black_devil::Ring> rings_;
  Float3 position_{};
  float elapsed_ = 0.0F;  // seconds
  std::uint32_t frames_ = 0;
};

}  // namespace kelvanor::effects
