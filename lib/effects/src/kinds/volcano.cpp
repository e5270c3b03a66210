#include "kinds/volcano.hpp"
#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace volcano {

namespace {

constexpr VolcanoParams kGanbantein{.texture = "ring_white.tga",
                                    .radius = 6.0F,
                                    .start_tilt = 52.0F,
                                    .fade_in = 20.0F,
                                    .fade_out = 4.0F,
                                    .peak = 200.0F};
constexpr VolcanoParams kVolcano{.texture = "ring_red.tga",
                                 .radius = 10.0F,
                                 .start_tilt = 60.0F,
                                 .fade_in = 20.0F,
                                 .fade_out = 2.0F,
                                 .peak = 200.0F};
constexpr VolcanoParams kDeluge{.texture = "ring_blue.tga",
                                .radius = 10.0F,
                                .start_tilt = 60.0F,
                                .fade_in = 20.0F,
                                .fade_out = 2.0F,
                                .peak = 200.0F};
constexpr VolcanoParams kViolentGale{.texture = "magic_green.tga",
                                     .radius = 10.0F,
                                     .start_tilt = 60.0F,
                                     .fade_in = 20.0F,
                                     .fade_out = 2.0F,
                                     .peak = 200.0F};
constexpr VolcanoParams kLandProtector{.texture = "ring_white.tga",
                                       .radius = 10.0F,
                                       .start_tilt = 60.0F,
                                       .fade_in = 20.0F,
                                       .fade_out = 2.0F,
                                       .peak = 200.0F};
constexpr VolcanoParams kGumgang3{.texture = "ring_yellow.tga",
                                  .radius = 10.0F,
                                  .start_tilt = 60.0F,
                                  .fade_in = 10.0F,
                                  .fade_out = 2.0F,
                                  .peak = 100.0F};

constexpr float kConeFloorTilt = 40.0F;  // degrees
constexpr float kConeWiden = 0.1F;       // bottom radius per frame
constexpr float kConeTurn = 3.0F;        // degrees per frame

}  // namespace

const VolcanoParams* params(EffectId id) {
  switch (id) {
    case EffectId::Ganbantein:
      return &kGanbantein;
    case EffectId::Volcano:
      return &kVolcano;
    case EffectId::Deluge:
      return &kDeluge;
    case EffectId::Violentgale:
      return &kViolentGale;
    case EffectId::Landprotector:
      return &kLandProtector;
    case EffectId::Gumgang3:
      return &kGumgang3;
    default:
      return nullptr;
  }
}

}  // namespace volcano

bool VolcanoEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return elapsed_ * 60.0F >= params_.finish_frame();
}

float VolcanoEffect::alpha_at(float frame) const noexcept {
  const float peak_frame = params_.peak / params_.fade_in;
  const float a = frame < peak_frame ? params_.fade_in * frame
                                     : params_.peak - (frame - peak_frame) * params_.fade_out;
  return std::min(params_.peak / 255.0F, std::max(a / 255.0F, 0.0F));
}

float VolcanoEffect::tilt_at(float frame) const noexcept {
  return std::max(params_.start_tilt - params_.tilt_rate * frame, volcano::kConeFloorTilt);
}

void VolcanoEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float c = elapsed_ * 60.0F;
  const float alpha = alpha_at(c);
  if (alpha <= 0.0F) return;
  const float tilt = tilt_at(c) * kDegreesToRadians;
  for (int k = 0; k < 4; ++k) {
    const auto kf = static_cast<float>(k);
    Frustum cone;
    cone.color = {1.0F, 1.0F, 1.0F, 0.0F};
    set_frustum_alphas(cone, alpha, 1.0F);
    cone.texture = params_.texture;
    cone.u_offset = 0.0F;
    cone.v_offset = 0.0F;
    cone.position = origin_;
    cone.bottom_radius = params_.base + kf * params_.step + volcano::kConeWiden * c;
    cone.top_radius = cone.bottom_radius + std::cos(tilt) * params_.radius;
    cone.height = std::sin(tilt) * params_.radius;
    cone.segments = 21;
    cone.arc_degrees = 360.0F;
    cone.start_angle = (90.0F * kf + volcano::kConeTurn * c) * kDegreesToRadians;
    cone.u_scale = 1.0F;
    cone.wave_amplitude = params_.radius * params_.wave_factor;
    cone.wave_frequency = 0.5F;
    cone.wave_phase = 0.0F;
    cone.tilt_x = 0.0F;
    cone.tilt_z = 0.0F;
    cone.blend = DrawBlend::Alpha{};
    cone.wave_mode = 0;
    cone.fade_edge_on = false;
    list.push(cone);
  }
}

}  // namespace kelvanor::effects
