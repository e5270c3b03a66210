// A map pillar: four concentric upright ring walls that rise one after
// another, the outermost first, and turn one degree per frame. It never
// finishes by itself.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <optional>
#include <string_view>

namespace kelvanor::effects {

struct MappillarStyle {
  std::string_view texture;
  Float3 color{};            // r, g, b
  float base_radius = 0.0F;  // of the innermost ring
  float alpha = 0.0F;
};

namespace mappillar {

// The style of an identifier drawn by this kind; none for others.
[[nodiscard]] std::optional<MappillarStyle> style(models::enums::EffectId id);

}  // namespace mappillar

class MappillarEffect : public Effect {
 public:
  MappillarEffect(Float3 position, const MappillarStyle& style)
      : style_(style), position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] float frames() const noexcept { return frames_; }

 private:
  MappillarStyle style_;
  Float3 position_{};
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
