#include "kinds/frame_steps.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/defender.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

// Ticks after which the walls stop changing.
constexpr std::uint32_t kDefenderLastTick = 200;
// Per slot: radius, start angle (degrees), arch height, turn per tick.
struct DefenderSlotSetup {
  float radius;
  float start_angle;
  float peak;
  float turn;
};
constexpr std::array<DefenderSlotSetup, 4> kDefenderSlots{{{8.0F, 180.0F, 40.0F, 1.0F},
                                                           {7.9F, 270.0F, 39.0F, 2.0F},
                                                           {7.8F, 0.0F, 38.0F, 1.0F},
                                                           {7.7F, 90.0F, 37.0F, 2.0F}}};

}  // namespace

DefenderEffect::DefenderEffect(Float3 origin, std::string_view texture)
    : texture_(texture), position_(origin) {
  for (std::size_t i = 0; i < rings_.slots.size(); ++i) {
    RadialEmitterSlot& slot = rings_.slots[i];
    slot.radius = kDefenderSlots[i].radius;
    slot.param_a = 90.0F;  // never read
    slot.start_angle = kDefenderSlots[i].start_angle;
    slot.param_b = 1.0F;  // never read
    slot.sweep = 360.0F;
    slot.param_c = kDefenderSlots[i].peak;
    slot.active = true;
  }
}

void DefenderEffect::tick() {
  for (RadialEmitterSlot& slot : rings_.slots) {
    if (slot.active) slot.age_one_frame();
  }
  for (std::size_t i = 0; i < rings_.slots.size(); ++i) {
    RadialEmitterSlot& slot = rings_.slots[i];
    if (!slot.active) continue;
    slot.start_angle += kDefenderSlots[i].turn;
    if (slot.start_angle >= 360.0F) slot.start_angle -= 360.0F;
    if (slot.age > 179U) {
      slot.alpha = std::max(slot.alpha - 0.019607844F, 0.0F);
    } else if (slot.age < 100U) {
      slot.alpha = std::min(slot.alpha + 0.003921569F, 0.3137255F);
    }
    const std::uint64_t pace = i >= 2 ? 2U : 1U;
    const auto phase =
        static_cast<float>((90U * static_cast<std::uint64_t>(i) + slot.age * pace) % 360U);
    const float pulse = 1.0F + 0.3F * sin_deg(phase);
    for (std::size_t k = 0; k < slot.height_profile.size(); ++k) {
      slot.height_profile[k] = slot.param_c * pulse * sin9(k);
    }
  }
}

bool DefenderEffect::update(const FrameContext& context) {
  elapsed_ += context.dt * 60.0F;
  const std::uint32_t n =
      std::min(common::saturating_cast<std::uint32_t>(elapsed_), kDefenderLastTick);
  while (ticks_done_ < n) {
    tick();
    ++ticks_done_;
  }
  return elapsed_ >= 200.0F;
}

void DefenderEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const RadialEmitterSlot& slot : rings_.slots) {
    if (!slot.active || !(slot.alpha > 0.0F)) continue;
    RadialRing ring;
    ring.color = {color_[0], color_[1], color_[2], slot.alpha};
    ring.texture = texture_;
    ring.center = position_;
    ring.radius = slot.radius;
    ring.tilt = 1.5707964F;
    ring.start_angle = slot.start_angle * kDegreesToRadians;
    ring.sweep = 6.2831855F;
    ring.segments = 20;
    ring.height = 0.9F;
    ring.height_profile = slot.height_profile;
    ring.blend = DrawBlend::Alpha{};
    list.push(ring);
  }
}

}  // namespace kelvanor::effects
