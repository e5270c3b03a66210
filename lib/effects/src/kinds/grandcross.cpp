#include "frame_steps.hpp"
#include "quad_uv.hpp"

#include <kelvanor/effects/draw_fields.hpp>
#include "kinds/grandcross.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace kelvanor::effects {

namespace {

using models::enums::EffectId;

constexpr GrandcrossParams kGrandcross{"ring_white.tga",
                                       "ring_yellow.tga",
                                       {1.0F, 175.0F / 255.0F, 175.0F / 255.0F},
                                       DrawBlend::Additive{}};
constexpr GrandcrossParams kGrandcross2{"ring_black.tga",
                                        "ring_black.tga",
                                        {50.0F / 255.0F, 50.0F / 255.0F, 50.0F / 255.0F},
                                        DrawBlend::Alpha{}};

constexpr float kCrossEndFrames = 110.0F;

// The corners of the four quarter walls, each turned to face the centre.
struct CrossWall {
  float dx;
  float dz;
  float start_angle;
};
constexpr std::array<CrossWall, 4> kCrossWalls{{{23.0F, 23.0F, 3.1415927F},
                                                {23.0F, -23.0F, 1.5707964F},
                                                {-23.0F, -23.0F, 0.0F},
                                                {-23.0F, 23.0F, 4.712389F}}};

WorldQuad cross_beam_face(std::string_view texture, const std::array<Float3, 4>& corners,
                          float alpha, DrawBlend blend) {
  WorldQuad q;
  q.texture = texture;
  q.corners = corners;
  q.uv = kRoundQuadUvsFromBottom;
  q.color = {1.0F, 1.0F, 1.0F, alpha};
  q.blend = blend;
  return q;
}

}  // namespace

const GrandcrossParams* grandcross_params(EffectId id) {
  switch (id) {
    case EffectId::Grandcross:
      return &kGrandcross;
    case EffectId::Grandcross2:
      return &kGrandcross2;
    default:
      return nullptr;
  }
}

GrandcrossEffect::GrandcrossEffect(Float3 position, const GrandcrossParams& params)
    : params_(params), position_(position) {}

bool GrandcrossEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  return frames_ >= kCrossEndFrames;
}

void GrandcrossEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float f = frames_;
  const float rise = std::max(sin_deg(f), 0.0F);
  const auto [x, y, z] = position_;

  const float wall_alpha = (f < 10.0F ? 10.0F * f : std::max(100.0F - (f - 10.0F), 0.0F)) / 255.0F;
  if (wall_alpha > 0.0F) {
    for (const CrossWall& wall : kCrossWalls) {
      Frustum w;
      w.color = {params_.rgb[0], params_.rgb[1], params_.rgb[2], 0.0F};
      set_frustum_alphas(w, wall_alpha, 1.0F);
      w.texture = params_.wall_texture;
      w.position = {x + wall.dx, y, z + wall.dz};
      w.bottom_radius = 19.9F;
      w.top_radius = 19.9F;
      w.height = 120.0F * rise;
      w.segments = 9;
      w.arc_degrees = 90.0F;
      w.start_angle = wall.start_angle;
      w.u_scale = 1.0F;
      w.wave_frequency = 1.0F;
      w.blend = params_.blend;
      list.push(w);
    }
  }

  const float beam_alpha = (f < 10.0F ? 9.0F * f : std::max(90.0F - (f - 10.0F), 0.0F)) / 255.0F;
  if (!(beam_alpha > 0.0F)) return;
  const float top_y = y - 1.0F - 60.0F * rise;
  for (const float theta : {0.0F, 1.5707964F}) {
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const std::array<std::array<float, 2>, 4> ground{
        {{x + 24.0F * c - 3.2F * s, z + 24.0F * s + 3.2F * c},
         {x + 24.0F * c + 3.2F * s, z + 24.0F * s - 3.2F * c},
         {x - 24.0F * c + 3.2F * s, z - 24.0F * s - 3.2F * c},
         {x - 24.0F * c - 3.2F * s, z - 24.0F * s + 3.2F * c}}};
    std::array<Float3, 4> bottom{};
    std::array<Float3, 4> top{};
    for (std::size_t k = 0; k < 4; ++k) {
      bottom[k] = {ground[k][0], y - 1.0F, ground[k][1]};
      top[k] = {ground[k][0], top_y, ground[k][1]};
    }
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t n = (k + 1) % 4;
      list.push(cross_beam_face(params_.bar_texture, {bottom[k], bottom[n], top[n], top[k]},
                                beam_alpha, DrawBlend::Alpha{}));
    }
    list.push(cross_beam_face(params_.bar_texture, top, 0.5F * beam_alpha, DrawBlend::Additive{}));
  }
}

}  // namespace kelvanor::effects
