#include "kinds/energy_drain.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr DrainChannel drain_fixed(float base) { return DrainChannel{0, base, 0}; }
constexpr DrainChannel kDrainRandomPale{1, 160.0F, 81};

constexpr DrainParams drain_plain(float r, float g, float b) {
  DrainParams p;
  p.red = drain_fixed(r);
  p.green = drain_fixed(g);
  p.blue = drain_fixed(b);
  p.mode = 0;
  p.reach_scale = 1.0F;
  p.tint_mode = 2;
  p.width = 1.7F;
  return p;
}

constexpr DrainParams kBloodDrain = drain_plain(250.0F, 100.0F, 100.0F);
constexpr DrainParams kEnergyDrain = drain_plain(100.0F, 100.0F, 250.0F);
constexpr DrainParams kEnergyDrain2 = [] {
  DrainParams p;
  p.red = kDrainRandomPale;
  p.green = kDrainRandomPale;
  p.blue = drain_fixed(255.0F);
  p.mode = 0;
  p.reach_scale = 0.5F;
  p.tint_mode = 1;
  p.tint = {100.0F, 100.0F, 255.0F};
  p.window_start = 55;
  p.window_end = 65;
  p.additive = true;
  p.width = 1.5F;
  p.width_range = 6;
  return p;
}();
constexpr DrainParams kEnergyDrain3 = [] {
  DrainParams p;
  p.red = kDrainRandomPale;
  p.green = drain_fixed(255.0F);
  p.blue = kDrainRandomPale;
  p.mode = 1;
  p.reach_scale = 0.0F;
  p.tint_mode = 0;
  p.window_start = 50;
  p.window_end = 80;
  p.copy = true;
  p.width = 1.0F;
  p.width_range = 6;
  return p;
}();

constexpr float kDrainStep = 1.0F / 60.0F;
constexpr std::uint32_t kStrandLife = 61;

// A whole number below `range` fixed by `x`; 0 for an empty range.
std::uint32_t strand_pick(std::uint32_t range, std::uint32_t x) {
  if (range == 0) return 0;
  const auto v = common::saturating_cast<std::uint32_t>(static_cast<float>(range) *
                                                        energy_drain::strand_unit(x));
  return std::min(v, range - 1);
}

// -3 to 3, fixed by `x`.
float strand_offset(std::uint32_t x) {
  const std::uint32_t v =
      std::min(common::saturating_cast<std::uint32_t>(energy_drain::strand_unit(x) * 7.0F), 6U);
  return static_cast<float>(static_cast<std::int32_t>(v) - 3);
}

}  // namespace

const DrainParams* drain_params(EffectId id) {
  switch (id) {
    case EffectId::Blooddrain:
      return &kBloodDrain;
    case EffectId::Energydrain:
      return &kEnergyDrain;
    case EffectId::Energydrain2:
      return &kEnergyDrain2;
    case EffectId::Energydrain3:
      return &kEnergyDrain3;
    default:
      return nullptr;
  }
}

float energy_drain::strand_unit(std::uint32_t x) noexcept {
  std::uint32_t h = x * 0x9e3779b9U + 0x6d2b79f5U;
  h ^= h >> 15U;
  h *= 0x858945cdU;
  const std::uint32_t v = (h & 0xffffffU) ^ (h >> 13U);
  return static_cast<float>(v) * (1.0F / 16777216.0F);
}

DrainEffect::DrainEffect(Float3 source, Float3 target, const DrainParams& params)
    : params_(params) {
  Float3 at = source;
  if (params.mode == 0) {
    dx_ = source[0] - target[0];
    dz_ = source[2] - target[2];
    dist_ = std::sqrt(dx_ * dx_ + dz_ * dz_) * params.reach_scale;
    at = target;
  }
  centre_ = {at[0], at[1] - 10.0F, at[2]};
  // Five waves of three, each living 61 steps, never hold more than 15.
  strands_.reserve(15);
}

void DrainEffect::spawn_strand(float w_deg) {
  const std::uint32_t i = strand_index_;
  strand_index_ += 1;
  energy_drain::Strand strand;
  float g = dx_;
  float h = dz_;
  if (params_.mode == 1) {
    g = strand_offset(i ^ 0x11U);
    h = strand_offset(i ^ 0x22U);
  }
  const float phi = std::atan2(g, -h);
  strand.dir_u = -std::sin(phi);
  strand.dir_v = std::cos(phi);
  const auto channel = [i](const DrainChannel& c, std::uint32_t salt) {
    const float extra = c.random == 1 ? static_cast<float>(strand_pick(c.range, i ^ salt)) : 0.0F;
    return (c.base + extra) / 255.0F;
  };
  strand.color = {channel(params_.red, 1), channel(params_.green, 2), channel(params_.blue, 3)};
  strand.width =
      params_.width + static_cast<float>(strand_pick(params_.width_range, i ^ 4U)) * 0.1F;
  strand.origin = centre_;
  strand.theta = w_deg * kDegreesToRadians;
  strand.reach = dist_ / 60.0F * 2.0F;
  strand.progress = 2.0F;
  strand.progress_rate = -1.0F / 15.0F;
  strand.swirl = 0.0F;
  strand.swirl_vel = -2.0F;
  strand.swirl_acc = 1.0F / 15.0F;
  strand.drift = {0.0F, 0.0F, 0.0F};
  strand.trail.fill(centre_);
  strand.age = 0;
  strands_.push_back(strand);
}

void DrainEffect::step() {
  for (energy_drain::Strand& s : strands_) {
    const float swirl = s.swirl + s.swirl_vel;
    s.swirl_vel += s.swirl_acc;
    s.swirl = swirl;
    s.progress += s.progress_rate;
    const float r = s.reach - s.progress;
    s.drift[0] -= r * s.dir_u;
    s.drift[2] -= r * s.dir_v;
    for (std::size_t k = s.trail.size() - 1; k > 0; --k) s.trail[k] = s.trail[k - 1];
    const float sin_theta = std::sin(s.theta);
    s.trail[0] = {s.origin[0] + s.drift[0] - s.dir_v * s.swirl * sin_theta,
                  s.origin[1] + s.drift[1] + s.swirl * std::cos(s.theta),
                  s.origin[2] + s.drift[2] + s.dir_u * s.swirl * sin_theta};
    s.age += 1;
  }
  std::erase_if(strands_, [](const energy_drain::Strand& s) { return s.age >= kStrandLife; });
  while (waves_ <= 4 * params_.mode && steps_ >= waves_) {
    for (const float w : {-90.0F, 0.0F, 90.0F}) spawn_strand(w);
    waves_ += 1;
  }
  steps_ += 1;
}

bool DrainEffect::update(const FrameContext& context) {
  step_acc_ += context.dt;
  while (step_acc_ >= kDrainStep) {
    step_acc_ -= kDrainStep;
    step();
  }
  return waves_ > 4 * params_.mode && strands_.empty();
}

void DrainEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const energy_drain::Strand& s : strands_) {
    for (std::size_t k = 0; k < s.trail.size(); ++k) {
      const auto fk = static_cast<float>(k);
      SpriteParticle draw;
      draw.sprite = "data/sprite/이팩트/particle1";
      draw.frame = s.age / 4U;
      draw.color = {s.color[0], s.color[1], s.color[2], (7.0F - fk) / 7.0F};
      draw.blend = DrawBlend::Additive{};
      draw.position = s.trail[k];
      draw.scale = s.width * (14.0F - fk) / 14.0F;
      list.push(draw);
    }
  }
}

bool DrainEffect::body_window() const noexcept {
  return params_.tint_mode != 2 && steps_ >= params_.window_start && steps_ <= params_.window_end;
}

std::optional<std::array<std::uint8_t, 3>> DrainEffect::body_tint() const {
  if (!body_window()) return std::nullopt;
  if (params_.tint_mode == 1) {
    std::array<std::uint8_t, 3> tint{};
    for (std::size_t i = 0; i < 3; ++i) {
      tint[i] = static_cast<std::uint8_t>(std::clamp(params_.tint[i], 0.0F, 255.0F));
    }
    return tint;
  }
  const std::int64_t v =
      std::min<std::int64_t>(std::max<std::int64_t>(250 - 2 * std::int64_t{steps_}, 0), 255);
  const auto c = static_cast<std::uint8_t>(v);
  return std::array<std::uint8_t, 3>{c, c, 250};
}

bool DrainEffect::body_additive() const { return body_window() && params_.additive; }

std::optional<std::vector<BodyCopy>> DrainEffect::body_copies() const {
  if (!body_window() || !params_.copy) return std::nullopt;
  BodyCopy copy = BodyCopy::starting(1.0F);
  copy.outline = 5.0F + 1.5F * std::sin(static_cast<float>(steps_ % 181U) * kDegreesToRadians);
  copy.color = body_tint().value_or(std::array<std::uint8_t, 3>{255, 255, 255});
  copy.additive = 0;
  copy.behind = 1;
  return std::vector<BodyCopy>{copy};
}

}  // namespace kelvanor::effects
