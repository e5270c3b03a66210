#include "kinds/texture_falling.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <array>

namespace kelvanor::effects {

const FallingTrailParams kFallingSwordParams{
    "sword.bmp",        12.0F,           0.31F, 32.0F,        6.0F, 45.0F,
    {1.0F, 1.0F, 1.0F}, 200.0F / 255.0F, 10.0F, 5.0F / 255.0F};

namespace {

constexpr std::size_t kFallingTrailLength = 4;
constexpr std::array<float, kFallingTrailLength> kFallingTrailFade{
    0.0F, 100.0F / 255.0F, 125.0F / 255.0F, 150.0F / 255.0F};

}  // namespace

bool FallingTrailEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  const float drop =
      std::min(frames_ * params_.fall_speed, params_.fall_frames * params_.fall_speed);
  trail_.insert(trail_.begin(),
                Float3{position_[0], position_[1] - params_.start_height + drop, position_[2]});
  if (trail_.size() > kFallingTrailLength) trail_.pop_back();
  return frames_ >= params_.max_alpha / params_.fade_out + params_.fall_frames;
}

void FallingTrailEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  float opacity = params_.max_alpha;
  if (frames_ < params_.fade_in) {
    opacity = frames_ / params_.fade_in * params_.max_alpha;
  } else if (frames_ > params_.fall_frames) {
    opacity =
        std::max(0.0F, params_.max_alpha - (frames_ - params_.fall_frames) * params_.fade_out);
  }
  if (!(opacity > 0.0F)) return;
  for (std::size_t k = 0; k < trail_.size(); ++k) {
    const float a = std::max(0.0F, opacity - kFallingTrailFade[k]);
    if (!(a > 0.0F)) continue;
    Billboard draw;
    draw.uv = {{{0.0F, 0.0F}, {1.0F, 0.0F}, {0.0F, 1.0F}, {1.0F, 1.0F}}};
    draw.color = {params_.color[0], params_.color[1], params_.color[2], a};
    draw.texture = params_.texture;
    draw.width = params_.size;
    draw.height = params_.size;
    draw.position = trail_[k];
    draw.rotation = params_.rotation_deg * kDegreesToRadians;
    draw.blend = DrawBlend::Additive{};
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
