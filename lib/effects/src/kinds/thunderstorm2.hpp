// Flickering lightning over a spot: a flash on for 5 frames of every 9,
// fading during them, drawn over the scene for 200 frames.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <string_view>

namespace kelvanor::effects {

// The bolt's pictures, one per flash in turn.
inline constexpr std::array<std::string_view, 3> kThunderstorm2BoltTextures{
    "썬더스톰2.tga", "썬더스톰3.tga", "썬더스톰4.tga"};

class Thunderstorm2Effect : public Effect {
 public:
  explicit Thunderstorm2Effect(Float3 position) : position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // seconds

 private:
  Float3 position_{};
  float elapsed_ = 0.0F;
};

}  // namespace kelvanor::effects
