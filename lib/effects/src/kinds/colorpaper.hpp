// Confetti (`EF_COLORPAPER`): 200 coloured paper chips that flutter down
// onto the spot, each falling three times before it is done.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <vector>

namespace kelvanor::effects {

struct Chip {
  float x = 0.0F;
  float y = 0.0F;
  float z = 0.0F;
  float fall = 0.0F;       // added to y every step
  float half_size = 0.0F;  // half the square's diagonal
  float spin = 0.0F;       // degrees, in the square's own plane
  float tilt = 0.0F;       // degrees, of the square's plane; +2 every step
  float r = 0.0F;
  float g = 0.0F;
  float b = 0.0F;
  float alpha = 0.0F;
  std::int32_t counter = 0;  // steps since the chip (re)appeared
  std::uint32_t seed = 0;    // the chip's own generator state
  std::uint8_t respawns = 0;
  bool done = false;
};

// The chips of one confetti effect at `position`, from the generator seeded
// by that position: two effects at one spot get the same chips.
[[nodiscard]] std::vector<Chip> build_paper_chips(Float3 position);

class ColorpaperEffect : public Effect {
 public:
  explicit ColorpaperEffect(Float3 position)
      : chips_(build_paper_chips(position)), position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::vector<Chip>& chips() const noexcept { return chips_; }

 private:
  // One step of every chip that is not done; true when all are done.
  bool step();

  std::vector<Chip> chips_;
  Float3 position_{};
};

}  // namespace kelvanor::effects
