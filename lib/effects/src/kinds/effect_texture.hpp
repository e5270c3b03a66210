// A flat hit mark on the ground that grows and fades in and out, stepping
// 0.45 ticks per frame.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <string_view>

namespace kelvanor::effects {

struct EffectTextureParams {
  std::string_view texture;
  Float3 color{1.0F, 1.0F, 1.0F};
  float growth = 0.0F;    // size per tick
  float fade_in = 0.0F;   // ticks
  float fade_out = 0.0F;  // ticks
  float max_alpha = 0.0F;
  float angle_deg = 0.0F;  // turn about the vertical
  float y_offset = 0.0F;
};

// The mark of the frozen hit.
extern const EffectTextureParams kHitTextureMark;

class EffectTextureEffect : public Effect {
 public:
  EffectTextureEffect(const EffectTextureParams& params, Float3 position)
      : params_(&params), position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] float tick() const noexcept { return tick_; }
  [[nodiscard]] float size() const noexcept { return size_; }
  [[nodiscard]] float opacity() const noexcept;

 private:
  const EffectTextureParams* params_;
  Float3 position_{};
  float tick_ = 0.0F;
  float size_ = 10.0F;
  float acc_ = 0.0F;  // ticks not yet taken
};

}  // namespace kelvanor::effects
