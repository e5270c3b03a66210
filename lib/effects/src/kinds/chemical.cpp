#include "kinds/chemical.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <bit>
#include <cmath>

namespace kelvanor::effects {

namespace {

using models::enums::EffectId;

constexpr ChemicalTint kPaleYellowTint(float from, float to) {
  return ChemicalTint{{255, 255, 150}, from, to};
}

// tint, shake frame, sound, sound frame, groups, delay, style, level
const ChemicalParams kChemicalProtection{
    std::nullopt, std::nullopt, std::nullopt, 0.0F, 1, 0.0F, 0, 0};
const ChemicalParams kMgAttack2{
    kPaleYellowTint(0.0F, 60.0F), std::nullopt, std::nullopt, 0.0F, 1, 0.0F, 0, 0};
const ChemicalParams kChemical2{
    kPaleYellowTint(20.0F, 120.0F), 44.0F, "effect\\뇌격쇄.wav", 44.0F, 1, 40.0F, 1, 0};
const ChemicalParams kChemical3{std::nullopt, std::nullopt, std::nullopt, 0.0F, 4, 0.0F, 2, 0};
const ChemicalParams kChemical2Dash{
    kPaleYellowTint(20.0F, 100.0F), 44.0F, std::nullopt, 0.0F, 4, 0.0F, 2, 10};
const ChemicalParams kChemical4{
    std::nullopt, std::nullopt, "effect\\피어싱샷.wav", 28.0F, 4, 0.0F, 2, 20};
const ChemicalParams kSmAtk1{
    kPaleYellowTint(0.0F, 60.0F), std::nullopt, std::nullopt, 0.0F, 1, 0.0F, 2, 10};
const ChemicalParams kSmAtk2{
    kPaleYellowTint(0.0F, 60.0F), std::nullopt, std::nullopt, 0.0F, 4, 0.0F, 2, 10};
const ChemicalParams kSmAtk34{
    kPaleYellowTint(0.0F, 60.0F), std::nullopt, std::nullopt, 0.0F, 8, 0.0F, 2, 10};

struct ChemicalFade {
  float in_rate;
  float in_end;
  float out_rate;
  float out_start;
};

ChemicalFade chemical_fade(std::uint8_t style, std::uint8_t level) {
  switch (style) {
    case 0:
      return {18.0F, 10.0F, 15.0F, 20.0F};
    case 1:
      return {4.0F, 20.0F, 2.0F, 50.0F};
    default:
      return level >= 10 ? ChemicalFade{20.0F, 10.0F, 2.0F, 20.0F}
                         : ChemicalFade{12.0F, 10.0F, 4.0F, 20.0F};
  }
}

// Streak colours of style 2 by level band (below 10, below 20, above), RGB
// bytes.
constexpr std::array<std::array<std::array<std::uint8_t, 3>, 3>, 3> kStreakColours{{
    {{{225, 225, 255}, {205, 205, 255}, {185, 185, 255}}},
    {{{255, 255, 225}, {255, 255, 205}, {255, 255, 185}}},
    {{{225, 255, 225}, {205, 255, 205}, {185, 255, 185}}},
}};

std::size_t chem_level_band(std::uint8_t level) { return level < 10 ? 0U : (level < 20 ? 1U : 2U); }

Float3 chem_normalize(Float3 v) {
  const float len = std::max(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 1e-6F);
  return {v[0] / len, v[1] / len, v[2] / len};
}

Float3 chem_cross(Float3 a, Float3 b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

constexpr CornerUvs kChemicalUv{Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}, Float2{1.0F, 0.0F},
                                Float2{0.0F, 0.0F}};

}  // namespace

std::uint32_t ChemicalParams::total_duration_ms() const noexcept {
  const ChemicalFade fade = chemical_fade(style, level);
  float full_fade_out = 0.0F;
  switch (style) {
    case 0:
      full_fade_out = 180.0F / 15.0F;
      break;
    case 1:
      full_fade_out = 80.0F / 2.0F;
      break;
    default:
      full_fade_out = level >= 10 ? 200.0F / 2.0F : 120.0F / 4.0F;
      break;
  }
  return common::saturating_cast<std::uint32_t>((fade.out_start + delay + full_fade_out) / 60.0F *
                                                1000.0F);
}

const ChemicalParams* chemical_params(EffectId id) {
  switch (id) {
    case EffectId::Chemicalprotection:
      return &kChemicalProtection;
    case EffectId::Mgattack2:
      return &kMgAttack2;
    case EffectId::Chemical2:
      return &kChemical2;
    case EffectId::Chemical3:
      return &kChemical3;
    case EffectId::Chemical2dash:
      return &kChemical2Dash;
    case EffectId::Chemical4:
      return &kChemical4;
    case EffectId::Smatk1:
      return &kSmAtk1;
    case EffectId::Smatk2:
      return &kSmAtk2;
    case EffectId::Smatk3:
    case EffectId::Smatk4:
      return &kSmAtk34;
    default:
      return nullptr;
  }
}

ChemicalEffect::ChemicalEffect(Float3 source, Float3 target, const ChemicalParams& params)
    : params_(params) {
  // atan2(0, 0) is 0: coincident points face +z.
  const float a = std::atan2(target[0] - source[0], target[2] - source[2]);
  forward_ = {std::sin(a), 0.0F, std::cos(a)};
  right_ = {std::cos(a), 0.0F, -std::sin(a)};
  centre_ = params.style == 2 ? source : Float3{source[0], source[1] - 9.0F, source[2]};
  rng_ = 1U + ((std::bit_cast<std::uint32_t>(source[0]) ^ std::bit_cast<std::uint32_t>(source[2]) ^
                0x0C4E3A1CU) *
               0x9E3779B9U);
  const ChemicalFade fade = chemical_fade(params.style, params.level);
  fade_in_rate_ = fade.in_rate;
  fade_in_end_ = fade.in_end;
  fade_out_rate_ = fade.out_rate;
  fade_out_start_ = fade.out_start;
  strong_ = params.level >= 10;
}

void ChemicalEffect::spawn_streaks() {
  streaks_.reserve(static_cast<std::size_t>(params_.count) * 8U);
  const std::uint8_t level = params_.level;
  const std::size_t band = chem_level_band(level);
  for (std::uint32_t group = 0; group < params_.count; ++group) {
    for (int set = 0; set < 2; ++set) {
      const float side = set == 0 ? -1.0F : 1.0F;
      for (int j = 0; j < 4; ++j) {
        const auto fj = static_cast<float>(j);
        chemical::Streak s;
        switch (params_.style) {
          case 0:
            s.angle = (90.0F * fj + (set == 0 ? 30.0F : 60.0F)) * kDegreesToRadians;
            s.length = 100.0F;
            s.r = s.g = s.b = 1.0F;
            break;
          case 1:
            s.lateral = side * (2.5F * fj + 15.0F);
            s.half_width = 1.0F;
            s.r = s.g = s.b = 1.0F;
            break;
          default: {
            const std::uint32_t u = lcg_step(rng_);
            const std::uint32_t w = lcg_step3(u);
            const std::uint32_t u1 = lcg_step(u);
            if (band == 0) {
              s.half_width = static_cast<float>(u1 & 3U) * 0.1F + 0.3F;
            } else if (band == 1) {
              s.half_width = static_cast<float>(u1 % 6U) * 0.1F + 0.5F;
            } else {
              s.half_width = static_cast<float>(u1 & 3U) * 0.1F + 0.4F;
            }
            constexpr std::array<float, 3> kLengthBase{20.0F, 40.0F, 30.0F};
            s.length = static_cast<float>(lcg_step2(u) % 31U) + kLengthBase[band];
            s.speed = band == 1 ? 1.0F + static_cast<float>(w % 11U) * 0.1F
                                : 1.5F + static_cast<float>(w % 21U) * 0.1F;
            const auto& colour = kStreakColours[band][lcg_step(w) % 3U];
            s.r = static_cast<float>(colour[0]) / 255.0F;
            s.g = static_cast<float>(colour[1]) / 255.0F;
            s.b = static_cast<float>(colour[2]) / 255.0F;
            rng_ = lcg_step2(w);
            s.phase = static_cast<float>(rng_ % 200U);
            s.lateral = side * (static_cast<float>(u % 11U) + 15.0F);
            break;
          }
        }
        streaks_.push_back(s);
      }
    }
  }
}

void ChemicalEffect::run_step() {
  step_ += 1.0F;
  frame_acc_ -= 1.0F;
  if (!spawned_ && step_ >= params_.delay) {
    spawn_streaks();
    spawned_ = true;
  }
  for (chemical::Streak& s : streaks_) {
    s.age += 1.0F;
    if (params_.style == 2) {
      if (strong_) s.speed += 0.05F;
      s.phase += s.speed;
      if (s.phase >= 200.0F) s.phase -= 200.0F;
    }
    if (s.age <= fade_in_end_) {
      s.alpha += fade_in_rate_;
    } else if (s.age > fade_out_start_) {
      s.alpha = std::max(s.alpha - fade_out_rate_, 0.0F);
    }
  }
  if (params_.sfx && !sfx_sent_ && step_ >= params_.sfx_frame) {
    pending_sfx_ = params_.sfx;
    sfx_sent_ = true;
  }
}

bool ChemicalEffect::update(const FrameContext& context) {
  frame_acc_ += context.dt * 60.0F;
  while (frame_acc_ >= 1.0F) run_step();
  return spawned_ && std::all_of(streaks_.begin(), streaks_.end(), [&](const chemical::Streak& s) {
           return s.age > fade_out_start_ && s.alpha <= 0.0F;
         });
}

std::array<Float3, 4> ChemicalEffect::spoke_corners(const EffectView& view, float angle,
                                                    float half_opening_deg, float length) const {
  const Float3 f = chem_normalize(
      {view.target[0] - view.eye[0], view.target[1] - view.eye[1], view.target[2] - view.eye[2]});
  const Float3 screen_right = chem_normalize(chem_cross(f, view.up));
  const Float3 screen_up = chem_normalize(chem_cross(screen_right, f));
  const float c = half_opening_deg * kDegreesToRadians;
  const auto tip = [&](float m) {
    const float a = std::cos(m);
    const float b = std::sin(m);
    Float3 p{};
    for (std::size_t i = 0; i < 3; ++i) {
      p[i] = centre_[i] + length * (a * screen_right[i] + b * screen_up[i]);
    }
    return p;
  };
  return {centre_, tip(angle - c), tip(angle + c), centre_};
}

void ChemicalEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  for (const chemical::Streak& s : streaks_) {
    if (!(s.alpha > 0.0F)) continue;
    if (params_.style == 0) {
      const float a = std::min(s.alpha / 255.0F * 2.5F, 1.0F);
      WorldQuad quad;
      quad.texture = "shockwave_c.bmp";
      quad.uv = kChemicalUv;
      quad.blend = DrawBlend::Additive{};
      quad.bucket_flag = 1;
      quad.corners = spoke_corners(view, s.angle, 3.0F, s.length);
      quad.color = {1.0F, 1.0F, 1.0F, std::min(a * 0.5F, 1.0F)};
      list.push(quad);
      quad.corners = spoke_corners(view, s.angle, 5.0F, s.length);
      quad.color = {130.0F / 255.0F, 130.0F / 255.0F, 1.0F, a};
      list.push(quad);
      continue;
    }
    const bool slash = params_.style == 1;
    const float y = slash ? centre_[1] : centre_[1] - 6.0F;
    const float p0 = slash ? 100.0F : s.phase + s.length - 100.0F;
    const float p1 = slash ? -100.0F : s.phase - 100.0F;
    const auto point = [&](float p, float q) {
      return Float3{centre_[0] + p * forward_[0] + q * right_[0],
                    y + p * forward_[1] + q * right_[1],
                    centre_[2] + p * forward_[2] + q * right_[2]};
    };
    WorldQuad quad;
    quad.texture = slash ? "slash01.tga" : (params_.level < 10 ? "line3.tga" : "line3y.tga");
    quad.corners = {point(p0, s.lateral - s.half_width), point(p1, s.lateral - s.half_width),
                    point(p1, s.lateral + s.half_width), point(p0, s.lateral + s.half_width)};
    quad.uv = kChemicalUv;
    quad.color = {s.r, s.g, s.b, s.alpha / 255.0F};
    quad.blend = DrawBlend::Alpha{};
    list.push(quad);
  }
}

std::optional<std::array<std::uint8_t, 3>> ChemicalEffect::body_tint() const {
  if (params_.tint && params_.tint->from <= step_ && step_ <= params_.tint->to) {
    return params_.tint->color;
  }
  return std::nullopt;
}

std::optional<std::string> ChemicalEffect::take_sfx_request() {
  if (!pending_sfx_) return std::nullopt;
  std::string sound(*pending_sfx_);
  pending_sfx_.reset();
  return sound;
}

std::optional<CameraShake> ChemicalEffect::take_camera_shake() {
  if (!params_.shake_frame || shake_sent_ || !(step_ >= *params_.shake_frame)) return std::nullopt;
  shake_sent_ = true;
  return CameraShake{1.6F, 600};
}

}  // namespace kelvanor::effects
