#include "kinds/begin_asura.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace kelvanor::effects {

namespace {

// Letters start with every layer dark.
begin_asura::Glyph asura_glyph(std::string_view texture, float offset, float wait, float size,
                               Float3 color) {
  begin_asura::Glyph glyph;
  glyph.texture = texture;
  glyph.offset = offset;
  glyph.age = -wait;
  glyph.size = size;
  glyph.color = color;
  return glyph;
}

std::vector<begin_asura::Glyph> asura_six(const std::array<std::string_view, 6>& textures,
                                          float spacing, float size, Float3 color) {
  std::vector<begin_asura::Glyph> glyphs;
  glyphs.reserve(6);
  for (std::size_t i = 0; i < 6; ++i) {
    const float offset = (static_cast<float>(i) - 2.5F) * spacing;
    glyphs.push_back(asura_glyph(textures[i], offset, i < 3 ? 0.0F : 20.0F, size, color));
  }
  return glyphs;
}

}  // namespace

const SaintCastingParams begin_asura::kAsuraCircle{
    std::nullopt, {25.0F, 23.75F, 22.5F, 21.25F}, "ring_white.tga", {1.0F, 1.0F, 1.0F}, 10.0F,
    74.0F,        DrawBlend::Additive{}};

BeginAsuraEffect::BeginAsuraEffect(std::vector<begin_asura::Glyph> glyphs, bool with_circle,
                                   Float3 position)
    : glyphs_(std::move(glyphs)), position_(position) {
  if (with_circle) circle_.emplace(position, begin_asura::kAsuraCircle);
}

BeginAsuraEffect BeginAsuraEffect::base(Float3 position) {
  return BeginAsuraEffect(asura_six({"asura1.tga", "asura2.tga", "asura3.tga", "asura4.tga",
                                     "asura5.tga", "asura6.tga"},
                                    12.0F, 18.0F, {0.0F, 0.0F, 0.0F}),
                          true, position);
}

BeginAsuraEffect BeginAsuraEffect::champion(Float3 position) {
  constexpr float kDark = 10.0F / 255.0F;
  return BeginAsuraEffect(asura_six({"asura11.tga", "asura12.tga", "asura13.tga", "asura14.tga",
                                     "asura15.tga", "asura16.tga"},
                                    16.0F, 24.0F, {kDark, kDark, kDark}),
                          true, position);
}

BeginAsuraEffect BeginAsuraEffect::elemental(Float3 position, std::uint32_t index) {
  static constexpr std::array<std::string_view, 7> kTextures{
      "hanmoon1.tga", "hanmoon2.tga", "hanmoon3.tga", "hanmoon4.tga",
      "hanmoon7.tga", "hanmoon5.tga", "hanmoon6.tga"};
  const std::string_view texture = kTextures[std::min<std::size_t>(index, kTextures.size() - 1)];
  return BeginAsuraEffect({asura_glyph(texture, 0.0F, 0.0F, 18.0F, {1.0F, 1.0F, 1.0F})}, false,
                          position);
}

BeginAsuraEffect BeginAsuraEffect::soul_link(Float3 position) {
  static constexpr std::array<std::string_view, 8> kTextures{
      "soul_s.tga", "soul_o.tga", "soul_u.tga", "soul_l.tga",
      "soul_l.tga", "soul_i.tga", "soul_n.tga", "soul_k.tga"};
  static constexpr std::array<float, 8> kOffsets{-22.0F, -16.0F, -10.0F, -4.0F,
                                                 4.0F,   10.0F,  16.0F,  22.0F};
  std::vector<begin_asura::Glyph> glyphs;
  glyphs.reserve(kTextures.size());
  for (std::size_t i = 0; i < kTextures.size(); ++i) {
    const float wait = 1.0F + 20.0F * static_cast<float>(i);
    glyphs.push_back(asura_glyph(kTextures[i], kOffsets[i], wait, 5.0F, {1.0F, 1.0F, 1.0F}));
  }
  return BeginAsuraEffect(std::move(glyphs), false, position);
}

bool BeginAsuraEffect::update(const FrameContext& context) {
  const float f = context.dt * 60.0F;
  bool running = false;
  if (circle_) running = !circle_->update(context);
  for (begin_asura::Glyph& glyph : glyphs_) {
    glyph.age += f;
    if (glyph.age > 0.0F) {
      if (glyph.age < 20.0F) {
        for (std::size_t e = 1; e <= 10; ++e) {
          // std::min keeps the sum when it is not a number.
          glyph.alphas[e] =
              std::min(glyph.alphas[e] + 13.0F * f, 20.0F * static_cast<float>(e) + 50.0F);
        }
      } else {
        const std::size_t last = glyph.age > 140.0F ? 10 : 9;
        for (std::size_t e = 1; e <= last; ++e) {
          glyph.alphas[e] = std::max(glyph.alphas[e] - 5.0F * f, 0.0F);
        }
      }
      if (glyph.age < 50.0F) glyph.size -= 0.1F * f;
    }
    const bool lit = std::any_of(glyph.alphas.begin() + 1, glyph.alphas.end(),
                                 [](float alpha) { return alpha > 0.0F; });
    if (glyph.age <= 20.0F || lit) running = true;
  }
  return !running;
}

void BeginAsuraEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  if (circle_) circle_->collect_draws(list, view);
  const Float3 forward{view.target[0] - view.eye[0], view.target[1] - view.eye[1],
                       view.target[2] - view.eye[2]};
  const Float3& up = view.up;
  Float3 right{forward[1] * up[2] - forward[2] * up[1], forward[2] * up[0] - forward[0] * up[2],
               forward[0] * up[1] - forward[1] * up[0]};
  const float length = std::sqrt(right[0] * right[0] + right[1] * right[1] + right[2] * right[2]);
  if (length < 0.0001F) {
    right = {1.0F, 0.0F, 0.0F};
  } else {
    for (float& c : right) c /= length;
  }
  for (const begin_asura::Glyph& glyph : glyphs_) {
    const Float3 at{position_[0] + glyph.offset * right[0],
                    position_[1] - 22.0F + glyph.offset * right[1],
                    position_[2] + glyph.offset * right[2]};
    for (std::size_t e = 10; e >= 1; --e) {
      if (!(glyph.alphas[e] > 0.0F)) continue;
      Billboard draw;
      draw.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}};
      draw.color = {glyph.color[0], glyph.color[1], glyph.color[2], glyph.alphas[e] / 255.0F};
      draw.texture = glyph.texture;
      const float side = (static_cast<float>(10 - e) * 3.0F + glyph.size) * 1.4142135F * 0.47F;
      draw.width = side;
      draw.height = side;
      draw.position = at;
      draw.blend = DrawBlend::Alpha{};
      list.push(draw);
    }
  }
}

}  // namespace kelvanor::effects
