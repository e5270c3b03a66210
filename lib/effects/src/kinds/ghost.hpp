// An effect sprite (a ghost, a bat) circling a point with a trail of nine
// fading copies, for 40 seconds.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstddef>
#include <optional>
#include <string_view>

namespace kelvanor::effects {

struct GhostParams {
  std::string_view sprite;
  std::size_t frame_count = 1;  // animation frames used; never 0
  float speed = 0.0F;           // degrees of orbit per frame
  bool figure_eight = false;    // the depth swings at twice the orbit
  bool flip = false;            // the row follows the side facing the camera
};

// The flyer of a ghost or bat identifier; none for other identifiers.
[[nodiscard]] std::optional<GhostParams> ghost_params(models::enums::EffectId id);

class GhostEffect : public Effect {
 public:
  GhostEffect(GhostParams params, Float3 position) : params_(params), position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

 private:
  GhostParams params_;
  Float3 position_{};
  float age_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
