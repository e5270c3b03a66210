// The warp zone (`EF_WARPZONE`, `EF_WARPZONE2`): wide soft discs every 1.3 s
// on the ground and, over them, either shrinking blue rings or (the lasting
// zone) waves rolling outwards with rising motes. Spawning follows elapsed
// time: one long update starts everything that fell due in it, each with
// the age it would have had.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::effects {

struct WarpZoneParams {
  float life = 0.0F;  // seconds of spawning; infinity for a zone that lasts
  Float3 color{};     // of the discs, waves and motes
  float lift = 0.0F;  // the discs, rings and motes are drawn this much higher
  bool sparkles = false;
  bool waves = false;  // waves in place of the shrinking rings
};

// The zone of `EF_WARPZONE` or `EF_WARPZONE2`; null for other identifiers.
[[nodiscard]] const WarpZoneParams* warp_zone_params(models::enums::EffectId id);

class WarpZoneEffect : public Effect {
 public:
  struct BaseDisc {
    float age = 0.0F;  // seconds
  };
  struct InnerRing {
    float age = 0.0F;  // seconds
  };
  struct Sparkle {
    float age = 0.0F;    // seconds
    float angle = 0.0F;  // degrees
    float radius = 0.0F;
    float spin = 0.0F;  // degrees per frame
    float height = 0.0F;
    float rise = 0.0F;  // height per frame
  };

  WarpZoneEffect(Float3 position, const WarpZoneParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const BaseDisc> discs() const noexcept { return discs_; }
  [[nodiscard]] std::span<const InnerRing> rings() const noexcept { return rings_; }
  [[nodiscard]] std::span<const Sparkle> sparkles() const noexcept { return sparkles_; }

 private:
  std::vector<BaseDisc> discs_;
  std::vector<InnerRing> rings_;
  std::vector<Sparkle> sparkles_;
  WarpZoneParams params_;
  Float3 position_{};
  float elapsed_ = 0.0F;  // seconds
  float next_disc_ = 0.0F;
  float next_ring_ = 0.0F;
  float next_sparkle_ = 0.0F;
  std::uint32_t sparkle_count_ = 0;
};

}  // namespace kelvanor::effects
