// A turning mark on the ground under a ranked player, coloured by rank.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <optional>

namespace kelvanor::effects {

class ToprankEffect : public Effect {
 public:
  // `count`: the rank the factory was given; none counts as 1.
  ToprankEffect(Float3 origin, std::optional<std::uint32_t> count);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override { position_ = position; }

  [[nodiscard]] Float4 color() const noexcept { return color_; }

 private:
  Float4 color_{};
  Float3 position_{};
  float elapsed_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
