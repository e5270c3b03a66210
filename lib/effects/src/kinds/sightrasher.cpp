#include "kinds/sightrasher.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/spike_util.hpp"

#include <array>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

namespace {

constexpr std::string_view kSightShadow = "data/sprite/shadow";
constexpr std::string_view kSightLight = "data/sprite/이팩트/sight";

constexpr std::array<sightrasher::Wave, 8> kSightWaves{{{0.0F, kSightShadow, 1.0F, 0.0F},
                                                        {0.0F, kSightLight, 2.5F, 11.0F},
                                                        {5.0F, kSightShadow, 0.8333333F, 0.0F},
                                                        {5.0F, kSightLight, 2.0F, 11.0F},
                                                        {10.0F, kSightShadow, 0.6666666F, 0.0F},
                                                        {10.0F, kSightLight, 1.5F, 11.0F},
                                                        {15.0F, kSightShadow, 0.5F, 0.0F},
                                                        {15.0F, kSightLight, 1.0F, 11.0F}}};

}  // namespace

bool SightrasherEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return elapsed_ * 60.0F > 90.0F;
}

void SightrasherEffect::collect_wave(EffectDrawList& list, const sightrasher::Wave& wave,
                                     float f) const {
  const float a = f - wave.start;
  const float fade_frames = 85.0F - wave.start;
  if (a < 0.0F || a > fade_frames) return;
  const float alpha = clamp_unit(1.0F - a / fade_frames);
  if (!(alpha > 0.0F)) return;
  const float radius = (wave.start / 5.0F + 5.0F + a) * 0.55F;
  for (int k = 0; k < 8; ++k) {
    const float angle = 45.0F * static_cast<float>(k) * kDegreesToRadians;
    SpriteParticle sprite;
    sprite.sprite = wave.sprite;
    sprite.frame = common::saturating_cast<std::uint64_t>(std::floor(a * 0.25F));
    sprite.position = {position_[0] + radius * -std::sin(angle), position_[1] - wave.lift,
                       position_[2] + radius * -std::cos(angle)};
    sprite.scale = wave.scale * 0.5F;
    sprite.color = {1.0F, 1.0F, 1.0F, alpha};
    sprite.blend = DrawBlend::Additive{};
    list.push(sprite);
  }
}

void SightrasherEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float f = elapsed_ * 60.0F;
  for (const sightrasher::Wave& wave : kSightWaves) collect_wave(list, wave, f);
  const float g = f - 10.0F;
  if (!(g >= 0.0F && g <= 40.0F)) return;
  const float ring_alpha =
      g < 20.0F ? 150.0F / 255.0F : ((g - 20.0F) / -20.0F + 1.0F) * 150.0F / 255.0F;
  const float radius = g * 2.5F * 0.55F;
  if (!(ring_alpha > 0.0F && radius > 0.0F)) return;
  GroundDisc ring;
  ring.color = {1.0F, 1.0F, 1.0F, ring_alpha};
  ring.texture = "ring_yellow.tga";
  ring.center = position_;
  ring.radius = radius;
  ring.width = 1.0F;
  ring.arc_degrees = 360.0F;
  ring.u_repeat = 1.0F;
  ring.blend = DrawBlend::Additive{};
  list.push(ring);
}

}  // namespace kelvanor::effects
