#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/kinds/fullscreen_overlay.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

namespace {

constexpr float kOverlayLift = 9.0F;
constexpr float kLongLife = 5999.4F;  // 99 990 ms

constexpr Float3 overlay_rgb(float r, float g, float b) {
  return {r / 255.0F, g / 255.0F, b / 255.0F};
}

constexpr FullscreenOverlayParams vignette_overlay(Float3 color, DrawBlend blend, float step,
                                                   float radius) {
  return {"fullb.tga", blend, color, step / 255.0F, 1.0F, radius, false, false, false, kLongLife};
}

constexpr FullscreenOverlayParams devil_overlay(float radius) {
  return vignette_overlay(overlay_rgb(30, 30, 30), DrawBlend::AlphaPlain{}, 1.0F, radius);
}

Float3 overlay_sub(Float3 a, Float3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Float3 overlay_cross(Float3 a, Float3 b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float overlay_length(Float3 a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
// Zero when the vector is too short to have a direction.
Float3 overlay_normalised(Float3 a) {
  const float l = overlay_length(a);
  if (!(l >= 1e-6F)) return {0.0F, 0.0F, 0.0F};
  return {a[0] / l, a[1] / l, a[2] / l};
}

}  // namespace

const FullscreenOverlayParams kBlindOverlay =
    vignette_overlay(overlay_rgb(10, 10, 10), DrawBlend::AlphaPlain{}, 1.0F, 50.0F);
const std::array<FullscreenOverlayParams, 10> kDevilOverlays{
    devil_overlay(130.0F), devil_overlay(120.0F), devil_overlay(110.0F), devil_overlay(100.0F),
    devil_overlay(90.0F),  devil_overlay(80.0F),  devil_overlay(70.0F),  devil_overlay(60.0F),
    devil_overlay(50.0F),  devil_overlay(40.0F)};
const FullscreenOverlayParams kDevilRedOverlay =
    vignette_overlay(overlay_rgb(255, 0, 0), DrawBlend::Alpha{}, 3.0F, 150.0F);
const FullscreenOverlayParams kPoisonOverlay{"poison_f.bmp",
                                             DrawBlend::Additive{},
                                             overlay_rgb(255, 255, 255),
                                             1.0F / 255.0F,
                                             1.0F,
                                             0.0F,
                                             true,
                                             false,
                                             false,
                                             kLongLife};
const FullscreenOverlayParams kCrystalBlueOverlay{"white02.bmp",
                                                  DrawBlend::Additive{},
                                                  overlay_rgb(0, 0, 255),
                                                  1.0F / 255.0F,
                                                  1.0F,
                                                  0.0F,
                                                  true,
                                                  false,
                                                  false,
                                                  kLongLife};
const FullscreenOverlayParams kBleedingOverlay{"white02.bmp",
                                               DrawBlend::Additive{},
                                               overlay_rgb(255, 0, 0),
                                               10.0F / 255.0F,
                                               45.0F / 255.0F,
                                               0.0F,
                                               true,
                                               true,
                                               true,
                                               90.0F};

FullscreenOverlayEffect::FullscreenOverlayEffect(Float3 origin,
                                                 const FullscreenOverlayParams& params)
    : params_(params) {
  set_position(origin);
}

void FullscreenOverlayEffect::set_position(std::array<float, 3> position) {
  position_ = {position[0], position[1] - kOverlayLift, position[2]};
}

bool FullscreenOverlayEffect::update(const FrameContext& context) {
  const float old = frames_;
  frames_ += context.dt * 60.0F;
  const float crossed = std::floor(frames_) - std::floor(old);
  // Negative or NaN counts take no step.
  const std::uint32_t n = common::saturating_cast<std::uint32_t>(crossed);
  for (std::uint32_t i = 0; i < n; ++i) {
    ticks_ += 1.0F;
    if (!params_.fade_out || ticks_ < 10.0F) {
      alpha_ = std::min(alpha_ + params_.alpha_step, params_.max_alpha);
    } else if (ticks_ > 65.0F) {
      alpha_ = std::max(alpha_ - params_.alpha_step, 0.0F);
    }
    // Past full opacity (or, fading, past zero) more steps change nothing
    // but the count.
    const bool settled =
        params_.fade_out ? ticks_ > 65.0F && alpha_ == 0.0F : alpha_ == params_.max_alpha;
    if (settled) {
      ticks_ += static_cast<float>(n - i - 1);
      break;
    }
  }
  return frames_ >= params_.life;
}

void FullscreenOverlayEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  if (alpha_ > 0.0F) {
    if (params_.screen) {
      ScreenQuad fill;
      fill.texture = params_.texture;
      fill.color = {params_.color[0], params_.color[1], params_.color[2], alpha_};
      fill.corners = {{{-1.0F, -1.0F}, {1.0F, -1.0F}, {1.0F, 1.0F}, {-1.0F, 1.0F}}};
      fill.uv = {{{0.0F, 1.0F}, {1.0F, 1.0F}, {1.0F, 0.0F}, {0.0F, 0.0F}}};
      fill.blend = params_.blend;
      list.push(fill);
    } else {
      push_vignette(list, view);
    }
  }
  if (params_.slashes) push_slashes(list, view);
}

void FullscreenOverlayEffect::push_vignette(EffectDrawList& list, const EffectView& view) const {
  const Float3 forward = overlay_normalised(overlay_sub(view.target, view.eye));
  Float3 right = overlay_normalised(overlay_cross(forward, view.up));
  if (right == Float3{0.0F, 0.0F, 0.0F}) right = {1.0F, 0.0F, 0.0F};
  const Float3 up = overlay_normalised(overlay_cross(right, forward));
  const float distance = overlay_length(overlay_sub(view.target, view.eye));
  const float radius = params_.radius;
  const auto at = [&](float a, float b) -> Float3 {
    return {position_[0] + a * right[0] + b * up[0], position_[1] + a * right[1] + b * up[1],
            position_[2] + a * right[2] + b * up[2]};
  };
  const Float4 color{params_.color[0], params_.color[1], params_.color[2], alpha_};
  const auto quad = [&](std::string_view texture, const std::array<Float2, 4>& corners,
                        const CornerUvs& uv) {
    WorldQuad draw;
    draw.texture = texture;
    for (std::size_t k = 0; k < 4; ++k) draw.corners[k] = at(corners[k][0], corners[k][1]);
    draw.uv = uv;
    draw.color = color;
    draw.blend = params_.blend;
    draw.bucket_flag = 1;
    list.push(draw);
  };
  // The hole: four quadrants, the texture's (0.01, 0.99) corner at the centre.
  const CornerUvs hole_uv{{{0.01F, 0.99F}, {0.99F, 0.99F}, {0.99F, 0.01F}, {0.01F, 0.01F}}};
  const float r = radius;
  quad("fullb.tga", {{{0, 0}, {0, r}, {r, r}, {r, 0}}}, hole_uv);
  quad("fullb.tga", {{{0, 0}, {0, r}, {-r, r}, {-r, 0}}}, hole_uv);
  quad("fullb.tga", {{{0, 0}, {0, -r}, {-r, -r}, {-r, 0}}}, hole_uv);
  quad("fullb.tga", {{{0, 0}, {0, -r}, {r, -r}, {r, 0}}}, hole_uv);
  // The dark beyond it, reaching well past the view.
  float e = std::max(4.0F * distance, 1.5F * r);
  if (std::isnan(e)) e = 4.0F * distance;
  const CornerUvs band_uv{{{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}};
  quad("white02.bmp", {{{-e, r}, {e, r}, {e, e}, {-e, e}}}, band_uv);
  quad("white02.bmp", {{{-e, -e}, {e, -e}, {e, -r}, {-e, -r}}}, band_uv);
  quad("white02.bmp", {{{r, -r}, {e, -r}, {e, r}, {r, r}}}, band_uv);
  quad("white02.bmp", {{{-e, -r}, {-r, -r}, {-r, r}, {-e, r}}}, band_uv);
}

void FullscreenOverlayEffect::push_slashes(EffectDrawList& list, const EffectView& view) const {
  const float width = view.viewport_width;
  const float height = view.viewport_height;
  // No pixels to size the slashes by: this frame shows the tint alone.
  if (!(width > 0.0F) || !(height > 0.0F)) return;
  const float t_all = ticks_;
  const float fade = t_all > 65.0F ? std::max(0.0F, 1.0F - (t_all - 65.0F) / 15.0F) : 1.0F;
  constexpr Float2 kDir{0.2588190F, 0.9659258F};  // 15 degrees from vertical
  constexpr Float2 kNormal{-0.9659258F, 0.2588190F};
  constexpr std::array<float, 3> kSide{1.0F, 0.0F, -1.0F};
  for (std::size_t k = 0; k < 3; ++k) {
    const float t = t_all - 4.0F * static_cast<float>(k);
    if (t < 0.0F) continue;
    const float g = std::min(t / 6.0F, 1.0F);
    const float opacity = g * fade;
    if (!(opacity > 0.0F)) continue;
    const Float2 o{kSide[k] * 0.13F * height * kNormal[0], kSide[k] * 0.13F * height * kNormal[1]};
    const float half_length = (0.4F + 0.6F * g) * 0.3F * height;
    const float half_width = 0.03F * height;
    const auto corner = [&](float along, float across) -> Float2 {
      const float x = o[0] + along * kDir[0] + across * kNormal[0];
      const float y = o[1] + along * kDir[1] + across * kNormal[1];
      return {x / (width / 2.0F), y / (height / 2.0F)};
    };
    ScreenQuad draw;
    draw.texture = "lens_r.bmp";
    draw.color = {1.0F, 0.15F, 0.15F, opacity};
    draw.corners = {corner(half_length, half_width), corner(half_length, -half_width),
                    corner(-half_length, -half_width), corner(-half_length, half_width)};
    draw.uv = {{{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}};
    draw.blend = DrawBlend::Additive{};
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
