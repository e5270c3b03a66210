// The holder of every live visual effect, and its answers about one unit's
// body. This form keeps what the client's frame reads of it every frame:
// the sounds that effects emitted during the updates, which the client
// moves into its sound queue; and the body modifiers that the actor
// composition applies.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/sfx.hpp>
#include <kelvanor/formats/sprite_animation.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kelvanor::renderer::effect {

// Body modifiers of one unit, with the values that change nothing.
struct BodyChannels {
  // Ghost copies, in the order of the effects that asked for them.
  std::vector<effects::BodyCopy> copies;
  // Pixels added to the top, bottom, left and right edges of the body.
  std::array<float, 4> edge_jitter{0.0F, 0.0F, 0.0F, 0.0F};
  // Multiplies every vertex colour by the bytes / 255.
  std::optional<std::array<std::uint8_t, 3>> tint;
  // Multiplies every colour at the very end, copies included.
  std::array<float, 3> light{1.0F, 1.0F, 1.0F};
  float scale = 1.0F;
  // Radians; turns the view by the nearest whole number of eighths.
  float yaw = 0.0F;
  // Multiplies every vertex alpha.
  float vertical_factor = 1.0F;
  // Pixels the body is drawn higher.
  float vertical_offset = 0.0F;
  // Radians about the centre of the body's bounds.
  float angle = 0.0F;
  // Squashes or stretches the body about its (raised) anchor line.
  float vertical_third = 1.0F;
  // Multiplies every copy's outline.
  float extra_factor = 1.0F;
  bool additive = false;
  // 1 draws the weapon again additively; another non-zero value draws it
  // additively once.
  std::uint8_t weapon_light = 0;
};

// A ghost of a unit's sprite left behind while it moves: the frame it
// showed, where it stood, and how visible it still is.
struct AfterimageSnapshot {
  // The unit's animation with the frame of the ghost.
  formats::act::SpriteAnimationState state;
  // The unit's fractional cell position.
  std::array<float, 2> cell{0.0F, 0.0F};
  // Where the unit stood on screen when the ghost was left.
  std::array<float, 2> screen{0.0F, 0.0F};
  std::uint32_t unit_id = 0;
  float depth = 0.0F;
  float scale = 1.0F;
  // Remaining alpha; the ghost goes once it is no longer above 0.
  float alpha = 1.0F;
  // Alpha lost per second.
  float fade_per_second = 0.0F;
  bool view_relative = true;
  std::uint8_t view_direction = 0;
  std::uint8_t head_direction = 0;
  std::array<std::uint8_t, 3> color{255, 255, 255};
};

class EffectHolder {
 public:
  // --- body modifiers and afterimages that the actor composition reads ---

  // The body modifiers of the unit's effects; none change anything until
  // effects contribute them.
  [[nodiscard]] BodyChannels body_channels_for_entity(std::uint32_t /*unit_id*/) const {
    return {};
  }
  // The afterimage settings of the unit's newest effect that leaves them.
  [[nodiscard]] std::optional<effects::AfterimageParams> afterimage_params_for_entity(
      std::uint32_t unit_id) const {
    const auto it = afterimage_params_.find(unit_id);
    if (it == afterimage_params_.end()) return std::nullopt;
    return it->second;
  }
  // Until effects answer for themselves, the settings are set from outside;
  // none removes them.
  void set_afterimage_params(std::uint32_t unit_id,
                             std::optional<effects::AfterimageParams> params) {
    if (params) {
      afterimage_params_[unit_id] = *params;
    } else {
      afterimage_params_.erase(unit_id);
    }
  }
  void push_afterimage(AfterimageSnapshot snapshot) { afterimages_.push_back(std::move(snapshot)); }
  // The unit's ghosts, oldest first.
  [[nodiscard]] std::vector<AfterimageSnapshot> afterimages_for_entity(
      std::uint32_t unit_id) const {
    std::vector<AfterimageSnapshot> out;
    for (const auto& s : afterimages_) {
      if (s.unit_id == unit_id) out.push_back(s);
    }
    return out;
  }
  [[nodiscard]] const std::vector<AfterimageSnapshot>& afterimages() const { return afterimages_; }
  // Every ghost loses its fade rate times `dt` seconds of alpha; those no
  // longer above 0 go, the rest keep their order. Part of each update.
  void age_afterimages(float dt) {
    for (auto& s : afterimages_) s.alpha -= s.fade_per_second * dt;
    std::erase_if(afterimages_, [](const AfterimageSnapshot& s) { return !(s.alpha > 0.0F); });
  }

  // The sounds emitted since the last call, in order; the list is left empty.
  [[nodiscard]] std::vector<effects::SfxEmission> take_pending_sounds() {
    return std::exchange(pending_sounds_, {});
  }
  void push_sound(effects::SfxEmission sound) { pending_sounds_.push_back(std::move(sound)); }
  // Removes every live effect, every pending sound and every afterimage.
  void clear() {
    pending_sounds_.clear();
    afterimages_.clear();
  }

 private:
  std::vector<effects::SfxEmission> pending_sounds_;
  // The actor composition's afterimages and their settings per unit.
  std::vector<AfterimageSnapshot> afterimages_;
  std::map<std::uint32_t, effects::AfterimageParams> afterimage_params_;
};

}  // namespace kelvanor::renderer::effect
