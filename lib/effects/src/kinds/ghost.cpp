#include "view_yaw.hpp"

#include <kelvanor/common/numeric.hpp>
#include "kinds/ghost.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {
constexpr float kGhostLife = 40.0F;  // seconds
constexpr int kGhostCopies = 10;     // the head and nine trailing copies
}  // namespace

std::optional<GhostParams> ghost_params(EffectId id) {
  switch (id) {
    case EffectId::Ghost:
      return GhostParams{"data/sprite/이팩트/유령", 8, 1.0F, false, true};
    case EffectId::Bat:
      return GhostParams{"data/sprite/이팩트/박쥐", 5, 1.0F, false, false};
    case EffectId::Bat2:
      return GhostParams{"data/sprite/이팩트/박쥐", 5, 2.0F, true, false};
    default:
      return std::nullopt;
  }
}

bool GhostEffect::update(const FrameContext& context) {
  age_ += context.dt;
  return age_ >= kGhostLife;
}

void GhostEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  const float g = age_ * 60.0F;
  // Fades in over 30 frames and out over the last second.
  const float o = std::clamp(kGhostLife - age_, 0.0F, 1.0F) * std::clamp(g / 30.0F, 0.0F, 1.0F);
  if (!(o > 0.0F)) return;
  const float yaw = camera_yaw_degrees(view);
  const std::size_t frames = std::max<std::size_t>(params_.frame_count, 1);
  for (int i = 0; i < kGhostCopies; ++i) {
    const float c = g - static_cast<float>(i);
    if (c < 0.0F) continue;
    const float d = params_.speed * c;
    const float e = d * kDegreesToRadians;
    SpriteParticle copy;
    copy.aim = 0;
    copy.sprite = params_.sprite;
    float side = std::fmod(d + yaw + 180.0F, 360.0F);
    if (side < 0.0F) side += 360.0F;
    copy.action = params_.flip && side >= 180.0F ? 6 : 0;
    copy.frame =
        common::saturating_cast<std::uint64_t>(std::floor(std::max(c / 2.0F, 0.0F))) % frames;
    copy.color = {1.0F, 1.0F, 1.0F, (1.0F - 0.07F * static_cast<float>(i)) * o};
    copy.blend = DrawBlend::Alpha{};
    copy.position = {position_[0] + 5.6F * std::cos(e),
                     position_[1] + 1.4F * std::sin(3.0F * c * kDegreesToRadians),
                     position_[2] + 5.6F * std::sin(params_.figure_eight ? 2.0F * e : e)};
    copy.scale = 1.5F;
    copy.bucket_flag = 0;
    list.push(copy);
  }
}

}  // namespace kelvanor::effects
