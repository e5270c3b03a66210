#include "kinds/slash.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvanor::effects {

namespace {

using models::enums::EffectId;

constexpr std::array<float, 2> kCrossedBladeAngles{0.0F, 45.0F};

// start angles, texture, reach growth, height base, limit and rate, fade
// length
constexpr SlashParams kStopEffectSlash{
    kCrossedBladeAngles, "magic_blue.tga", 1.0F, 0.0F, 2.0F, 0.2F, 5.0F};
constexpr SlashParams kKaizelSlash{
    kCrossedBladeAngles, "magic_blue.tga", 2.0F, 1.5F, 4.0F, 0.4F, 7.0F};
constexpr SlashParams kSuperAngelSlash{
    kCrossedBladeAngles, "ring_blue.tga", 2.0F, 1.5F, 4.0F, 0.4F, 7.0F};

}  // namespace

const SlashParams* slash_params(EffectId id) {
  switch (id) {
    case EffectId::Stopeffect:
      return &kStopEffectSlash;
    case EffectId::Kaizel:
      return &kKaizelSlash;
    default:
      return nullptr;
  }
}

const SlashParams& super_angel_slash_params() { return kSuperAngelSlash; }

float SlashEffect::end_frame() const noexcept { return 9.0F + params_.fade_length * 5.0F * 0.5F; }

bool SlashEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  return frames_ >= end_frame();
}

void SlashEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float f = frames_;
  const float brightness = std::max(
      std::min(5.0F * f, 5.0F * params_.fade_length) - (f > 9.0F ? 2.0F * (f - 9.0F) : 0.0F), 0.0F);
  if (!(brightness > 0.0F)) return;
  const float rise = std::min(f * params_.height_rate + params_.height_base, params_.height_limit);
  const float inner = 1.0F + f;
  const float outer = params_.reach_growth * f + 2.0F + (1.0F + f);
  const auto [x, y, z] = position_;
  for (const float start : params_.start_angles_deg) {
    for (int quarter = 0; quarter < 4; ++quarter) {
      const float first = start + 90.0F * static_cast<float>(quarter) - 1.0F;
      for (int blade = 0; blade < 3; ++blade) {
        const float angle = (first + static_cast<float>(blade)) * kDegreesToRadians;
        const bool middle = blade == 1;
        const float outer_rise = middle ? rise : 0.4F * rise;
        const float inner_rise = middle ? 0.2F * rise : 0.1F * rise;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        WorldQuad quad;
        quad.texture = params_.texture;
        quad.corners = {Float3{x + inner * c, y, z + inner * s},
                        Float3{x + outer * c, y, z + outer * s},
                        Float3{x + outer * c, y - outer_rise, z + outer * s},
                        Float3{x + inner * c, y - inner_rise, z + inner * s}};
        quad.uv = {Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}, Float2{1.0F, 0.0F}, Float2{0.0F, 0.0F}};
        quad.color = {1.0F, 1.0F, 1.0F, middle ? brightness / 255.0F : brightness / 3.0F / 255.0F};
        quad.blend = DrawBlend::Additive{};
        list.push(quad);
      }
    }
  }
}

}  // namespace kelvanor::effects
