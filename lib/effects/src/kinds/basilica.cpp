#include "box_walls.hpp"
#include "frame_steps.hpp"

#include "kinds/basilica.hpp"

#include <algorithm>
#include <array>

namespace kelvanor::effects {

namespace basilica {

namespace {

struct Fence {
  float half_side;
  float full_height;
  float alpha;
};

constexpr std::array<Fence, 4> kFences{{
    {12.5F, 30.0F, 65.0F / 255.0F},
    {12.9F, 31.0F, 65.0F / 255.0F},
    {14.0F, 20.0F, 32.0F / 255.0F},
    {14.4F, 21.0F, 32.0F / 255.0F},
}};

constexpr float kRiseFrames = 90.0F;  // sin(frame degrees) reaches 1 here

}  // namespace

}  // namespace basilica

void BasilicaEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float f = std::max(frames_, 0.0F);
  const float x = position_[0];
  const float z = position_[2];
  const float ground = position_[1] - 1.0F;
  for (const basilica::Fence& fence : basilica::kFences) {
    const float height =
        f >= basilica::kRiseFrames ? fence.full_height : sin_deg(f) * fence.full_height;
    if (height <= 0.0F) continue;
    const float top = ground - height;
    const float m = fence.half_side;
    const float xp = x + m;
    const float xm = x - m;
    const float zp = z + m;
    const float zm = z - m;
    const BoxWalls walls{{
        {Float3{xp, ground, zp}, Float3{xp, ground, zm}, Float3{xp, top, zm}, Float3{xp, top, zp}},
        {Float3{xp, ground, zm}, Float3{xm, ground, zm}, Float3{xm, top, zm}, Float3{xp, top, zm}},
        {Float3{xm, ground, zm}, Float3{xm, ground, zp}, Float3{xm, top, zp}, Float3{xm, top, zm}},
        {Float3{xm, ground, zp}, Float3{xp, ground, zp}, Float3{xp, top, zp}, Float3{xm, top, zp}},
    }};
    WorldQuad wall;
    wall.texture = "alpha_down.tga";
    wall.uv = {Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}, Float2{1.0F, 0.0F}, Float2{0.0F, 0.0F}};
    wall.color = {1.0F, 1.0F, 1.0F, fence.alpha};
    wall.blend = DrawBlend::Alpha{};
    wall.bucket_flag = 0;
    push_box_walls(list, walls, wall);
  }
}

}  // namespace kelvanor::effects
