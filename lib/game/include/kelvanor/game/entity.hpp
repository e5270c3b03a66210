// Every actor shown on the map (other players, NPCs, monsters, homunculi,
// mercenaries and the local player) is an `Entity`: what kind of actor it
// is, what it is doing, its look, its walk, its overhead texts and the
// timers of its timed states. The same record chooses the animation action
// for its state (action selection).
//
// Owns: `EntityType`, `EntityState` with their text forms and formatters,
// `Entity` and its small records, `EntityFade`, `is_taekwon_job`.
// Threads: the enumerations are plain values for any thread; units live on
// the main thread.
// Failure: none; a number outside an enumeration prints as
// "EntityType(<n>)" or "EntityState(<n>)". Server values arrive already
// typed; nothing here checks game rules.
#pragma once

#include <kelvanor/game/mob_info.hpp>
#include <kelvanor/game/movement.hpp>
#include <kelvanor/game/scheduled_hit.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>

#include <fmt/core.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::formats::act {
struct ActFile;
}  // namespace kelvanor::formats::act

namespace kelvanor::game {

enum class EntityType : std::uint8_t {
  Player = 0,
  Npc = 1,
  Monster = 2,
  Homunculus = 3,
  Mercenary = 4,
};

enum class EntityState : std::uint8_t {
  Standing = 0,
  Moving = 1,
  Sitting = 2,
  Attacking = 3,
  Casting = 4,
  SkillExec = 5,
  ReadyFight = 6,
  Hurt = 7,
  Dead = 8,
  Pickup = 9,
};

// The member's name as written in the enumeration ("Player", "SkillExec");
// empty for a number outside it.
[[nodiscard]] constexpr std::string_view name_of(EntityType type) {
  constexpr std::string_view kNames[] = {"Player", "Npc", "Monster", "Homunculus", "Mercenary"};
  const auto index = static_cast<std::size_t>(type);
  return index < std::size(kNames) ? kNames[index] : std::string_view{};
}

[[nodiscard]] constexpr std::string_view name_of(EntityState state) {
  constexpr std::string_view kNames[] = {"Standing", "Moving",    "Sitting",    "Attacking",
                                         "Casting",  "SkillExec", "ReadyFight", "Hurt",
                                         "Dead",     "Pickup"};
  const auto index = static_cast<std::size_t>(state);
  return index < std::size(kNames) ? kNames[index] : std::string_view{};
}

[[nodiscard]] std::string to_string(EntityType type);
[[nodiscard]] std::string to_string(EntityState state);

using models::enums::SkillEnum;

// A forced action for special skill motions; the client core plays it in
// place of the state's action.
struct ActionOverride {
  static constexpr std::uint8_t kPlain = 0;
  static constexpr std::uint8_t kWithFrameCount = 1;
  static constexpr std::uint8_t kNone = 2;

  std::uint8_t kind = kNone;
  std::uint32_t frame_count = 0;
  std::uint64_t action_index = 0;
  std::uint64_t start_frame = 0;
  float duration_ms = 0;
  bool first_flag = false;
  bool second_flag = false;
  bool third_flag = false;

  friend bool operator==(const ActionOverride&, const ActionOverride&) = default;
};

// A further hit of a multi-hit skill on a unit, due at a client time.
struct SkillRepeat {
  float due = 0;
  SkillEnum skill;
};

struct ChatBubble {
  std::string text;
  float elapsed = 0;
};

struct EntityEmotion {
  float elapsed = 0;
  float duration = 0;
  std::uint8_t emotion_id = 0;
};

// Floating units' bobbing: the frame accumulator, the phase angle in degrees
// and the height above the ground.
struct Hover {
  float accumulator = 0;
  std::uint16_t angle = 0;
  std::uint16_t height = 0;
};

// A fade over time: the fade-out of a vanishing unit and the fade-in of a
// new one.
struct EntityFade {
  float elapsed = 0;
  float duration = 0;

  // The fade-out alpha: 1 - elapsed / duration, within 0..1.
  [[nodiscard]] static float alpha(float elapsed, float duration);
};

// What `Entity::apply_sprite_change` changes.
enum class SpriteChange : std::uint8_t {
  Class = 0,
  Hair = 1,
  WeaponType = 2,
  HeadBottom = 3,
  HeadTop = 4,
  HeadMid = 5,
  HairColour = 6,
  ClothesColour = 7,
  Shield = 8,
};

// True for the job numbers of the taekwon line (4046 to 4048).
[[nodiscard]] bool is_taekwon_job(std::uint16_t job);

struct Entity {
  // Bookkeeping of the client core's frame animation: stored, never read
  // here.
  std::array<std::uint64_t, 4> animation_words{};
  std::uint64_t drawn_direction = 0;
  // The state counter value whose action animation the client core last
  // played, and whether it has played to its end.
  std::uint32_t animation_counter_seen = 0;
  bool animation_finished = false;
  ActionOverride action_override;
  movement::MovementState movement;
  // Hits of this unit still to be shown; a dying unit waits until it is
  // empty.
  scheduled_hit::ScheduledHitQueue pending_hits;
  std::vector<SkillRepeat> skill_repeats;
  std::optional<std::string> name;
  std::optional<std::string> guild_name;
  std::optional<std::string> position_name;
  std::optional<ChatBubble> chat_bubble;
  std::optional<std::string> shop_sign;
  std::optional<std::uint32_t> hp;
  std::optional<std::uint32_t> max_hp;
  // The unit the current cast aims at, when it is another unit.
  std::optional<std::uint32_t> cast_target;
  // The unit it last attacked; none until it attacks.
  std::optional<std::uint32_t> current_target;
  // Seconds of the current hurt or skill animation.
  std::optional<float> action_length;
  std::optional<EntityEmotion> emotion;
  std::uint32_t core_word = 0;  // the client core's; cleared when the unit dies
  std::optional<mob_info::MobInfo> monster_information;
  movement::CellPoint spawn_cell;
  Hover hover;
  std::optional<EntityFade> fade_out;
  std::optional<EntityFade> spawn_fade;
  std::uint32_t id = 0;
  std::uint32_t guild_id = 0;  // 0 = none
  std::uint32_t emblem_id = 0;
  float facing_angle = 0;  // degrees: (body direction * 45 + 180) mod 360
  // Grows by one at every state change, so the client core can restart the
  // state's animation.
  std::uint32_t state_counter = 0;
  float state_timer = 0;     // seconds left in a timed state
  float cast_remaining = 0;  // seconds of the cast bar left; 0 = no cast bar
  float cast_total = 0;
  float cast_word = 0;      // the client core's; 0 when a cast starts
  float hurt_hold = 0;      // seconds a long hurt motion holds after its animation
  float core_value = 1.0f;  // the client core's
  // The server's effect-state bits.
  std::uint32_t effect_state = 0;
  // The shown effect-state bits: the lasting skill auras the unit wears.
  std::uint32_t opt3 = 0;
  std::array<std::uint32_t, 3> state_words{};  // further server state
  std::uint32_t core_word2 = 0;
  // The skill of the current cast or skill action.
  std::optional<SkillEnum> skill_in_use;
  std::uint16_t core_short = 0;
  std::uint16_t class_ = 0;  // job id for players, class id for all others
  std::uint16_t hair = 0;
  std::uint16_t hair_colour = 0;
  std::uint16_t clothes_colour = 0;
  std::uint16_t weapon = 0;  // weapon view id
  std::uint16_t head_top = 0;
  std::uint16_t head_mid = 0;
  std::uint16_t head_bottom = 0;
  std::uint16_t shield = 0;
  std::uint16_t walk_speed = 0;  // ms per cell as created
  std::uint16_t skill_level = 0;
  std::uint16_t body_state = 0;
  std::uint16_t health_state = 0;
  std::uint16_t pet_accessory = 0;
  std::uint16_t look_word = 0;  // held for the client core
  // Which of the two attack motions a taekwon-line class uses.
  bool attack_variant = false;
  // The server reported death; the unit dies once its pending hits are shown.
  bool dead_pending = false;
  bool just_spawned = true;  // until the end of the frame that created it
  bool running = false;
  bool is_pet = false;
  // The unit's name has been asked of the server while it is in view.
  bool name_requested = false;
  // Drawn with the game master's body and weapon.
  bool gm_look = false;
  // A pushcart follows the unit; its type picks the cart sprite.
  bool has_cart = false;
  std::uint8_t cart_type = 0;
  std::array<std::uint8_t, 2> core_flags{};  // held for the client core
  EntityType type = EntityType::Player;
  EntityState state = EntityState::Standing;
  std::uint8_t weapon_type = 255;  // 255 = none
  std::uint8_t sex = 0;            // 1 = male
  std::uint8_t body_direction = 0;
  std::uint8_t head_direction = 0;
  // What the unit auras show: the level and boss flag the server reports
  // with the unit, and its PK rank (0 = none) and PK points.
  std::uint32_t pk_rank = 0;
  std::uint32_t pk_points = 0;
  std::uint16_t level = 0;
  bool boss = false;

  // --- what the client core's sprite animation and footprints keep per
  // unit ---
  // The frame the next skill or attack motion starts at, taken by it.
  std::optional<std::uint32_t> pending_start_frame;
  // Where the unit was drawn last frame (fractional cells), for the walked
  // distance that drives walking frames.
  movement::CellPoint last_position;
  // Seconds until the next footprint, and which foot it is (0 or 1).
  float footprint_timer = 0;
  std::uint8_t footprint_side = 0;
  // A status that forbids walking; such a unit also leaves footprints.
  bool no_walk_status = false;
  // A status that leaves the unit unable to act (a blade stop): its pose is
  // held and the player's clicks are ignored.
  bool incapacitated = false;

  // A unit standing on (cell_x, cell_y), facing `direction`, that walks at
  // `walk_speed` ms per cell.
  [[nodiscard]] static Entity new_(std::uint32_t id, EntityType type, std::uint16_t class_id,
                                   std::uint8_t sex, std::uint16_t hair, std::uint16_t hair_colour,
                                   std::uint16_t weapon, std::uint16_t head_top,
                                   std::uint16_t head_mid, std::uint16_t head_bottom,
                                   std::uint16_t shield, std::uint16_t cell_x, std::uint16_t cell_y,
                                   std::uint8_t direction, std::uint16_t walk_speed);
  // A player walking at 150 ms per cell.
  [[nodiscard]] static Entity new_player(std::uint32_t id, std::uint16_t class_id, std::uint8_t sex,
                                         std::uint16_t hair, std::uint16_t hair_colour,
                                         std::uint16_t weapon, std::uint16_t head_top,
                                         std::uint16_t head_mid, std::uint16_t head_bottom,
                                         std::uint16_t shield, std::uint16_t cell_x,
                                         std::uint16_t cell_y, std::uint8_t direction);

  // --- state changes ---

  // Starts a walk along `path` at `start_time`; a unit in an action state
  // becomes `Moving` at once, other states follow at the next update.
  void begin_move(std::vector<movement::PathNode> path, float start_time);
  // A hit taking `motion` seconds; `animation_length` is the hurt
  // animation's length when known. Nothing for a dead unit, a motion of 0 or
  // less, or an attacking player.
  void enter_hurt(float motion, std::optional<float> animation_length);
  // Shows `skill` for `duration` seconds; nothing for a dead unit.
  void enter_skill_exec(float duration, SkillEnum skill, std::uint16_t level);
  // Advances the unit's timers by `dt` seconds and ends or follows its
  // states; `animated` tells whether the sprite animation drives the action
  // states.
  void update_state(float dt, bool animated);
  // Ends the current timed state.
  void end_transient();
  // Stops the walk where the unit stands (the logical position stays).
  void stop_walk();
  // Turns toward a cell; nothing when the unit stands on it.
  void face_cell(float x, float y);
  // Sets the body direction and the facing angle with it.
  void set_body_direction(std::uint8_t direction);
  // Changes one look value; a weapon-type change takes a weapon view id.
  void apply_sprite_change(std::uint8_t kind, std::uint16_t value);
  // The sprite-change kind of an equipment location; none for a location
  // that shows nothing.
  [[nodiscard]] static std::optional<std::uint8_t> wear_location_to_sprite_type(
      std::uint32_t location);

  // --- reading ---

  // The fade-out alpha; none without a fade-out.
  [[nodiscard]] std::optional<float> alpha() const;
  // The spawn fade-in alpha; none without a spawn fade.
  [[nodiscard]] std::optional<float> spawn_alpha() const;
  // The class category (see sprite_path::entity_category_from_job); a pet
  // monster reports 5.
  [[nodiscard]] std::uint8_t category() const;

  // --- action selection ---

  // The action group drawn for the current state.
  [[nodiscard]] std::uint64_t action_index() const;
  [[nodiscard]] std::uint64_t attack_action_index() const;
  // A player's attack motion: 10 or 11 by job, sex and weapon type; 5 when
  // the class is not a job.
  [[nodiscard]] std::uint64_t attack_action_for_weapon() const;
  [[nodiscard]] bool is_second_attack() const;
  // As above, except that a player's action 5 becomes 10 when the sprite's
  // action group 5 shows no animation.
  [[nodiscard]] std::uint64_t resolved_action_index(const formats::act::ActFile& act) const;
  [[nodiscard]] std::uint64_t resolved_attack_action_index(const formats::act::ActFile& act) const;
  [[nodiscard]] std::uint64_t skill_exec_action_index() const;
  [[nodiscard]] std::uint64_t skill_exec_start_frame() const;
  // The frame of the attack motion at which the hit lands.
  [[nodiscard]] float player_attack_keyframe() const;
  // Picks a taekwon-line class's attack motion from a random number (seven
  // in ten use the second motion); other classes are unchanged.
  void roll_attack_variant(std::uint32_t random);
  // Advances the bobbing of a floating unit by `dt` seconds.
  void tick_hover(float dt, bool keep_hovering);

  // Enters `next`, restarting its animation even when it is the current state.
  void enter_state(EntityState next);
  // Changes to `next`; the counter grows only when the state changes.
  void change_state(EntityState next);
  // Sets the skill motion override after `enter_skill_exec`.
  void apply_skill_motion_override();
};

}  // namespace kelvanor::game

// Both write the member's name, or the text form of a number outside the
// enumeration; width and alignment apply as to any text. Defined with the
// names, so that this header needs only fmt's core.
template <>
struct fmt::formatter<kelvanor::game::EntityType> : fmt::formatter<fmt::string_view> {
  auto format(kelvanor::game::EntityType value, fmt::format_context& ctx) const
      -> fmt::format_context::iterator;
};

template <>
struct fmt::formatter<kelvanor::game::EntityState> : fmt::formatter<fmt::string_view> {
  auto format(kelvanor::game::EntityState value, fmt::format_context& ctx) const
      -> fmt::format_context::iterator;
};
