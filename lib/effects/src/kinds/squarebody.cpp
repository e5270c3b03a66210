#include "body_copy.hpp"

#include "kinds/squarebody.hpp"

#include <array>
#include <cmath>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr std::array<SquareBodyCue, 1> kPressedCues{SquareBodyCue{5.0F, "effect\\t_벽튕김.wav"}};
constexpr std::array<SquareBodyCue, 2> kKickedCues{SquareBodyCue{17.0F, "effect\\EF_hit2.wav"},
                                                   SquareBodyCue{25.0F, "effect\\EF_hit4.wav"}};

constexpr SquareBodyParams kPressedBody{kPressedCues, 17.0F, 50.0F, false};
constexpr SquareBodyParams kKickedBody{kKickedCues, 30.0F, 54.0F, true};

}  // namespace

const SquareBodyParams* square_body_params(EffectId id) {
  switch (id) {
    case EffectId::Pressedbody:
      return &kPressedBody;
    case EffectId::Kickedbody:
      return &kKickedBody;
    default:
      return nullptr;
  }
}

bool SquareBodyEffect::update(const FrameContext& context) {
  elapsed_ += context.dt * 60.0F;
  // A long frame that passes several cues keeps only the last one's sound.
  while (next_cue_ < params_.cues.size() && elapsed_ >= params_.cues[next_cue_].frame) {
    pending_sfx_ = params_.cues[next_cue_].sfx;
    next_cue_ += 1;
  }
  return elapsed_ >= params_.end;
}

void SquareBodyEffect::collect_draws(EffectDrawList& /*list*/, const EffectView& /*view*/) const {}

std::optional<std::string> SquareBodyEffect::take_sfx_request() {
  if (!pending_sfx_) return std::nullopt;
  std::string sfx(*pending_sfx_);
  pending_sfx_.reset();
  return sfx;
}

std::optional<BodyVertical> SquareBodyEffect::body_vertical() const {
  const float t = elapsed_ - params_.start;
  if (t < 0.0F) return std::nullopt;
  if (params_.kicked) {
    float lift = 0.0F;
    if (t <= 18.0F) {
      lift = 80.0F * 0.3F * std::sin(5.0F * t * kDegreesToRadians);
    } else if (t <= 20.0F) {
      lift = 80.0F * 0.3F;
    } else if (t <= 23.0F) {
      lift = 80.0F * 0.1F * (23.0F - t);
    } else {
      return std::nullopt;
    }
    return BodyVertical{lift, 1.0F, 1.0F};
  }
  if (t <= 3.0F) return BodyVertical{0.0F, 1.0F, (100.0F - 20.0F * t) * 0.01F};
  if (t <= 33.0F) {
    std::uint32_t h = whole_frames(t) * 0x9E3779B1U + 0x9E3779B9U;
    h ^= h >> 15U;
    return BodyVertical{0.0F, 1.0F, 0.4F - 0.01F * static_cast<float>(h % 6U)};
  }
  return std::nullopt;
}

}  // namespace kelvanor::effects
