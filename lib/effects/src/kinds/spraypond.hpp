// A water fountain: a ring of eight running-water panels around the spot
// for 130 frames, with a low ring of splashes every 10 frames and a ripple
// on the ground every 20; the last splashes and ripples fade out after the
// fountain stops. Bursts start on whole frames since creation, however the
// frame time is split into updates. Ends at frame 160.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <vector>

namespace kelvanor::effects {

namespace spraypond {

// A splash or ripple: the frame at which it started.
struct Burst {
  float start = 0.0F;
  friend bool operator==(const Burst&, const Burst&) = default;
};

}  // namespace spraypond

class SpraypondEffect : public Effect {
 public:
  explicit SpraypondEffect(Float3 origin) : origin_(origin) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // In start order.
  [[nodiscard]] const std::vector<spraypond::Burst>& splashes() const noexcept { return splashes_; }
  [[nodiscard]] const std::vector<spraypond::Burst>& ripples() const noexcept { return ripples_; }

 private:
  std::vector<spraypond::Burst> splashes_;
  std::vector<spraypond::Burst> ripples_;
  Float3 origin_{};
  float frames_ = 0.0F;
  std::int32_t last_frame_ = -1;
};

}  // namespace kelvanor::effects
