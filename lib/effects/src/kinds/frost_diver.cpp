#include "kinds/frost_diver.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/spike_util.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kelvanor::effects {

namespace {

using models::enums::EffectId;

constexpr FrostDiverStyle kFrostDiver{
    "ice.tga", 3,    5,     0.3F, 0.6F, 7.0F,  10.0F,
    3.0F,      8.0F, 14.0F, 1.0F, 5.0F, 40.0F, DrawBlend::Additive{}};
constexpr FrostDiverStyle kFrostDiver2{
    "ice.tga", 8,    8,    0.6F, 1.4F, 4.0F,  6.5F,
    1.5F,      5.0F, 0.0F, 1.0F, 5.0F, 40.0F, DrawBlend::Additive{}};
constexpr FrostDiverStyle kGrimTooth{
    "stone.bmp", 3,    6,     0.18F, 0.3F, 2.5F,  4.0F,
    2.0F,        5.0F, 18.0F, 3.0F,  2.0F, 40.0F, DrawBlend::Alpha{}};

// A spike rises during its first third of a second.
constexpr float kIceSpikeRiseSeconds = 0.33333334F;
constexpr float kIceSpikeSpeed = 10.8F;
constexpr float kIceSpikeAlpha = 200.0F / 255.0F;

}  // namespace

const FrostDiverStyle* frost_diver_style(EffectId id) {
  switch (id) {
    case EffectId::Frostdiver:
      return &kFrostDiver;
    case EffectId::Frostdiver2:
      return &kFrostDiver2;
    case EffectId::Grimtooth:
      return &kGrimTooth;
    default:
      return nullptr;
  }
}

FrostDiverEffect::FrostDiverEffect(Float3 origin, Float3 target, const FrostDiverStyle& style)
    : style_(style), centre_(origin) {
  const float dx = target[0] - origin[0];
  const float dz = target[2] - origin[2];
  const float m = std::sqrt(dx * dx + dz * dz);
  float sin_h = 0.0F;
  float cos_h = 1.0F;
  if (m > 0.001F) {
    const float heading = std::atan2(dx, dz);
    sin_h = std::sin(heading);
    cos_h = std::cos(heading);
  }
  seed_ = std::bit_cast<std::uint32_t>(origin[0]) ^
          std::rotl(std::bit_cast<std::uint32_t>(origin[2]), 11) ^ 0x9E3779B9U;
  // An endless distance (a broken position) would never reach its end: such
  // a spell gets the cluster.
  if (style_.path_start < m && std::isfinite(m)) {
    for (float c = 2.0F;; c += 2.0F) {
      const float at = std::min(c, m);
      if (at >= style_.path_start) {
        path_.push_back(at >= m
                            ? Float3{target[0], origin[1], target[2]}
                            : Float3{origin[0] + sin_h * at, origin[1], origin[2] + cos_h * at});
      }
      if (at >= m) break;
    }
  }
  if (!path_.empty()) {
    count_ = static_cast<std::uint32_t>(path_.size());
  } else {
    count_ = style_.count_min;
    if (style_.count_min < style_.count_max) {
      const std::uint32_t next = lcg_step(seed_);
      count_ += next % (style_.count_max - style_.count_min + 1U);
      seed_ = next;
    }
  }
  spikes_.reserve(count_);
  if (style_.cluster_frames <= 0.0F) {
    for (std::uint32_t i = 0; i < count_; ++i) spawn_one();
  }
}

void FrostDiverEffect::spawn_one() {
  Float3 base{};
  std::uint32_t b = seed_;
  if (created_ < path_.size()) {
    base = path_[created_];
  } else {
    const std::uint32_t s1 = lcg_step(seed_);
    b = lcg_step(s1);
    const float a = 6.2831855F * lcg_unit(s1);
    const float r = style_.radius_min + (style_.radius_max - style_.radius_min) * lcg_unit(b);
    base = {centre_[0] + std::cos(a) * r, centre_[1], centre_[2] + std::sin(a) * r};
  }
  const std::uint32_t b1 = lcg_step(b);
  const std::uint32_t b2 = lcg_step(b1);
  const std::uint32_t b3 = lcg_step(b2);
  seed_ = lcg_step(b3);
  frost_diver::IceSpike spike;
  spike.heading = 360.0F * lcg_unit(b1);
  spike.elevation = 80.0F + 20.0F * lcg_unit(b2);
  spike.half_width = style_.width_min + lcg_unit(b3) * (style_.width_max - style_.width_min);
  spike.height = style_.height_min + lcg_unit(seed_) * (style_.height_max - style_.height_min);
  const float el = spike.elevation * kDegreesToRadians;
  const float hd = spike.heading * kDegreesToRadians;
  spike.velocity = {kIceSpikeSpeed * std::cos(el) * std::sin(hd), kIceSpikeSpeed * -std::sin(el),
                    kIceSpikeSpeed * std::cos(el) * std::cos(hd)};
  spike.point = base;
  spike.life = style_.life_frames / 60.0F;
  spikes_.push_back(spike);
  ++created_;
}

bool FrostDiverEffect::update(const FrameContext& context) {
  const float dt = context.dt;
  elapsed_ += dt;
  for (frost_diver::IceSpike& spike : spikes_) {
    const float g =
        spike.age >= kIceSpikeRiseSeconds ? 0.0F : std::min(dt, kIceSpikeRiseSeconds - spike.age);
    for (std::size_t i = 0; i < 3; ++i) spike.point[i] += spike.velocity[i] * g;
    spike.age += dt;
  }
  const float d = path_.empty() ? style_.cluster_frames
                                : static_cast<float>(count_) * style_.frames_per_path_spike;
  if (d > 0.0F) {
    const auto due = common::saturating_cast<std::uint32_t>(
        std::floor(static_cast<float>(count_) * elapsed_ / (d / 60.0F)));
    const std::uint32_t wanted = std::min(count_, due);
    while (created_ < wanted) spawn_one();
  }
  std::erase_if(spikes_,
                [](const frost_diver::IceSpike& spike) { return spike.age >= spike.life; });
  return elapsed_ >= (d + style_.life_frames) / 60.0F && spikes_.empty();
}

void FrostDiverEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const frost_diver::IceSpike& spike : spikes_) {
    const float alpha = fade_tail_alpha(spike.age, spike.life, kIceSpikeAlpha, 10.0F);
    QuadHorn horn;
    horn.color = {1.0F, 1.0F, 1.0F, alpha};
    horn.texture = style_.texture;
    horn.position = spike.point;
    horn.half_width = spike.half_width;
    horn.height = spike.height;
    horn.elevation_degrees = spike.elevation;
    horn.heading_degrees = spike.heading;
    horn.blend = style_.blend;
    list.push(horn);
  }
}

}  // namespace kelvanor::effects
