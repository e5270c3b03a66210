// Portals of turning light walls over ground ripples (`EF_PORTAL2`,
// `EF_PORTAL3`) and the ripples alone of a portal about to open
// (`EF_READYPORTAL2`). Both step once per whole frame crossed; the ripples
// restart for 1400 steps, then run out.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <string_view>

namespace kelvanor::effects {

// A ground ripple: a low wall that swells outwards (or shrinks inwards),
// fades and starts again.
struct PortalSlot {
  float start_angle = 0.0F;  // degrees
  float tick = 0.0F;         // steps; negative delays the ripple
  float alpha = 0.0F;        // 0 to 255
  float radius = 0.0F;       // inner radius of the ripple
  float tilt = 0.0F;         // degrees: the slope of the ripple's wall
  bool active = true;
};

// A turning wall of light.
struct PortalRing {
  float angle = 0.0F;  // degrees
  float tick = 0.0F;   // steps
  float alpha = 0.0F;  // 0 to 255
  float radius = 0.0F;
  float speed = 0.0F;  // degrees per step
};

struct Portal2Params {
  std::string_view ring_texture;
  std::string_view slot_texture;
  Float3 color{};
  bool inward = false;  // the ripples shrink towards the centre
};

// The walls of `EF_PORTAL2` and `EF_PORTAL3`; null for other identifiers.
[[nodiscard]] const Portal2Params* portal2_params(models::enums::EffectId id);

// Appends the wall of one ripple, when it is active and visible.
void push_portal_slot_draw(EffectDrawList& list, Float3 position, const PortalSlot& slot,
                           std::string_view texture, Float3 color);

class Portal2Effect : public Effect {
 public:
  Portal2Effect(Float3 position, const Portal2Params& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::array<PortalRing, 3>& rings() const noexcept { return rings_; }
  [[nodiscard]] const std::array<PortalSlot, 3>& slots() const noexcept { return slots_; }
  [[nodiscard]] float ticks() const noexcept { return ticks_; }
  [[nodiscard]] bool started() const noexcept { return started_; }
  [[nodiscard]] float frames() const noexcept { return frames_; }

 private:
  Portal2Params params_;
  Float3 position_{};
  std::array<PortalRing, 3> rings_{};
  float ticks_ = 0.0F;  // steps since the first whole frame
  std::array<PortalSlot, 3> slots_{};
  bool started_ = false;
  float frames_ = 0.0F;
};

class ReadyPortal2Effect : public Effect {
 public:
  explicit ReadyPortal2Effect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::array<PortalSlot, 3>& slots() const noexcept { return slots_; }

 private:
  std::array<PortalSlot, 3> slots_{};
  Float3 position_{};
  float frames_ = 0.0F;
  float ticks_ = 0.0F;
};

}  // namespace kelvanor::effects
