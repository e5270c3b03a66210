#include "frame_steps.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/mapzone.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr float kZoneTwoPi = 6.2831855F;

constexpr std::array<MapZoneRing, 2> kZoneRings{{
    {"mjin2.tga", 30.0F, {1.0F, 1.0F, 1.0F}, 200.0F / 255.0F, -0.5F, false, false},
    {"mjin.tga", 30.0F, {1.0F, 1.0F, 1.0F}, 50.0F / 255.0F, -0.4F, false, false},
}};
constexpr std::array<MapZoneRing, 2> kZone2Rings{{
    {"mjin2.tga", 40.0F, {1.0F, 1.0F, 1.0F}, 200.0F / 255.0F, -0.5F, false, false},
    {"mjin.tga", 40.0F, {1.0F, 1.0F, 1.0F}, 50.0F / 255.0F, -0.4F, false, false},
}};
constexpr std::array<MapZoneRing, 1> kGlowRings{{
    {"glow04.bmp",
     30.0F,
     {105.0F / 255.0F, 225.0F / 255.0F, 105.0F / 255.0F},
     250.0F / 255.0F,
     -0.5F,
     false,
     true},
}};

// The zone's funnel walls are those of the wind aura.
const MapZoneStyle kZoneStyle{
    casting_ring_params(EffectId::WindBuff),
    FloorAuraStyle{"pikapika2.bmp", {0.39F, 0.39F, 1.0F}, 46.0F, 25.0F / 255.0F}, std::nullopt,
    kZoneRings};
const MapZoneStyle kZone2Style{nullptr, std::nullopt,
                               MapZoneSparkles{"mpa3.tga", {1.0F, 1.0F, 1.0F}}, kZone2Rings};
const MapZoneStyle kGlowStyle{nullptr, std::nullopt,
                              MapZoneSparkles{"mpa3.tga", {155.0F / 255.0F, 1.0F, 155.0F / 255.0F}},
                              kGlowRings};

// A sparkle's number for `salt`: in [0, 1) with five decimal digits.
float sparkle_value(std::uint32_t generator, std::uint32_t salt) {
  const std::uint32_t v = generator + salt;
  return static_cast<float>((v ^ (v >> 15U)) % 100000U) / 100000.0F;
}

}  // namespace

namespace mapzone {

const MapZoneStyle* style(EffectId id) {
  switch (id) {
    case EffectId::MapMagiczone:
      return &kZoneStyle;
    case EffectId::MapMagiczone2:
      return &kZone2Style;
    case EffectId::Glow4:
      return &kGlowStyle;
    default:
      return nullptr;
  }
}

}  // namespace mapzone

MapZoneEffect::MapZoneEffect(Float3 position, const MapZoneStyle& style)
    : sparkles_(style.sparkles), rings_(style.rings), position_(position) {
  if (style.casting_ring != nullptr) casting_ring_.emplace(position, *style.casting_ring);
  if (style.aura) aura_.emplace(position, *style.aura);
}

bool MapZoneEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  // The aura's update only advances its clock; the ring's clock is kept
  // here and handed to it when it draws.
  if (aura_) aura_->update(context);
  if (casting_ring_) casting_ring_elapsed_ += context.dt;
  return false;
}

void MapZoneEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  const auto [x, y, z] = position_;
  const float f = frames_;
  const float e = std::clamp(f / 20.0F, 0.0F, 1.0F);

  for (const MapZoneRing& ring : rings_) {
    const float a = ring.alpha * e;
    if (!(a > 0.0F)) continue;
    const float theta = ring.reverse ? -f : f;
    const float r = ring.size * 0.9F * 0.7F;
    WorldQuad quad;
    quad.texture = ring.texture;
    for (std::size_t i = 0; i < 4; ++i) {
      const float angle = (theta + 90.0F * static_cast<float>(i)) * kDegreesToRadians;
      quad.corners[i] = {x + r * std::cos(angle), y + ring.y_offset, z + r * std::sin(angle)};
    }
    quad.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
    quad.color = {ring.color[0], ring.color[1], ring.color[2], a};
    quad.blend = ring.additive ? DrawBlend{DrawBlend::Additive{}} : DrawBlend{DrawBlend::Alpha{}};
    quad.bucket_flag = 0;
    list.push(quad);
  }

  if (sparkles_) {
    for (std::uint32_t i = 0; i < mapzone::kSparkleCount; ++i) {
      const std::uint32_t g = mapzone::sparkle_generator(i);
      const float brightness =
          (0.45F * std::sin(sparkle_value(g, 162012U) * kZoneTwoPi + 4.0F * f * kDegreesToRadians) +
           0.55F) *
          0.8F * e;
      if (!(brightness > 0.0F)) continue;
      const float lift = sparkle_value(g, 81006U) * 15.0F + 1.0F;
      const float bob =
          3.0F * std::sin(sparkle_value(g, 121509U) * kZoneTwoPi + 2.0F * f * kDegreesToRadians);
      const float distance = sparkle_value(g, 40503U) * 23.0F + 5.0F;
      const float angle = sparkle_value(g, 0U) * kZoneTwoPi + 0.4F * f * kDegreesToRadians;
      Billboard sparkle;
      sparkle.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
      sparkle.color = {sparkles_->color[0], sparkles_->color[1], sparkles_->color[2], brightness};
      sparkle.texture = sparkles_->texture;
      sparkle.width = sparkle.height = 1.1F;
      sparkle.position = {x + std::cos(angle) * distance, y - (bob + lift),
                          z + std::sin(angle) * distance};
      sparkle.rotation = 0.0F;
      sparkle.blend = DrawBlend::Additive{};
      list.push(sparkle);
    }
  }

  if (aura_) aura_->collect_draws(list, view);
  if (casting_ring_) casting_ring_->draw_at(list, casting_ring_elapsed_);
}

}  // namespace kelvanor::effects
