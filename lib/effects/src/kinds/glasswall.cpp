#include "box_walls.hpp"

#include "kinds/glasswall.hpp"

#include <algorithm>
#include <array>

namespace kelvanor::effects {

namespace glasswall {

namespace {

constexpr float kFadeInFrames = 6.0F;
constexpr float kFullAlpha = 180.0F / 255.0F;
constexpr float kHalfWidth = 3.0F;  // along x
constexpr float kHalfDepth = 2.6F;  // along z
constexpr float kHeight = 20.0F;

}  // namespace

}  // namespace glasswall

void GlasswallEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float alpha =
      std::clamp(frames_ / glasswall::kFadeInFrames, 0.0F, 1.0F) * glasswall::kFullAlpha;
  if (alpha <= 0.0F) return;
  // The glass scrolls one texture width per second, never wrapped.
  const float s = frames_ * 0.016666668F;
  const float x = position_[0];
  const float y = position_[1];
  const float z = position_[2];
  const float top = y - glasswall::kHeight;
  const float xp = x + glasswall::kHalfWidth;
  const float xm = x - glasswall::kHalfWidth;
  const float zp = z + glasswall::kHalfDepth;
  const float zm = z - glasswall::kHalfDepth;
  const BoxWalls walls{{
      {Float3{xm, top, zp}, Float3{xp, top, zp}, Float3{xp, y, zp}, Float3{xm, y, zp}},
      {Float3{xm, top, zm}, Float3{xp, top, zm}, Float3{xp, y, zm}, Float3{xm, y, zm}},
      {Float3{xp, top, zm}, Float3{xp, top, zp}, Float3{xp, y, zp}, Float3{xp, y, zm}},
      {Float3{xm, top, zm}, Float3{xm, top, zp}, Float3{xm, y, zp}, Float3{xm, y, zm}},
  }};
  WorldQuad glass;
  glass.texture = "ring_blue.tga";
  glass.uv = {Float2{s, 0.0F}, Float2{1.0F + s, 0.0F}, Float2{1.0F + s, 1.0F}, Float2{s, 1.0F}};
  glass.color = {0.5F, 0.7F, 1.0F, alpha};
  glass.blend = DrawBlend::Alpha{};
  glass.bucket_flag = 0;
  push_box_walls(list, walls, glass);
}

}  // namespace kelvanor::effects
