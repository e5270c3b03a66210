// A blow seen on the carrying unit: pressed, its body squashes flat and
// trembles; kicked, it bounces up and down. Sounds play at fixed frames.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kelvanor::effects {

// A sound and the frame, counted from creation, that plays it.
struct SquareBodyCue {
  float frame = 0.0F;
  std::string_view sfx;
};

struct SquareBodyParams {
  std::span<const SquareBodyCue> cues;  // in frame order
  float start = 0.0F;                   // the motion's first frame
  float end = 0.0F;
  bool kicked = false;
};

// The preset of an identifier shown by this kind; none for others.
[[nodiscard]] const SquareBodyParams* square_body_params(models::enums::EffectId id);

class SquareBodyEffect : public Effect {
 public:
  explicit SquareBodyEffect(const SquareBodyParams& params) : params_(params) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  std::optional<std::string> take_sfx_request() override;
  [[nodiscard]] std::optional<BodyVertical> body_vertical() const override;

 private:
  std::optional<std::string_view> pending_sfx_;
  std::uint64_t next_cue_ = 0;
  SquareBodyParams params_;
  float elapsed_ = 0.0F;
};

}  // namespace kelvanor::effects
