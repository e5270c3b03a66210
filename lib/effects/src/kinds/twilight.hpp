// A cloud of item pictures (`EF_TWILIGHT1` to `EF_TWILIGHT3`) that sway,
// turn and fade over three seconds.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

extern const std::array<std::string_view, 1> kTwilight1Textures;
extern const std::array<std::string_view, 1> kTwilight2Textures;
extern const std::array<std::string_view, 3> kTwilight3Textures;

struct TwilightIcon {
  std::size_t texture_index = 0;
  float dx = 0.0F;
  float dy = 0.0F;
  float dz = 0.0F;
  float size = 0.0F;
  float phase_a = 0.0F;  // degrees
  float phase_b = 0.0F;
  float phase_c = 0.0F;
  float phase_d = 0.0F;
};

class TwilightEffect : public Effect {
 public:
  // `textures` must not be empty.
  TwilightEffect(Float3 origin, std::span<const std::string_view> textures);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::vector<TwilightIcon>& icons() const noexcept { return icons_; }

 private:
  std::vector<TwilightIcon> icons_;
  std::vector<std::string_view> textures_;
  Float3 position_{};
  float age_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
