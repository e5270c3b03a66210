#include "kinds/magic_bolt.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/spike_util.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace kelvanor::effects {

namespace magic_bolt {

namespace {

using models::enums::EffectId;

constexpr std::array<std::string_view, 1> kIceArrowTextures{"icearrow.tga"};
constexpr std::array<std::string_view, 6> kFireArrowTextures{
    "불화살1.tga", "불화살2.tga", "불화살3.tga", "불화살4.tga", "불화살5.tga", "불화살6.tga"};

constexpr MagicBoltStyle kIceArrowStyle{kIceArrowTextures,   "ring_blue.tga",    11.5F, 3.8F,
                                        {0.7F, 0.85F, 1.0F}, {0.6F, 0.8F, 1.0F}, false};
constexpr MagicBoltStyle kFireArrowStyle{kFireArrowTextures,  "ring_yellow.tga",  14.0F, 3.5F,
                                         {1.0F, 0.85F, 0.4F}, {1.0F, 0.8F, 0.3F}, true};

constexpr float kBoltSpeed = 1.925F;  // world units per frame
constexpr float kBoltDrawnFrames = 70.0F;

float bolt_length(const Float3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Divided by its length; `fallback` when shorter than `min_length`.
Float3 bolt_normalised(const Float3& v, float min_length, const Float3& fallback) {
  const float len = bolt_length(v);
  if (!(len >= min_length)) return fallback;
  return {v[0] / len, v[1] / len, v[2] / len};
}

Float3 bolt_cross(const Float3& a, const Float3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A value in [0, 1) from the next generator state.
float bolt_draw(std::uint32_t& seed) {
  seed = lcg_step(seed);
  return lcg_unit(seed);
}

Bolt make_bolt(std::size_t index, std::uint32_t& seed) {
  const float u1 = bolt_draw(seed);
  const float u2 = bolt_draw(seed);
  Bolt bolt;
  bolt.start_frame = 12.0F + 10.0F * static_cast<float>(index);
  const float a = (30.0F + 5.0F * (2.0F * u1 - 1.0F)) * 0.7F;
  const float b = (20.0F + 5.0F * (2.0F * u2 - 1.0F)) * 0.7F;
  bolt.offset = {a, -42.0F, b};
  const float l = std::sqrt(a * a + b * b + 42.0F * 42.0F);
  bolt.direction = {-a / l, 42.0F / l, -b / l};
  // Neither vector can be short: the flight is never vertical.
  bolt.side = bolt_normalised({bolt.direction[2], 0.0F, -bolt.direction[0]}, 0.0F, {});
  bolt.up = bolt_normalised(bolt_cross(bolt.direction, bolt.side), 0.0F, {});
  bolt.flight_frames = l / kBoltSpeed;
  return bolt;
}

SprayParticle make_spray(float start_frame, std::uint32_t& seed) {
  std::array<float, 6> u{};
  for (float& v : u) v = bolt_draw(seed);
  SprayParticle p;
  p.start_frame = start_frame;
  // About the bolts' mean direction of flight (-0.4286, 0.8571, -0.2857).
  p.direction = bolt_normalised(
      {(2.0F * u[0] - 1.0F) * 0.35F - 0.42857143F, (2.0F * u[1] - 1.0F) * 0.2F + 0.85714287F,
       (2.0F * u[2] - 1.0F) * 0.35F - 0.2857143F},
      0.00001F, {0.0F, 0.0F, 1.0F});
  p.life = 6.0F + 24.0F * u[3];
  p.speed = 0.42F + 0.63F * u[4];
  p.size = 0.2F + 0.3F * u[5];
  p.decel = p.speed / p.life / -1.5F;
  p.shrink = -p.size / p.life;
  return p;
}

Float3 bolt_add_scaled(const Float3& a, const Float3& v, float k) {
  return {a[0] + v[0] * k, a[1] + v[1] * k, a[2] + v[2] * k};
}

WorldQuad bolt_quad(std::string_view texture, const Float3& c, const Float3& d, const Float3& s,
                    const Float4& color) {
  WorldQuad quad;
  quad.texture = texture;
  for (std::size_t i = 0; i < 3; ++i) {
    quad.corners[0][i] = c[i] - d[i] - s[i];
    quad.corners[1][i] = c[i] + d[i] - s[i];
    quad.corners[2][i] = c[i] + d[i] + s[i];
    quad.corners[3][i] = c[i] - d[i] + s[i];
  }
  quad.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
  quad.color = color;
  quad.blend = DrawBlend::Additive{};
  return quad;
}

}  // namespace

const MagicBoltStyle* magic_bolt_style(EffectId id) {
  switch (id) {
    case EffectId::Icearrow:
      return &kIceArrowStyle;
    case EffectId::Firearrow:
      return &kFireArrowStyle;
    default:
      return nullptr;
  }
}

}  // namespace magic_bolt

using magic_bolt::Bolt;
using magic_bolt::SprayParticle;

MagicBoltEffect::MagicBoltEffect(Float3 position, std::uint8_t count,
                                 const magic_bolt::MagicBoltStyle& style)
    : style_(style), position_(position) {
  const std::size_t c = count == 0 ? 1U : std::min<std::size_t>(count, 10U);
  // Seeded by the style alone: each style always draws the same bolts.
  std::uint32_t seed =
      static_cast<std::uint32_t>(style.textures.size()) * 0x9E3779B9U ^ 0x1CEA8800U;
  bolts_.reserve(c);
  for (std::size_t i = 0; i < c; ++i) bolts_.push_back(magic_bolt::make_bolt(i, seed));
  const float last_start = 12.0F + 10.0F * static_cast<float>(c - 1);
  if (style.spray) {
    sprays_.reserve(static_cast<std::size_t>((last_start + 35.0F) / 4.0F));
    for (float t = 4.0F; t <= last_start + 35.0F; t += 4.0F) {
      sprays_.push_back(magic_bolt::make_spray(t, seed));
    }
  }
  end_frame_ = last_start + 70.0F;
}

bool MagicBoltEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  return frames_ >= end_frame_;
}

void MagicBoltEffect::draw_bolt(EffectDrawList& list, const Bolt& bolt, float u) const {
  const float alpha = u < 50.0F ? 1.0F : std::fmax((u - 50.0F) / -20.0F + 1.0F, 0.0F);
  if (alpha > 0.0F) {
    // The bolt flies on past the point into the ground while it fades.
    Float3 c{};
    for (std::size_t i = 0; i < 3; ++i) {
      c[i] = position_[i] + bolt.offset[i] + bolt.direction[i] * (u * magic_bolt::kBoltSpeed);
    }
    const auto picture = common::saturating_cast<std::uint64_t>(std::floor(u));
    const std::string_view texture = style_.textures[picture % style_.textures.size()];
    const Float4 color{style_.bolt_rgb[0], style_.bolt_rgb[1], style_.bolt_rgb[2], alpha};
    Float3 d{};
    Float3 s{};
    Float3 t{};
    for (std::size_t i = 0; i < 3; ++i) {
      d[i] = bolt.direction[i] * style_.length * 0.7F;
      s[i] = bolt.side[i] * style_.width * 0.7F;
      t[i] = bolt.up[i] * style_.width * 0.7F;
    }
    list.push(magic_bolt::bolt_quad(texture, c, d, s, color));
    list.push(magic_bolt::bolt_quad(texture, c, d, t, color));
  }

  const float v = u - bolt.flight_frames;
  if (!(v >= 0.0F && v <= 30.0F)) return;
  float ring_alpha = 1.0F;
  if (v < 10.0F) {
    ring_alpha = v / 10.0F;
  } else if (v >= 20.0F) {
    ring_alpha = std::fmax((v - 20.0F) / -10.0F + 1.0F, 0.0F);
  }
  if (!(ring_alpha > 0.0F)) return;
  const float radius = (-0.017142858F * v * v + 1.2F * v) * 0.45F;
  if (!(radius > 0.0F)) return;
  GroundDisc ring;
  ring.color = {style_.ring_rgb[0], style_.ring_rgb[1], style_.ring_rgb[2], ring_alpha};
  ring.texture = style_.ring_texture;
  ring.center = {position_[0], position_[1] - 0.5F, position_[2]};
  ring.radius = radius;
  ring.width = std::fmin(radius, 4.5F);
  ring.arc_degrees = 360.0F;
  ring.u_repeat = 4.0F;
  ring.blend = DrawBlend::Additive{};
  list.push(ring);
}

void MagicBoltEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const Bolt& bolt : bolts_) {
    const float u = frames_ - bolt.start_frame;
    if (u >= 0.0F && u <= magic_bolt::kBoltDrawnFrames) draw_bolt(list, bolt, u);
  }
  for (const SprayParticle& p : sprays_) {
    const float g = frames_ - p.start_frame;
    if (!(g >= 0.0F && g < p.life)) continue;
    const float s = p.speed * g + 0.5F * p.decel * g * g;
    SpriteParticle spark;
    spark.sprite = "data/sprite/이팩트/particle4";
    spark.frame = common::saturating_cast<std::uint64_t>(std::floor(2.0F * g));
    spark.color = {1.0F, 1.0F, 1.0F, clamp_unit(1.0F - g / p.life)};
    spark.blend = DrawBlend::Additive{};
    spark.position = magic_bolt::bolt_add_scaled(position_, p.direction, s);
    spark.scale = std::fmax(p.size + p.shrink * g, 0.0F);
    list.push(spark);
  }
}

}  // namespace kelvanor::effects
