// Ground ripples of a portal that is opening: a disc of light every 14
// frames, swelling to its full size and fading over 30 frames. The emitter
// is shared by the opening portal, which stops starting discs at frame 100,
// and the standing portal, which never stops.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::effects {

class ReadyPortalDiscEmitter {
 public:
  struct Disc {
    float age = 0.0F;  // frames
  };

  explicit ReadyPortalDiscEmitter(Float3 position) : position_(position) {}

  // Advances the clock by `frames`; while the clock has not passed `until`,
  // starts a disc on every whole frame divisible by 14 crossed, aged as if
  // it had started on that frame; then ages every disc by `frames`.
  void step(float frames, float until);
  void collect_draws(EffectDrawList& list) const;

  [[nodiscard]] std::span<const Disc> discs() const noexcept { return discs_; }
  [[nodiscard]] float frames() const noexcept { return frames_; }

 private:
  std::vector<Disc> discs_;
  Float3 position_{};
  float frames_ = 0.0F;
  std::int32_t last_tick_ = -1;
};

// `EF_READYPORTAL`: discs start at frames 0, 14, ..., 98; the effect ends
// once the clock has reached 130 and the last disc has faded.
class ReadyPortalEffect : public Effect {
 public:
  explicit ReadyPortalEffect(Float3 position) : emitter_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const ReadyPortalDiscEmitter& emitter() const noexcept { return emitter_; }

 private:
  ReadyPortalDiscEmitter emitter_;
};

}  // namespace kelvanor::effects
