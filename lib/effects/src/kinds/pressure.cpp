#include "frame_steps.hpp"
#include "quad_uv.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/pressure.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace pressure {

namespace {

constexpr PressureStyle kPressure{.image = "cross_old.bmp",
                                  .flash = "explosive_1_128.bmp",
                                  .start_offset = -115.0F,
                                  .size = 12.0F,
                                  .fall_steps = 32,
                                  .flash_start = 28,
                                  .flash_count = 1,
                                  .shake = 1};
constexpr PressureStyle kSlim{.image = "유저인터페이스/item/레드슬림포션.bmp",
                              .flash = "bbbb.bmp",
                              .flash_green = 0.0F,
                              .flash_blue = 0.0F,
                              .start_offset = -80.0F,
                              .size = 8.0F,
                              .fall_steps = 24,
                              .flash_start = 16,
                              .flash_count = 2};
constexpr PressureStyle kSlim2{.image = "유저인터페이스/item/옐로우슬림포션.bmp",
                               .flash = "bbbb.bmp",
                               .flash_blue = 0.0F,
                               .start_offset = -80.0F,
                               .size = 8.0F,
                               .fall_steps = 24,
                               .flash_start = 16,
                               .flash_count = 1};
constexpr PressureStyle kSlim3{.image = "유저인터페이스/item/화이트슬림포션.bmp",
                               .flash = "bbbb.bmp",
                               .start_offset = -80.0F,
                               .size = 8.0F,
                               .fall_steps = 24,
                               .flash_start = 16,
                               .flash_count = 1};

constexpr std::uint32_t kFadeInSteps = 10;
constexpr std::uint32_t kHoldSteps = 32;  // the last step before the fade-out
constexpr float kFadeIn = 20.0F / 255.0F;
constexpr float kFadeOut = 5.0F / 255.0F;
constexpr float kFallPerStep = 3.0F;
constexpr float kTurnPerStep = 15.0F;  // degrees
constexpr std::size_t kTrailLength = 4;
constexpr std::int64_t kFlashSteps = 30;  // the flash shows on steps 1 to 29 after its start
constexpr std::array<float, 3> kGhostFade{100.0F / 255.0F, 125.0F / 255.0F, 150.0F / 255.0F};

}  // namespace

const PressureStyle* style(EffectId id) {
  switch (id) {
    case EffectId::Pressure:
      return &kPressure;
    case EffectId::Slim:
      return &kSlim;
    case EffectId::Slim2:
      return &kSlim2;
    case EffectId::Slim3:
      return &kSlim3;
    default:
      return nullptr;
  }
}

}  // namespace pressure

PressureEffect::PressureEffect(Float3 point, const PressureStyle& style)
    : style_(style), point_(point), current_{point[0], point[1] + style.start_offset, point[2]} {
  trail_.reserve(pressure::kTrailLength);
  const std::uint32_t seed =
      std::bit_cast<std::uint32_t>(point[0]) ^ std::bit_cast<std::uint32_t>(point[2]) ^ 0x9E3779B9U;
  angle_ = static_cast<float>((lcg_step(seed) >> 16U) % 360U);
}

void PressureEffect::step() {
  if (done_) {
    ++ticks_;
    return;
  }
  ++ticks_;
  if (ticks_ <= pressure::kFadeInSteps) {
    alpha_ = std::min(alpha_ + pressure::kFadeIn, 1.0F);
  } else if (ticks_ > pressure::kHoldSteps) {
    alpha_ -= pressure::kFadeOut;
    if (alpha_ <= 0.0F) {
      alpha_ = 0.0F;
      done_ = true;
    }
  }
  if (ticks_ <= pressure::kHoldSteps && ticks_ <= style_.fall_steps) {
    angle_ = wrap360(angle_ - pressure::kTurnPerStep);
    current_[1] += pressure::kFallPerStep;
  }
  if (trail_.size() == pressure::kTrailLength) trail_.erase(trail_.begin());
  trail_.push_back({current_, angle_, alpha_});
}

bool PressureEffect::update(const FrameContext& context) {
  carry_ += context.dt;
  while (carry_ >= kStepSeconds) {
    carry_ -= kStepSeconds;
    step();
  }
  return done_ && ticks_ >= style_.flash_start &&
         static_cast<std::int64_t>(ticks_ - style_.flash_start) >= pressure::kFlashSteps;
}

void PressureEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const auto image = [&](Float3 position, float angle, float alpha) {
    Billboard draw;
    draw.uv = kWholeTextureUvs;
    draw.color = {style_.image_color[0], style_.image_color[1], style_.image_color[2], alpha};
    draw.texture = style_.image;
    draw.width = style_.size * 1.4142135F;
    draw.height = draw.width;
    draw.position = position;
    draw.rotation = angle * kDegreesToRadians;
    draw.blend = DrawBlend::Alpha{};
    list.push(draw);
  };
  if (!done_) {
    // The second, third and fourth newest places, ever fainter.
    for (std::size_t back = 2; back <= pressure::kTrailLength; ++back) {
      if (trail_.size() < back) break;
      const pressure::TrailSample& sample = trail_[trail_.size() - back];
      const float alpha = sample.alpha - pressure::kGhostFade[back - 2];
      if (alpha > 0.0F) image(sample.position, sample.angle, alpha);
    }
    if (alpha_ > 0.0F) image(current_, angle_, alpha_);
  }

  const std::int64_t d =
      static_cast<std::int64_t>(ticks_) - static_cast<std::int64_t>(style_.flash_start);
  if (d < 1 || d >= pressure::kFlashSteps) return;
  const float df = static_cast<float>(d);
  const float q = std::pow(1.07F, df) * 15.0F * 0.9F;
  const float a =
      d <= 9 ? df / 10.0F * (20.0F / 255.0F) : (1.0F - (df - 10.0F) / 20.0F) * (20.0F / 255.0F);
  const float x = point_[0];
  const float y = point_[1] - 5.0F;
  const float z = point_[2];
  WorldQuad flash;
  flash.texture = style_.flash;
  flash.corners = {{{x + q, y, z}, {x, y, z + q}, {x - q, y, z}, {x, y, z - q}}};
  flash.uv = {{{0.0F, 1.0F}, {1.0F, 1.0F}, {1.0F, 0.0F}, {0.0F, 0.0F}}};
  flash.color = {style_.flash_red, style_.flash_green, style_.flash_blue, a};
  flash.blend = DrawBlend::Additive{};
  flash.bucket_flag = 0;
  for (std::uint32_t i = 0; i < style_.flash_count; ++i) list.push(flash);
}

std::optional<CameraShake> PressureEffect::take_camera_shake() {
  if (style_.shake != 1 || done_ || ticks_ <= pressure::kHoldSteps || shake_given_)
    return std::nullopt;
  shake_given_ = true;
  return CameraShake{1.5F, 350};
}

}  // namespace kelvanor::effects
