// Expanding rings of sprites around a point, in four waves five frames
// apart, each a ring of shadows below a ring of lights, with a growing
// ground ring.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <string_view>

namespace kelvanor::effects {

namespace sightrasher {

struct Wave {
  float start = 0.0F;  // frame
  std::string_view sprite;
  float scale = 0.0F;
  float lift = 0.0F;
};

}  // namespace sightrasher

class SightrasherEffect : public Effect {
 public:
  explicit SightrasherEffect(Float3 position) : position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // One wave at frame `f`: nothing before its start or after its fade, which
  // lasts 85 - start frames.
  void collect_wave(EffectDrawList& list, const sightrasher::Wave& wave, float f) const;

 private:
  Float3 position_{};
  float elapsed_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
