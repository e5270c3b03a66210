// A box of light around a spot: four upright sides whose height grows and
// shrinks, changing direction every 50 frames; it fades out from frame 175
// and finishes at frame 210.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <optional>
#include <string_view>

namespace kelvanor::effects {

struct BottomBoxStyle {
  std::string_view texture;
  float half_size = 0.0F;
  float height = 0.0F;
  float rate = 0.0F;        // height change per frame
  bool full_start = false;  // at full opacity from the start, else fading in
};

namespace bottom_box {

// The style of an identifier drawn by this kind; none for others.
[[nodiscard]] std::optional<BottomBoxStyle> style(models::enums::EffectId id);

}  // namespace bottom_box

class BottomBoxEffect : public Effect {
 public:
  BottomBoxEffect(Float3 position, const BottomBoxStyle& style);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] float height() const noexcept { return height_; }
  [[nodiscard]] float rate() const noexcept { return rate_; }
  [[nodiscard]] float frames() const noexcept { return frames_; }
  // The opacity the sides are drawn with; 0 or less draws nothing.
  [[nodiscard]] float alpha() const noexcept;

 private:
  std::string_view texture_;
  float half_size_ = 0.0F;
  float full_start_ = 0.0F;  // the full opacity when the box starts at it, else 0
  Float3 position_{};
  float yaw_ = 0.0F;  // degrees
  float height_ = 0.0F;
  float rate_ = 0.0F;
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
