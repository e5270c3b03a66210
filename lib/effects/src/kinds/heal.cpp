#include "frame_steps.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/kinds/heal.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr Float3 kHealBlue{100.0F / 255.0F, 100.0F / 255.0F, 1.0F};
constexpr Float3 kHealGreen{76.0F / 255.0F, 230.0F / 255.0F, 90.0F / 255.0F};

// radius, height, tilt, start, fade at, start alpha, slot, mode
constexpr SlotSeed kHealSeedsAbsorb[] = {{4.6F, 60, 90, 0, 40, 0, 0, 0},
                                         {5.0F, 60, 90, 180, 40, 0, 1, 0},
                                         {5.0F, 18, 50, 60, 40, 0, 2, 0},
                                         {5.2F, 18, 48, 240, 40, 0, 3, 0}};
constexpr SlotSeed kHealSeedsTeleport[] = {{2.5F, 250, 90, 0, 0, 100.0F / 255.0F, 0, 0},
                                           {3.5F, 150, 89, 90, 0, 80.0F / 255.0F, 1, 0},
                                           {4.5F, 70, 88, 180, 0, 60.0F / 255.0F, 2, 0},
                                           {5.0F, 45, 87, 270, 0, 40.0F / 255.0F, 3, 0}};
constexpr SlotSeed kHealSeedsHeal[] = {{4.6F, 40, 90, 0, 60, 0, 0, 0},
                                       {4.8F, 40, 90, 180, 60, 0, 1, 0}};
constexpr SlotSeed kHealSeedsHeal2[] = {{4.6F, 60, 90, 0, 60, 0, 0, 0},
                                        {5.0F, 60, 90, 180, 60, 0, 1, 0},
                                        {5.0F, 12, 50, 60, 60, 0, 2, 0},
                                        {5.2F, 12, 48, 240, 60, 0, 3, 0}};
constexpr SlotSeed kHealSeedsExit[] = {{2.5F, 180, 90, 270, 58, 0, 0, 0},
                                       {3.5F, 70, 88, 180, 60, 0, 1, 0},
                                       {4.5F, 45, 86, 90, 60, 0, 2, 0},
                                       {5.0F, 20, 84, 0, 60, 0, 3, 0}};
constexpr SlotSeed kHealSeedsHeal3[] = {{4.5F, 50, 90, 0, 30, 0, 0, 0},
                                        {4.7F, 50, 90, 180, 30, 0, 1, 0}};
constexpr SlotSeed kHealSeedsEntry[] = {{3.7F, 30, 90, 0, 1400, 0, 0, 2},
                                        {3.4F, 30, 90, 90, 1400, 0, 1, 2},
                                        {3.6F, 4, 10, 180, 1400, 0, 2, 2},
                                        {3.7F, 4, 5, 270, 1400, 0, 3, 2}};
constexpr SlotSeed kHealSeedsHeart[] = {{2.3F, 12, 86, 0, 175, 0, 0, 0},
                                        {2.0F, 25, 90, 180, 175, 0, 1, 0}};

// Every set blends additively.
constexpr HealParams heal_set(std::string_view texture, std::span<const SlotSeed> slots,
                              const ParticleUpParams* sparkle, Float3 color, float height,
                              float life, bool alt) {
  return HealParams{texture, slots, sparkle, color, height, life, DrawBlend::Additive{}, alt};
}

const HealParams kHealSetAbsorbSpirits =
    heal_set("ring_blue.tga", kHealSeedsAbsorb, nullptr, kHealBlue, 0.18F, 82.0F, false);
const HealParams kHealSetTeleportation2 =
    heal_set("Magic_Violet.tga", kHealSeedsTeleport, nullptr, kHealBlue, 0.4F, 105.0F, true);
const HealParams kHealSetHeal =
    heal_set("alpha_down.tga", kHealSeedsHeal, &kHealSparkle, kHealGreen, 0.45F, 102.0F, false);
const HealParams kHealSetHeal2 =
    heal_set("ring_white.tga", kHealSeedsHeal2, &kHealSparkle, kHealGreen, 0.55F, 102.0F, false);
const HealParams kHealSetExit2 =
    heal_set("ring_purple.tga", kHealSeedsExit, nullptr, kHealBlue, 0.15F, 100.0F, false);
const HealParams kHealSetHeal3 =
    heal_set("alpha_down.tga", kHealSeedsHeal3, nullptr, {1.0F, 1.0F, 1.0F}, 0.2F, 72.0F, false);
const HealParams kHealSetHeal4 =
    heal_set("ring_white.tga", kHealSeedsAbsorb, &kHealSparkle, kHealGreen, 0.55F, 82.0F, false);
const HealParams kHealSetEntry2 =
    heal_set("ring_blue.tga", kHealSeedsEntry, nullptr, kHealBlue, 0.3F, 48.0F, false);
const HealParams kHealSetHeart =
    heal_set("ring_red.tga", kHealSeedsHeart, nullptr, {1.0F, 89.0F / 255.0F, 182.0F / 255.0F},
             0.4F, 200.0F, false);

// The profile's angles per segment vertex j: sine and cosine of 34j degrees
// (the wave). Tabled once, so that a ring step takes a handful of sines
// rather than one per vertex.
struct HealProfileAngles {
  std::array<float, 21> sin34{};
  std::array<float, 21> cos34{};
};

const HealProfileAngles& heal_profile_angles() {
  static const HealProfileAngles angles = [] {
    HealProfileAngles a;
    for (std::size_t j = 0; j < a.sin34.size(); ++j) {
      const float deg34 = std::fmod(34.0F * static_cast<float>(j), 360.0F) * kDegreesToRadians;
      a.sin34[j] = std::sin(deg34);
      a.cos34[j] = std::cos(deg34);
    }
    return a;
  }();
  return angles;
}

}  // namespace

const HealParams* heal_params(EffectId id) {
  switch (id) {
    case EffectId::Absorbspirits:
      return &kHealSetAbsorbSpirits;
    case EffectId::Teleportation2:
      return &kHealSetTeleportation2;
    case EffectId::Heal:
      return &kHealSetHeal;
    case EffectId::Heal2:
      return &kHealSetHeal2;
    case EffectId::Exit2:
      return &kHealSetExit2;
    case EffectId::Heal3:
    case EffectId::Smdef:
      return &kHealSetHeal3;
    case EffectId::Heal4:
      return &kHealSetHeal4;
    case EffectId::Entry2:
      return &kHealSetEntry2;
    default:
      return nullptr;
  }
}

const HealParams& heart_heal_params() { return kHealSetHeart; }

HealEffect::HealEffect(Float3 position, const HealParams& params)
    : params_(&params), position_(position) {
  rings_.reserve(params.slots.size());
  for (const SlotSeed& seed : params.slots) {
    RingSlot ring;
    ring.radius = seed.radius;
    ring.height = seed.height;
    ring.tilt_deg = seed.tilt_deg;
    ring.start_deg = seed.start_deg;
    ring.alpha = seed.alpha0;
    ring.fade_at = seed.fade_at;
    ring.slot = seed.slot;
    ring.mode = seed.mode;
    rings_.push_back(ring);
  }
  if (params.sparkle != nullptr) sparkle_.emplace(*params.sparkle, position);
}

HealEffect::HealEffect(HealEffect&& other) noexcept
    : rings_(std::move(other.rings_)),
      sparkle_(std::move(other.sparkle_)),
      params_(other.params_),
      position_(other.position_),
      elapsed_(other.elapsed_),
      steps_(other.steps_) {}

void HealEffect::step_ring(RingSlot& ring) const {
  ring.age += 1;
  const std::uint32_t c = ring.age;
  const float t = static_cast<float>(c);
  const float slot = static_cast<float>(ring.slot);
  if (params_->alt) {
    // One swell over 90 steps, swaying, then a quick fade.
    ring.start_deg = wrap360(ring.start_deg + 5.0F - slot);
    const float h = 2.0F * t;
    const float a = sin_deg(std::min(h, 180.0F)) * ring.height;
    const float phase = ring.slot < 2 ? t + 90.0F * slot : 90.0F * slot + 3.0F * t;
    const float e = sin_deg(wrap360(phase));
    const auto& sin9 = sin9_table();
    for (std::size_t j = 0; j < ring.profile.size(); ++j) {
      ring.profile[j] = std::max(a + a * 0.3F * e * sin9[j], 0.0F);
    }
    if (h >= 180.0F) {
      ring.alpha = std::max(ring.alpha - 10.0F / 255.0F, 0.0F);
    } else if (h >= 135.0F) {
      ring.alpha = std::max(ring.alpha - 1.0F / 255.0F, 0.0F);
    }
    return;
  }

  float turn = 0.0F;
  if (ring.mode == 3) {
    turn = slot + 6.0F;
  } else if (ring.mode == 2) {
    turn = ring.slot == 0 ? 4.0F : (ring.slot == 1 ? 5.0F : slot + 2.0F);
  }
  ring.start_deg = wrap360(ring.start_deg + turn);

  if (t >= ring.fade_at) {
    ring.alpha = std::max(ring.alpha - 2.0F / 255.0F, 0.0F);
  } else if (c < 16) {
    const float rise =
        ring.mode == 2 ? 3.0F / 255.0F : (ring.mode == 3 ? 2.0F / 255.0F : 5.0F / 255.0F);
    ring.alpha = std::min(ring.alpha + rise, 200.0F / 255.0F);
  }

  const float g = ring.height;
  const float d = sin_deg(t);
  const float d4 = sin_deg(4.0F * t);
  const float u = ring.slot == 0 ? 4.0F : (ring.slot == 1 ? 3.0F : 2.0F);
  // The wave W(j) = g/4 × sin(34j + ut degrees) + 3g/4, its sine split by
  // the angle sum so that the per-vertex angles come from the table.
  const bool waves = ring.mode != 2 && ring.mode != 3;
  const float travel = waves ? std::fmod(u * t, 360.0F) * kDegreesToRadians : 0.0F;
  const float sin_travel = waves ? std::sin(travel) : 0.0F;
  const float cos_travel = waves ? std::cos(travel) : 1.0F;
  const auto& angles = heal_profile_angles();
  for (std::size_t j = 0; j < ring.profile.size(); ++j) {
    const auto wave = [&] {
      const float sine = angles.sin34[j] * cos_travel + angles.cos34[j] * sin_travel;
      return g * 0.25F * sine + g * 0.75F;
    };
    float value = 0.0F;
    if (c <= 90) {
      if (ring.mode == 3) {
        value = d * g;
      } else if (ring.mode == 2) {
        value = c <= 45 ? d4 * g : 0.0F;
      } else {
        value = wave() * d;
      }
    } else if (ring.mode == 3) {
      value = g;
    } else if (ring.mode != 2) {
      value = wave();
    }
    ring.profile[j] = std::max(value, 0.0F);
  }
}

bool HealEffect::update(const FrameContext& context) {
  elapsed_ += context.dt * 60.0F;
  const auto end = common::saturating_cast<std::uint32_t>(elapsed_);
  if (rings_.empty()) steps_ = end;
  while (steps_ < end) {
    for (RingSlot& ring : rings_) step_ring(ring);
    steps_ += 1;
  }
  if (sparkle_) sparkle_->update(context);
  return elapsed_ >= params_->life;
}

void HealEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  const auto& p = *params_;
  for (const RingSlot& ring : rings_) {
    if (!(ring.alpha > 0.0F)) continue;
    RadialRing draw;
    draw.color = {p.color[0], p.color[1], p.color[2], ring.alpha};
    draw.texture = p.texture;
    draw.center = position_;
    draw.radius = ring.radius;
    draw.tilt = ring.tilt_deg * kDegreesToRadians;
    draw.start_angle = ring.start_deg * kDegreesToRadians;
    draw.sweep = 6.2831855F;
    draw.segments = 20;
    draw.height = p.height;
    draw.height_profile = ring.profile;
    draw.blend = p.blend;
    list.push(draw);
  }
  if (sparkle_) sparkle_->collect_draws(list, view);
}

void HealEffect::set_position(std::array<float, 3> position) {
  position_ = position;
  if (sparkle_) sparkle_->set_position(position);
}

}  // namespace kelvanor::effects
