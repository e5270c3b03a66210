#include "frame_steps.hpp"
#include "portal_steps.hpp"

#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/portal2.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kelvanor::effects {

using models::enums::EffectId;

namespace {

constexpr Portal2Params kPortal2Blue{"ring_blue.tga", "ring_blue.tga", {0.55F, 0.7F, 1.0F}, false};
constexpr Portal2Params kPortal2Purple{
    "ring_purple.tga", "ring_purple.tga", {1.0F, 0.55F, 0.85F}, true};

// Ripples restart while the steps taken are at most this many.
constexpr float kPortalRestartSteps = 1400.0F;

// The three ripples; inward ones wait twice as long.
std::array<PortalSlot, 3> portal_slots(bool inward) {
  const float wait = inward ? 20.0F : 10.0F;
  return {PortalSlot{0.0F, 0.0F, 0.0F, 0.0F, 2.0F, true},
          PortalSlot{25.0F, -wait, 0.0F, 0.0F, 3.0F, true},
          PortalSlot{50.0F, -2.0F * wait, 0.0F, 0.0F, 4.0F, true}};
}

void step_portal_slot(PortalSlot& slot, bool inward, bool restarts) {
  slot.tick += 1.0F;
  if (slot.tick <= 0.0F) return;
  if (inward) {
    slot.radius -= 0.25F;
    if (slot.radius < 7.0F) {
      slot.radius = std::max(slot.radius, 0.0F);
      slot.alpha -= 7.0F;
      if (slot.alpha < 0.0F) {
        slot.alpha = 0.0F;
        if (restarts) {
          slot.tick = 0.0F;
          slot.radius = 14.0F;
          slot.alpha = 12.0F;
          return;
        }
        slot.active = false;
      }
    }
    if (slot.tick < 20.0F) slot.alpha = std::min(slot.alpha + 12.0F, 240.0F);
  } else {
    slot.radius += 0.5F;
    if (slot.radius > 7.0F) {
      slot.alpha -= 15.0F;
      if (slot.alpha < 0.0F) {
        slot.alpha = 0.0F;
        if (restarts) {
          slot.tick = 0.0F;
          slot.radius = 0.0F;
          slot.alpha = 24.0F;
          return;
        }
        slot.active = false;
      }
    }
    if (slot.tick < 10.0F) slot.alpha = std::min(slot.alpha + 24.0F, 240.0F);
  }
}

// The fields every portal wall shares.
Frustum portal_wall(std::string_view texture, Float3 color, float alpha) {
  Frustum draw;
  draw.color = {color[0], color[1], color[2], 0.0F};
  set_frustum_alphas(draw, alpha, 1.0F);
  draw.texture = texture;
  draw.u_offset = 0.0F;
  draw.v_offset = 0.0F;
  draw.segments = 48;
  draw.arc_degrees = 360.0F;
  draw.wave_amplitude = 0.0F;
  draw.wave_frequency = 1.0F;
  draw.wave_phase = 0.0F;
  draw.tilt_x = 0.0F;
  draw.tilt_z = 0.0F;
  draw.blend = DrawBlend::Additive{};
  draw.wave_mode = 0;
  draw.fade_edge_on = false;
  return draw;
}

}  // namespace

const Portal2Params* portal2_params(EffectId id) {
  switch (id) {
    case EffectId::Portal2:
      return &kPortal2Blue;
    case EffectId::Portal3:
      return &kPortal2Purple;
    default:
      return nullptr;
  }
}

void push_portal_slot_draw(EffectDrawList& list, Float3 position, const PortalSlot& slot,
                           std::string_view texture, Float3 color) {
  const float alpha = slot.alpha / 255.0F;
  if (!slot.active || !(alpha > 0.0F)) return;
  const float c =
      slot.tick > 0.0F && slot.tick <= 10.0F ? 6.001F * sin_deg(9.0F * slot.tick) : 6.001F;
  const float tilt = slot.tilt * kDegreesToRadians;
  const float top = slot.radius + c * std::cos(tilt);
  Frustum draw = portal_wall(texture, color, alpha);
  draw.position = {position[0], position[1] - 2.0F, position[2]};
  draw.bottom_radius = slot.radius;
  draw.top_radius = top;
  draw.height = c * std::sin(tilt);
  draw.start_angle = slot.start_angle * kDegreesToRadians;
  draw.u_scale = std::max(std::round(0.35F * std::max(slot.radius, top)), 2.0F);
  list.push(draw);
}

Portal2Effect::Portal2Effect(Float3 position, const Portal2Params& params)
    : params_(params),
      position_(position),
      rings_{PortalRing{0.0F, 0.0F, 0.0F, 4.0F, 8.0F}, PortalRing{137.0F, 0.0F, 0.0F, 3.0F, 9.0F},
             PortalRing{251.0F, 0.0F, 0.0F, 2.0F, 10.0F}},
      slots_(portal_slots(params.inward)) {}

bool Portal2Effect::update(const FrameContext& context) {
  const float before = frames_;
  frames_ += context.dt * 60.0F;
  for (std::uint32_t n = crossed_frames(before, frames_); n > 0; --n) {
    for (PortalRing& ring : rings_) {
      ring.angle = wrap360(ring.angle + ring.speed);
      ring.tick += 1.0F;
      if (ring.tick < 16.0F) ring.alpha = std::min(ring.alpha + 5.0F, 180.0F);
      if (ring.tick >= kPortalRestartSteps) ring.alpha = std::max(ring.alpha - 2.0F, 0.0F);
    }
    if (!(frames_ >= 1.0F)) continue;
    started_ = true;
    ticks_ += 1.0F;
    const bool restarts = ticks_ <= kPortalRestartSteps;
    for (PortalSlot& slot : slots_) {
      if (slot.active) step_portal_slot(slot, params_.inward, restarts);
    }
  }
  return frames_ >= 5999.4F;
}

void Portal2Effect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const PortalRing& ring : rings_) {
    if (!(ring.alpha > 0.0F)) continue;
    Frustum draw = portal_wall(params_.ring_texture, params_.color, ring.alpha / 255.0F);
    draw.position = position_;
    draw.bottom_radius = ring.radius;
    draw.top_radius = ring.radius;
    draw.height = ring.tick <= 90.0F ? 50.0F * sin_deg(ring.tick) : 50.0F;
    draw.start_angle = ring.angle * kDegreesToRadians;
    draw.u_scale = 1.0F;
    list.push(draw);
  }
  for (const PortalSlot& slot : slots_) {
    push_portal_slot_draw(list, position_, slot, params_.slot_texture, params_.color);
  }
}

ReadyPortal2Effect::ReadyPortal2Effect(Float3 position)
    : slots_(portal_slots(false)), position_(position) {}

bool ReadyPortal2Effect::update(const FrameContext& context) {
  const float before = frames_;
  frames_ += context.dt * 60.0F;
  for (std::uint32_t n = crossed_frames(before, frames_); n > 0; --n) {
    ticks_ += 1.0F;
    const bool restarts = ticks_ <= kPortalRestartSteps;
    for (PortalSlot& slot : slots_) {
      if (slot.active) step_portal_slot(slot, false, restarts);
    }
  }
  return frames_ >= 120.0F;
}

void ReadyPortal2Effect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const PortalSlot& slot : slots_) {
    push_portal_slot_draw(list, position_, slot, "ring_blue.tga", kPortal2Blue.color);
  }
}

}  // namespace kelvanor::effects
