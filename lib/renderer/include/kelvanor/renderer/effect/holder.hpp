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
#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/effects/sfx.hpp>
#include <kelvanor/formats/sprite_animation.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::game {
class EntityCollection;
}  // namespace kelvanor::game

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
    forced_body_actions_.clear();
    red_body_flash_.clear();
    live_.clear();
    str_names_.clear();
    number_requests_.clear();
    shake_ = {0.0F, 0.0F, 0.0F};
  }

  // --- body poses and flashes that effects put on units ---

  // A body pose an effect forces on a unit: action group, start frame and
  // duration (milliseconds). Taken once: the next call for the unit gives
  // none until an effect forces another.
  struct ForcedBodyAction {
    std::uint32_t action_group = 0;
    std::uint32_t start_frame = 0;
    float duration_ms = 0;

    friend bool operator==(const ForcedBodyAction&, const ForcedBodyAction&) = default;
  };
  [[nodiscard]] std::optional<ForcedBodyAction> take_body_action_for_entity(std::uint32_t unit) {
    const auto it = forced_body_actions_.find(unit);
    if (it == forced_body_actions_.end()) return std::nullopt;
    const auto action = it->second;
    forced_body_actions_.erase(it);
    return action;
  }
  void force_body_action(std::uint32_t unit, ForcedBodyAction action) {
    forced_body_actions_[unit] = action;
  }
  // Whether an effect on the unit flashes its body red.
  [[nodiscard]] bool has_red_body_flash(std::uint32_t unit) const {
    return red_body_flash_.contains(unit);
  }
  void set_red_body_flash(std::uint32_t unit, bool on) {
    if (on) {
      red_body_flash_.insert(unit);
    } else {
      red_body_flash_.erase(unit);
    }
  }
  // --- effects attached to a unit that leaves or changes ---

  // Removes every live effect attached to the unit.
  void remove_entity_effects(std::uint32_t unit) { removed_unit_effects.push_back(unit); }
  // Removes the live effects of `id` attached to the unit.
  void despawn_effect_on_entity(models::enums::EffectId id, std::uint32_t unit) {
    despawned_unit_effects.emplace_back(id, unit);
  }
  // What was asked of the two above, in order, until the live effects are
  // kept here.
  std::vector<std::uint32_t> removed_unit_effects;
  std::vector<std::pair<models::enums::EffectId, std::uint32_t>> despawned_unit_effects;

  // --- the effect runtime's frame: queued spawns in, one step, and what
  // the frame reads back (camera shake, STR names, number requests) ---

  // A unit's world point (x, height, z), or its facing in radians; none for
  // an unknown unit.
  using PositionLookup = std::function<std::optional<std::array<float, 3>>(std::uint32_t)>;
  using FacingLookup = std::function<std::optional<float>(std::uint32_t)>;
  struct FrameContext {
    float dt = 0.0F;  // seconds
    const game::EntityCollection* units = nullptr;
    FacingLookup facing_of;
    PositionLookup position_of;
  };
  // A number an effect wants shown over a unit.
  struct NumberRequest {
    std::int32_t value = 0;
    // Red, green, blue in 0..1; none keeps the number's own colour.
    std::optional<std::array<float, 3>> colour;
    bool backdrop = false;
  };

  // Takes every queued spawn as a live effect and drops the live effects
  // under the despawned keys. The lookup places unit-attached effects once
  // they are drawn.
  void drain_queue(effects::EffectQueue& queue, const PositionLookup& /*position_of*/) {
    for (auto& request : queue.take_requests()) live_.push_back(std::move(request));
    for (const std::uint32_t key : queue.take_despawned()) {
      std::erase_if(live_, [key](const effects::SpawnRequest& r) { return r.key == key; });
    }
  }
  // Advances the live effects and the afterimages by the frame's time.
  void update(const FrameContext& frame) {
    elapsed_ += frame.dt;
    age_afterimages(frame.dt);
  }
  // The camera offset of the running shakes.
  [[nodiscard]] std::array<float, 3> camera_shake_offset() const { return shake_; }
  // The STR files of the live effects, sorted, each once.
  [[nodiscard]] std::vector<std::string> live_str_names() const {
    auto names = str_names_;
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
  }
  // The numbers effects asked for since the last call, in order.
  [[nodiscard]] std::vector<std::pair<std::uint32_t, NumberRequest>> drain_number_requests() {
    return std::exchange(number_requests_, {});
  }
  // The spawn requests taken in so far and still live.
  [[nodiscard]] const std::vector<effects::SpawnRequest>& live() const { return live_; }
  // Seconds the runtime has been advanced in all.
  [[nodiscard]] float elapsed() const { return elapsed_; }
  // What running effects report: a shake, an STR file in use, a number.
  void set_camera_shake_offset(std::array<float, 3> offset) { shake_ = offset; }
  void add_live_str_name(std::string name) { str_names_.push_back(std::move(name)); }
  void push_number_request(std::uint32_t unit, NumberRequest request) {
    number_requests_.emplace_back(unit, request);
  }

 private:
  std::vector<effects::SfxEmission> pending_sounds_;
  std::map<std::uint32_t, ForcedBodyAction> forced_body_actions_;
  std::set<std::uint32_t> red_body_flash_;
  // The effect runtime's frame.
  std::vector<effects::SpawnRequest> live_;
  std::vector<std::string> str_names_;
  std::vector<std::pair<std::uint32_t, NumberRequest>> number_requests_;
  std::array<float, 3> shake_{0.0F, 0.0F, 0.0F};
  float elapsed_ = 0.0F;
  // The actor composition's afterimages and their settings per unit.
  std::vector<AfterimageSnapshot> afterimages_;
  std::map<std::uint32_t, effects::AfterimageParams> afterimage_params_;
};

}  // namespace kelvanor::renderer::effect
