#include "body_copy.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/body_tint.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr BodyTintParams tint_preset(TintMode mode, float start, float window_end, float life_end,
                                     float copy_alpha, bool additive) {
  BodyTintParams p;
  p.mode = mode;
  p.start_frame = start;
  p.window_end = window_end;
  p.life_end = life_end;
  p.copy_alpha = copy_alpha;
  p.additive = additive;
  return p;
}

constexpr TintMode tint_fixed(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return TintMode{TintModeKind::Fixed, {r, g, b}, 0.0F, 0.0F};
}
constexpr TintMode tint_pulse(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return TintMode{TintModeKind::Pulse, {r, g, b}, 0.0F, 0.0F};
}
constexpr TintMode tint_shine(std::array<std::uint8_t, 3> color, float rate, float cap) {
  return TintMode{TintModeKind::Shine, color, rate, cap};
}
constexpr TintMode tint_strobe(std::array<std::uint8_t, 3> color, float interval) {
  return TintMode{TintModeKind::Strobe, color, interval, 0.0F};
}

constexpr std::array<std::uint8_t, 3> kTintShineBlue{5, 5, 255};
constexpr std::array<std::uint8_t, 3> kTintShineRed{255, 5, 5};
constexpr float kTintShineUncapped = 1'000'000'000.0F;

const BodyTintParams kRedBodyTint = [] {
  BodyTintParams p = tint_preset(tint_fixed(255, 100, 100), 0, 120, 120, 0, true);
  p.takes_duration = true;
  return p;
}();
const BodyTintParams kTransBlueBodyTint =
    tint_preset({TintModeKind::BlueFade, {}, 0.0F, 0.0F}, 0, 200, 200, 0, false);
const BodyTintParams kMagicCrasherTint = [] {
  BodyTintParams p = tint_preset({TintModeKind::Random, {}, 0.0F, 0.0F}, 30, 60, 60, 1, false);
  p.shake_frame = 30.0F;
  p.sfx_frame = 25.0F;
  p.sfx = "effect\\매직 크래쉬.wav";
  return p;
}();
const BodyTintParams kMagicCrasher2Tint =
    tint_preset({TintModeKind::Random, {}, 0.0F, 0.0F}, 0, 60, 60, 0, false);
const BodyTintParams kLinkLightTint = tint_preset(tint_fixed(200, 150, 50), 40, 70, 70, 1, false);
const BodyTintParams kFalconAssaultTint = [] {
  BodyTintParams p = tint_preset(tint_fixed(255, 255, 255), 30, 50, 54, 0.8F, false);
  p.shake_frame = 30.0F;
  p.yaw_rate = 0.5235988F;
  p.blink = std::pair{10.0F, 5.0F};
  return p;
}();
const BodyTintParams kPinkBodyTint = [] {
  BodyTintParams p = tint_preset(tint_fixed(255, 89, 182), 0, 120, 120, 0, true);
  p.outline_copy = std::pair{16.0F, 0.4F};
  p.takes_duration = true;
  return p;
}();
const BodyTintParams kRejectSwordTint = [] {
  BodyTintParams p = tint_preset(tint_pulse(150, 150, 150), 0, 96, 96, 0, false);
  p.str_name = "sword";
  return p;
}();
const BodyTintParams kChemicalBodyTint = tint_preset(tint_pulse(0, 0, 255), 0, 96, 96, 0, false);
const BodyTintParams kYellowPulseTint = tint_preset(tint_pulse(250, 250, 100), 0, 96, 96, 0, false);
const BodyTintParams kDoubleCastBodyTint = tint_preset(tint_pulse(255, 0, 0), 0, 96, 96, 0, false);
const BodyTintParams kGreenBodyTint = tint_preset(tint_pulse(0, 255, 0), 0, 96, 96, 0, false);
const BodyTintParams kHitBodyTint =
    tint_preset({TintModeKind::HitFlash, {}, 0.0F, 0.0F}, 0, 15, 15, 0, false);
const BodyTintParams kBlueBodyTint =
    tint_preset(tint_shine(kTintShineBlue, 1.0F / 3.0F, kTintShineUncapped), 0, 150, 150, 0, false);
const BodyTintParams kRedLightBodyTint =
    tint_preset(tint_shine(kTintShineRed, 0.125F, 25.0F), 0, 200, 200, 0, false);
const BodyTintParams kRedHitTint =
    tint_preset(tint_shine(kTintShineRed, 3.0F, kTintShineUncapped), 0, 18, 18, 0, false);
const BodyTintParams kBlueHitTint =
    tint_preset(tint_shine(kTintShineBlue, 3.0F, kTintShineUncapped), 0, 18, 18, 0, false);
const BodyTintParams kMadnessBlueTint =
    tint_preset(tint_strobe(kTintShineBlue, 4.0F), 0, 60, 60, 0, false);
const BodyTintParams kMadnessRedTint =
    tint_preset(tint_strobe(kTintShineRed, 4.0F), 0, 60, 60, 0, false);

std::uint8_t tint_channel(float value) {
  return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0F, 255.0F));
}

}  // namespace

const BodyTintParams* body_tint_params(EffectId id) {
  switch (id) {
    case EffectId::Redbody:
      return &kRedBodyTint;
    case EffectId::Transbluebody:
      return &kTransBlueBodyTint;
    case EffectId::Magiccrasher:
      return &kMagicCrasherTint;
    case EffectId::Magiccrasher2:
      return &kMagicCrasher2Tint;
    case EffectId::Linklight:
      return &kLinkLightTint;
    case EffectId::Falconassault:
      return &kFalconAssaultTint;
    case EffectId::Pinkbody:
      return &kPinkBodyTint;
    case EffectId::Rejectsword:
      return &kRejectSwordTint;
    case EffectId::Chemicalbody:
      return &kChemicalBodyTint;
    case EffectId::Piercebody:
    case EffectId::Memorize:
    case EffectId::Shrink:
      return &kYellowPulseTint;
    case EffectId::Doublecastbody:
      return &kDoubleCastBodyTint;
    case EffectId::Greenbody:
      return &kGreenBodyTint;
    case EffectId::Hitbody:
      return &kHitBodyTint;
    case EffectId::Bluebody:
      return &kBlueBodyTint;
    case EffectId::Redlightbody:
      return &kRedLightBodyTint;
    case EffectId::RedHit:
      return &kRedHitTint;
    case EffectId::BlueHit:
      return &kBlueHitTint;
    case EffectId::MadnessBlue:
      return &kMadnessBlueTint;
    case EffectId::MadnessRed:
      return &kMadnessRedTint;
    default:
      return nullptr;
  }
}

BodyTintEffect::BodyTintEffect(const BodyTintParams& params, std::optional<float> life_frames)
    : params_(params), life_frames_(params.takes_duration ? life_frames : std::nullopt) {}

bool BodyTintEffect::update(const FrameContext& context) {
  const float previous = elapsed_;
  elapsed_ += context.dt * 60.0F;
  if (params_.shake_frame && previous < *params_.shake_frame && elapsed_ >= *params_.shake_frame) {
    shake_pending_ = true;
  }
  if (params_.sfx && previous < params_.sfx_frame && elapsed_ >= params_.sfx_frame) {
    sfx_pending_ = true;
  }
  return elapsed_ >= life_frames_.value_or(params_.life_end);
}

void BodyTintEffect::collect_draws(EffectDrawList& /*list*/, const EffectView& /*view*/) const {}

bool BodyTintEffect::in_window() const noexcept {
  return params_.start_frame <= elapsed_ && elapsed_ < life_frames_.value_or(params_.window_end);
}

std::optional<std::array<std::uint8_t, 3>> BodyTintEffect::current_color() const {
  if (!in_window()) return std::nullopt;
  switch (params_.mode.kind) {
    case TintModeKind::Fixed:
      return params_.mode.color;
    case TintModeKind::BlueFade: {
      const auto v =
          static_cast<std::uint8_t>(std::clamp(255.0F - (elapsed_ + 50.0F), 0.0F, 255.0F));
      return std::array<std::uint8_t, 3>{v, v, 255};
    }
    case TintModeKind::Random: {
      const std::uint32_t s = whole_frames(elapsed_) * 0x9E3779B1U + 1U;
      const std::uint32_t x1 = xorshift32(s);
      const std::uint32_t x2 = xorshift32(x1);
      const std::uint32_t x3 = xorshift32(x2);
      return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x1 >> 24U),
                                         static_cast<std::uint8_t>(x2 >> 24U),
                                         static_cast<std::uint8_t>(x3 >> 24U)};
    }
    default:
      return std::nullopt;
  }
}

std::pair<bool, std::optional<std::array<std::uint8_t, 3>>> BodyTintEffect::pulse_render() const {
  const float e = elapsed_;
  if (e < 44.0F) {
    if (e >= 12.0F && e < 20.0F) return {false, std::nullopt};
    const float t = e < 12.0F ? e : e - 20.0F;
    float m = std::fmod(t, 6.0F);
    if (m < 0.0F) m += 6.0F;
    if (m < 3.0F) return {true, kBodyWhite};
    return {false, std::nullopt};
  }
  const float f = e < 56.0F ? std::clamp((e - 44.0F) / 12.0F, 0.0F, 1.0F)
                            : std::clamp((96.0F - e) / 40.0F, 0.0F, 1.0F);
  std::array<std::uint8_t, 3> color{};
  for (std::size_t i = 0; i < 3; ++i) {
    color[i] = tint_channel((static_cast<float>(params_.mode.color[i]) - 255.0F) * f + 255.0F);
  }
  return {false, color};
}

std::optional<std::string> BodyTintEffect::str_overlay() const {
  if (!params_.str_name) return std::nullopt;
  return std::string(*params_.str_name);
}

std::optional<std::array<std::uint8_t, 3>> BodyTintEffect::body_tint() const {
  if (params_.mode.kind == TintModeKind::Pulse) return pulse_render().second;
  if (params_.copy_alpha > 0.0F) return std::nullopt;
  return current_color();
}

bool BodyTintEffect::body_additive() const {
  if (params_.mode.kind == TintModeKind::Pulse) return pulse_render().first;
  return params_.additive && in_window();
}

std::optional<std::string> BodyTintEffect::take_sfx_request() {
  if (!sfx_pending_ || !params_.sfx) return std::nullopt;
  sfx_pending_ = false;
  return std::string(*params_.sfx);
}

std::optional<CameraShake> BodyTintEffect::take_camera_shake() {
  if (!shake_pending_) return std::nullopt;
  shake_pending_ = false;
  return CameraShake{1.6F, 600};
}

std::optional<float> BodyTintEffect::body_yaw() const {
  // The turn runs to the preset's own end even where a duration ends the
  // window earlier or later.
  if (!params_.yaw_rate || !(params_.start_frame <= elapsed_ && elapsed_ < params_.life_end)) {
    return std::nullopt;
  }
  return (elapsed_ - params_.start_frame) * *params_.yaw_rate;
}

std::optional<BodyVertical> BodyTintEffect::body_vertical() const {
  if (!(params_.body_alpha < 1.0F) || !in_window()) return std::nullopt;
  return BodyVertical{0.0F, params_.body_alpha, 1.0F};
}

std::optional<std::vector<BodyCopy>> BodyTintEffect::body_copies() const {
  const TintMode& mode = params_.mode;
  switch (mode.kind) {
    case TintModeKind::HitFlash: {
      const float e = elapsed_;
      float v = 0.0F;
      if (e <= 5.0F) {
        v = 50.0F * e;
      } else if (e <= 8.0F) {
        v = 255.0F;
      } else if (e <= 11.0F) {
        v = 255.0F - 80.0F * (e - 8.0F);
      } else {
        return std::nullopt;
      }
      return std::vector<BodyCopy>{
          body_copy(std::clamp(v / 255.0F, 0.0F, 1.0F), kBodyWhite, true, false)};
    }
    case TintModeKind::Shine: {
      const float t = std::min(mode.p * elapsed_, mode.q);
      if (!(t <= 50.0F)) return std::nullopt;
      const BodyCopy copy =
          body_copy(std::clamp(body_glow_ramp(t) / 255.0F, 0.0F, 1.0F), mode.color, true, false);
      return std::vector<BodyCopy>{copy, copy};
    }
    case TintModeKind::Strobe: {
      const std::uint32_t n = std::max(whole_frames(mode.p), 1U);
      if (whole_frames(std::floor(elapsed_)) % n != 0) return std::nullopt;
      const BodyCopy copy = body_copy(160.0F / 255.0F, mode.color, true, false);
      return std::vector<BodyCopy>{copy, copy};
    }
    default:
      break;
  }
  std::vector<BodyCopy> copies;
  const auto color = current_color();
  if (params_.copy_alpha > 0.0F && color) {
    bool lit = true;
    if (params_.blink) {
      const auto [period, lit_length] = *params_.blink;
      float m = std::fmod(elapsed_, period);
      if (m < 0.0F) m += std::fabs(period);
      lit = m < lit_length;
    }
    if (lit) copies.push_back(body_copy(params_.copy_alpha, *color, true, false));
  }
  if (params_.outline_copy && in_window()) {
    BodyCopy copy =
        body_copy(params_.outline_copy->second, color.value_or(kBodyWhite), false, true);
    copy.outline = params_.outline_copy->first;
    copies.push_back(copy);
  }
  if (copies.empty()) return std::nullopt;
  return copies;
}

}  // namespace kelvanor::effects
