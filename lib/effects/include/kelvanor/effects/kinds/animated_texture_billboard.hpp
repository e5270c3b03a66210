// A looping flip-book billboard (dust, torches, glows): one camera-facing
// square that shows each image of its list for a fixed number of frames. It
// never finishes by itself; its identifiers live until despawned.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kelvanor::effects {

enum class BillboardVariant : std::uint8_t {
  Billboard = 0,       // sorted with the scene
  BillboardOnTop = 1,  // drawn over everything
};

struct AnimatedTextureBillboardStyle {
  std::span<const std::string_view> images;  // never empty
  std::uint32_t hold = 1;                    // frames each image is shown
  float size = 0.0F;
  float y_offset = 0.0F;
  float alpha = 0.0F;
  BillboardVariant variant = BillboardVariant::Billboard;
};

namespace animated_texture_billboard {

// The style of an identifier drawn by this kind; none for others.
[[nodiscard]] std::optional<AnimatedTextureBillboardStyle> style(models::enums::EffectId id);

}  // namespace animated_texture_billboard

class AnimatedTextureBillboardEffect : public Effect {
 public:
  // Every style of `style` has images; one built with none draws nothing.
  AnimatedTextureBillboardEffect(Float3 position, const AnimatedTextureBillboardStyle& style);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // The image shown now, an index into the style's images (0 when it has
  // none).
  [[nodiscard]] std::size_t image_index() const noexcept;
  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // seconds

 private:
  AnimatedTextureBillboardStyle style_;
  Float3 position_{};
  float elapsed_ = 0.0F;
};

}  // namespace kelvanor::effects
