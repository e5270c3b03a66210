#include "frame_steps.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/factory.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/saint_casting.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

namespace kelvanor::effects {

namespace saint_casting {

namespace {

constexpr float kSaintDefaultLife = 56.0F;
constexpr float kSaintLateAlphas[8] = {180, 135, 90, 45, 160, 115, 70, 25};
constexpr float kSaintStartDegs[4] = {180, 270, 0, 90};
constexpr std::int32_t kSaintDelays[4] = {0, -5, -10, -15};
constexpr float kSaintWaveSpeeds[4] = {1, 1, 2, 2};
constexpr float kSaintWavePhases[4] = {0, 90, 180, 270};

}  // namespace

Emitters seed_emitters(const SaintCastingParams& params, float life) {
  const bool late = life > 60.0F;
  Emitters emitters;
  for (std::size_t k = 0; k < emitters.size(); ++k) {
    const std::size_t q = k % 4;
    Emitter& e = emitters[k];
    if (params.textures) {
      e.texture = k < 4 ? params.textures->first : params.textures->second;
    } else {
      e.texture = params.texture;
    }
    e.radius = 4.1F;
    e.tilt_deg = 80.0F;
    e.alpha = late ? kSaintLateAlphas[k] : 0.0F;
    e.start_deg = kSaintStartDegs[q];
    e.base_height = params.heights[q];
    e.age = late ? 0 : kSaintDelays[q];
    e.wave_speed = kSaintWaveSpeeds[q];
    e.wave_phase_deg = kSaintWavePhases[q];
    e.profile.fill(0.0F);
  }
  return emitters;
}

}  // namespace saint_casting

namespace {

// One step of one emitter; `restart_before` is the age from which a faded
// emitter no longer restarts.
void step_saint_emitter(saint_casting::Emitter& e, const SaintCastingParams& params,
                        std::int32_t restart_before) {
  const std::int32_t a = e.age;
  if (a == std::numeric_limits<std::int32_t>::max()) return;
  e.age = a + 1;
  if (a < 0) return;
  e.radius += 0.07F;
  const float t = e.tilt_deg - 1.0F;
  float base = e.alpha;
  if (t < 10.0F) {
    // Leaned flat: it stays dark until it restarts.
    e.tilt_deg = 10.0F;
    base = 0.0F;
  } else {
    e.tilt_deg = t;
  }
  if (e.radius < 4.0F) {
    e.alpha = base + params.alpha_step;
  } else {
    e.alpha = base - 3.0F;
    if (e.alpha <= 0.0F) {
      e.alpha = 0.0F;
      if (e.age < restart_before) {
        e.radius = 3.37F;
        e.tilt_deg = params.tilt_reset_deg;
      }
    }
  }
  const float w =
      sin_deg(static_cast<float>(e.age) * e.wave_speed + e.wave_phase_deg) * e.base_height * 0.3F;
  const auto& sin9 = sin9_table();
  for (std::size_t j = 0; j < e.profile.size(); ++j) e.profile[j] = e.base_height + w * sin9[j];
}

}  // namespace

SaintCastingEffect::SaintCastingEffect(Float3 position, const SaintCastingParams& params)
    : emitters_(saint_casting::seed_emitters(params, saint_casting::kSaintDefaultLife)),
      params_(params),
      position_(position),
      life_(saint_casting::kSaintDefaultLife) {}

SaintCastingEffect::SaintCastingEffect(SaintCastingEffect&& other) noexcept
    : emitters_(other.emitters_),
      params_(std::move(other.params_)),
      position_(other.position_),
      elapsed_(other.elapsed_),
      life_(other.life_) {}

SaintCastingEffect& SaintCastingEffect::operator=(SaintCastingEffect&& other) noexcept {
  emitters_ = other.emitters_;
  params_ = std::move(other.params_);
  position_ = other.position_;
  elapsed_ = other.elapsed_;
  life_ = other.life_;
  return *this;
}

SaintCastingEffect& SaintCastingEffect::with_life_ms(std::optional<std::uint32_t> ms) {
  if (!ms) return *this;
  life_ = std::max(factory::ms_to_frames(*ms), saint_casting::kSaintDefaultLife);
  emitters_ = saint_casting::seed_emitters(params_, life_);
  return *this;
}

bool SaintCastingEffect::update(const FrameContext& context) {
  const float before = elapsed_;
  elapsed_ += context.dt;
  const std::uint32_t n = whole_frame_steps(before, elapsed_);
  // Emitters stop restarting once fewer steps remain than the growth takes.
  const float growth = std::min(life_ / saint_casting::kSaintDefaultLife * 30.0F, 30.0F);
  const auto restart_before = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      static_cast<std::int64_t>(common::saturating_cast<std::int32_t>(life_)) -
          common::saturating_cast<std::int32_t>(growth),
      std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  for (std::uint32_t step = 0; step < n; ++step) {
    for (saint_casting::Emitter& e : emitters_) step_saint_emitter(e, params_, restart_before);
  }
  return elapsed_ * 60.0F >= life_;
}

void SaintCastingEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  if (elapsed_ * 60.0F > life_) return;
  const bool additive = std::holds_alternative<DrawBlend::Additive>(params_.blend.value);
  const float divisor = additive ? params_.alpha_step / 5.0F * 255.0F : 255.0F;
  for (const saint_casting::Emitter& e : emitters_) {
    const float a = std::clamp(e.alpha / divisor, 0.0F, 1.0F);
    if (!(a > 0.0F)) continue;
    RadialRing ring;
    ring.color = {params_.color[0], params_.color[1], params_.color[2], a};
    ring.texture = e.texture;
    ring.center = position_;
    ring.radius = e.radius;
    ring.tilt = e.tilt_deg * kDegreesToRadians;
    ring.start_angle = e.start_deg * kDegreesToRadians;
    ring.sweep = 6.2831855F;
    ring.segments = 20;
    ring.height = 1.0F;
    ring.height_profile = e.profile;
    ring.blend = params_.blend;
    list.push(ring);
  }
}

}  // namespace kelvanor::effects
