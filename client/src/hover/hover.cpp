// The frame's hover step: what lies under the mouse, the cursor's shape and
// sprite, the name requests of newly pointed-at units, and the tidying of
// the companions' command targets.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/input.hpp>
#include <kelvanor/game/cursor.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/ui_core/frame.hpp>
#include "core/cells.hpp"
#include "core/unit_codes.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvanor::client_core {

namespace {

using models::enums::SkillEnum;
using models::enums::SkillTargetType;

// A frame delay of the cursor animation when its file gives none.
constexpr float kDefaultFrameDelayMs = 150.0F;
using unit_codes::kFrameDelayUnitMs;
constexpr std::uint16_t kNotAiming = 65535;
using unit_codes::kNoCompanionMove;
// The boards drawn over a chat room's owner or a vending shop's owner.
constexpr float kBoardHalfWidth = 70.0F;
constexpr float kBoardHeight = 32.0F;
constexpr float kBoardGap = 5.0F;

// The hover filter of a unit-targeted skill, by the skill's targeting kind.
std::optional<SkillTargetType> skill_filter(std::optional<std::uint8_t> kind) {
  static constexpr std::array<std::uint8_t, 7> kFilterOfKind{0, 0, 3, 2, 2, 1, 4};
  const std::uint8_t filter = kind && *kind < kFilterOfKind.size() ? kFilterOfKind[*kind] : 0;
  return SkillTargetType::from_index(filter);
}

// Whether (px, py) lies on the board over an entry, borders included.
bool on_board(const RenderEntry& entry, float px, float py) {
  const float bottom = entry.y - entry.head_offset - kBoardGap;
  return entry.x - kBoardHalfWidth <= px && px <= entry.x + kBoardHalfWidth &&
         bottom - kBoardHeight <= py && py <= bottom;
}

const RenderEntry* entry_of(std::span<const RenderEntry> entries, std::uint32_t id,
                            std::uint8_t kind) {
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const RenderEntry& entry) {
    return entry.id == id && entry.kind == kind;
  });
  return it == entries.end() ? nullptr : &*it;
}

renderer::Float2 centre_of(const RenderEntry& entry) {
  return {(entry.x0 + entry.x1) / 2.0F, (entry.y0 + entry.y1) / 2.0F};
}

// A cell coordinate of a fractional position: rounded, within 0..65535.
std::int32_t whole_cell(float value) { return cells::nearest_cell(value); }

// A ground skill unit of any kind standing on the cell.
std::optional<std::uint32_t> ground_unit_on(
    const World& world, const std::optional<std::array<std::int32_t, 2>>& cell) {
  if (!cell) return std::nullopt;
  std::optional<std::uint32_t> found;
  for (const auto& [id, unit] : world.skill_units) {
    if (unit.x == (*cell)[0] && unit.y == (*cell)[1] && (!found || id < *found)) found = id;
  }
  return found;
}

}  // namespace

std::optional<std::uint32_t> App::hovered_chat_room(std::span<const RenderEntry> pickable) const {
  const auto& state = game.game_state;
  const auto px = static_cast<float>(input.cursor[0]);
  const auto py = static_cast<float>(input.cursor[1]);
  // The registry keeps no order of its own: rooms are tried by room id.
  std::vector<const game::chat_room::ChatRoom*> rooms;
  for (const auto& [id, room] : state.chat_rooms.iter()) rooms.push_back(&room);
  std::sort(rooms.begin(), rooms.end(),
            [](const auto* a, const auto* b) { return a->room_id < b->room_id; });
  for (const auto* room : rooms) {
    const auto owner = state.world.entities.resolve_key(room->account_id);
    const auto* entry = entry_of(pickable, owner, 0);
    if (entry != nullptr && on_board(*entry, px, py)) return room->room_id;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> App::hovered_vending_board(
    std::span<const RenderEntry> pickable) const {
  const auto px = static_cast<float>(input.cursor[0]);
  const auto py = static_cast<float>(input.cursor[1]);
  for (const auto& entry : pickable) {
    const auto* unit = game.game_state.world.entities.get(entry.id);
    if (unit != nullptr && unit->shop_sign && on_board(entry, px, py)) return entry.id;
  }
  return std::nullopt;
}

void App::tidy_companion_targets() {
  const auto& state = game.game_state;
  const auto& entities = state.world.entities;
  const auto& homunculus = state.companions.homunculus;
  const auto& mercenary = state.companions.mercenary;
  const std::uint32_t homunculus_id =
      homunculus && !homunculus->away && homunculus->id != 0 ? homunculus->id : 0;
  const std::uint32_t mercenary_id = mercenary && mercenary->id != 0 ? mercenary->id : 0;
  const auto tidy = [&](std::uint32_t companion, std::optional<std::uint32_t>& attack,
                        std::optional<std::array<std::int32_t, 2>>& move) {
    if (companion == 0 || (attack && entities.get(*attack) == nullptr)) attack.reset();
    if (companion == 0) {
      move.reset();
    } else if (const auto* unit = entities.get(companion); unit != nullptr && move) {
      const auto& at = unit->movement.position_;
      if (whole_cell(at.x) == (*move)[0] && whole_cell(at.y) == (*move)[1]) move.reset();
    }
  };
  auto& targets = hover.companion_targets;
  tidy(homunculus_id, targets.homunculus_attack, targets.homunculus_move);
  tidy(mercenary_id, targets.mercenary_attack, targets.mercenary_move);
}

HoverRecord App::hover_at_cursor(const std::optional<std::array<std::int32_t, 2>>& hovered_cell,
                                 std::span<const RenderEntry> pickable,
                                 std::span<const RenderEntry> floor_items, bool press_taken) const {
  const auto& state = game.game_state;
  const auto& entities = state.world.entities;
  const auto& actions = state.actions;
  const auto mx = static_cast<float>(input.cursor[0]);
  const auto my = static_cast<float>(input.cursor[1]);
  const bool over_ui = input.pointer_over_ui;
  const bool right_held = input.right_held;
  const game::targeting::MapProperty map{
      static_cast<std::uint32_t>(state.session.map_property_flags),
      state.session.map_property_type};

  // 2. What lies under the cursor whatever the aim.
  HoverRecord record;
  record.hovered_player = game::cursor::hovered_player(mx, my, entities, pickable);
  if (game::cursor::hovered_self(mx, my, entities, pickable))
    record.hovered_self = entities.player_id();
  if (state.session.walk_grid && hovered_cell) {
    record.cell_cursor = game::cursor::cursor_type_for_cell(
        *state.session.walk_grid, std::pair{(*hovered_cell)[0], (*hovered_cell)[1]});
  }

  // 3. The candidates, by what the player is aiming at.
  const auto unit_hit = [&](std::optional<SkillTargetType> filter, bool keep_shape) {
    const auto hit =
        game::cursor::hovered_entity_cursor_type(mx, my, entities, pickable, map, filter);
    if (hit.cursor_type == game::targeting::kCursorNone) return false;
    record.cursor_unit = hit.unit_id;
    if (keep_shape) record.unit_cursor = hit.cursor_type;
    return true;
  };
  bool floor_item_test = true;
  if (right_held || over_ui || press_taken) {
    floor_item_test = !over_ui && !right_held;
  } else if (actions.pending_companion_skill) {
    floor_item_test = !unit_hit(SkillTargetType::Passive, false);
  } else if (actions.targeting_mode == 0) {
    const auto skill = SkillEnum::try_from_value(actions.targeting_skill);
    const auto kind = skill ? state.resolve_cast_skill(*skill) : std::nullopt;
    floor_item_test =
        !unit_hit(skill_filter(kind ? std::optional{kind->first} : std::nullopt), false);
  } else if (actions.targeting_mode == 1) {
    record.unit_at_hovered_cell = ground_unit_on(state.world, hovered_cell);
  } else if (actions.targeting_mode == kNotAiming) {
    if (auto room = hovered_chat_room(pickable)) {
      record.hovered_chat_room = room;
    } else if (auto board = hovered_vending_board(pickable)) {
      record.hovered_vending_board = board;
      floor_item_test = false;
    } else if (unit_hit(std::nullopt, true)) {
      floor_item_test = false;
    } else if (hovered_cell) {
      if (auto unit =
              attackable_unit_at(state.world.skill_units, (*hovered_cell)[0], (*hovered_cell)[1])) {
        record.unit_at_hovered_cell = unit;
        record.unit_cursor = cursor_shape::kAttackGround;
      }
    }
  }
  if (floor_item_test && !right_held) {
    // Farthest first, as they are drawn.
    std::vector<const RenderEntry*> items;
    for (const auto& entry : floor_items) items.push_back(&entry);
    std::stable_sort(items.begin(), items.end(),
                     [](const auto* a, const auto* b) { return a->depth > b->depth; });
    for (const auto* entry : items) {
      if (entry->contains(mx, my)) {
        record.hovered_floor_item = entry->id;
        break;
      }
    }
  }

  // The unit whose name plate the overlays bring forward.
  record.focus_unit = record.cursor_unit             ? record.cursor_unit
                      : record.hovered_vending_board ? record.hovered_vending_board
                      : record.hovered_player        ? record.hovered_player
                                                     : record.hovered_self;
  return record;
}

void App::hover_at_press() {
  const auto cell =
      game.game_state.session.map_loaded ? hovered_cell() : std::optional<input::Cell>{};
  // The press reached the world: no window took it.
  hover.record = hover_at_cursor(cell, hover.pickable, hover.floor_items, false);
}

App::CursorQuads App::update_hover(const std::optional<std::array<std::int32_t, 2>>& hovered_cell,
                                   const std::vector<RenderEntry>& units,
                                   const std::vector<RenderEntry>& pickable,
                                   const std::vector<RenderEntry>& floor_items, float dt) {
  tidy_companion_targets();
  auto& state = game.game_state;
  const auto& entities = state.world.entities;
  const auto& actions = state.actions;
  const auto mx = static_cast<float>(input.cursor[0]);
  const auto my = static_cast<float>(input.cursor[1]);
  const bool over_ui = input.pointer_over_ui;
  const bool press_taken = hover.press_taken;
  const bool right_held = input.right_held;
  const bool dragging = ui_core::frame::drag_active(screens.ui_state);
  const auto record = hover_at_cursor(hovered_cell, pickable, floor_items, press_taken);
  // What this frame shows is what a press before the next one picks from.
  hover.pickable.assign(pickable.begin(), pickable.end());
  hover.floor_items.assign(floor_items.begin(), floor_items.end());

  // 4. The cursor's shape.
  const auto& targets = hover.companion_targets;
  std::uint8_t shape = cursor_shape::kNormal;
  if (state.session.screen != screen::kInGame) {
    shape = press_taken ? cursor_shape::kPress : cursor_shape::kNormal;
  } else if (dragging || right_held) {
    shape = right_held ? cursor_shape::kRotate : cursor_shape::kNormal;
  } else if (press_taken) {
    shape = cursor_shape::kPress;
  } else if (over_ui) {
    shape = cursor_shape::kNormal;
  } else if (targets.homunculus_attack || targets.mercenary_attack) {
    shape = cursor_shape::kCompanionTarget;
  } else if (actions.targeting_mode != kNotAiming ||
             actions.pending_companion_move != kNoCompanionMove ||
             actions.pending_companion_skill || actions.marriage_proposal_pending) {
    shape = cursor_shape::kTargetPending;
  } else if (record.hovered_vending_board || record.hovered_chat_room) {
    shape = cursor_shape::kPress;
  } else {
    shape = record.unit_cursor != cursor_shape::kNone ? record.unit_cursor : record.cell_cursor;
  }
  if (record.hovered_floor_item && !dragging) shape = cursor_shape::kFloorItem;
  if (shape != hover.cursor.shape) hover.cursor = {shape, 0, 0.0F};

  // 5. The record, and the name of the unit it brings forward.
  if (record.focus_unit) {
    auto* unit = state.world.entities.get_mut(*record.focus_unit);
    if (unit != nullptr && !unit->name_requested) {
      unit->name_requested = true;
      auto bytes = network::sender::build_reqname_packet(unit->id, network.packet_version);
      if (!bytes.empty()) send_own_request(std::move(bytes));
    }
  }
  hover.record = record;

  // 6. The mouse cursor's sprite.
  CursorQuads quads;
  const bool pitcher = actions.targeting_mode != kNotAiming &&
                       actions.targeting_skill == SkillEnum(SkillEnum::AmPotionpitcher).id();
  renderer::Float2 anchor{mx, my};
  bool snapped = false;
  if (record.cursor_unit) {
    if (const auto* unit = entities.get(*record.cursor_unit)) {
      bool snaps = false;
      if (pitcher) {
        snaps =
            unit->type == game::EntityType::Homunculus || unit->type == game::EntityType::Mercenary;
      } else {
        const auto category = unit->category();
        const bool aiming_at_unit = actions.targeting_mode == 0;
        snaps = (category == 4 || category == 5) &&
                (aiming_at_unit ? screens.config.snap.monster_skill
                                : screens.config.snap.monster_no_skill);
      }
      if (const auto* entry = snaps ? entry_of(units, unit->id, 0) : nullptr) {
        anchor = centre_of(*entry);
        snapped = true;
      }
    }
  }
  if (!snapped && record.hovered_floor_item && !pitcher && screens.config.snap.item) {
    if (const auto* entry = entry_of(floor_items, *record.hovered_floor_item, 1)) {
      anchor = centre_of(*entry);
    }
  }
  if (const auto& sprite = state.assets.cursor) {
    const auto& act = sprite->act;
    auto& animation = hover.cursor;
    std::size_t action = animation.shape;
    if (action < act.actions.size() && !act.actions[action].frames.empty()) {
      const auto count = act.actions[action].frames.size();
      float delay = kDefaultFrameDelayMs;
      if (action < act.intervals.size() && act.intervals[action] * kFrameDelayUnitMs > 0.0F) {
        delay = act.intervals[action] * kFrameDelayUnitMs;
      }
      animation.frame_time_ms += 1000.0F * dt;
      while (animation.frame_time_ms >= delay) {
        animation.frame = (animation.frame + 1) % count;
        animation.frame_time_ms -= delay;
      }
    } else {
      action = 0;
    }
    if (action < act.actions.size() && !act.actions[action].frames.empty()) {
      const auto& frames = act.actions[action].frames;
      const auto& motion = frames[animation.frame % frames.size()];
      for (const auto& layer : motion.layers) {
        auto clip =
            renderer::sprite::build_clip_quad(layer, sprite->textures, anchor, 0.0F, {0.0F, 0.0F});
        if (!clip || clip->image >= sprite->textures.sizes.size()) continue;
        quads.mouse.push_back({{clip->vertices.begin(), clip->vertices.end()},
                               {clip->indices.begin(), clip->indices.end()},
                               static_cast<std::size_t>(clip->image)});
      }
    }

    // 7. Target cursors over units that have an entry this frame.
    constexpr std::uint8_t kAttackTargetAction = 3;
    constexpr std::uint8_t kCompanionTargetAction = 10;
    constexpr float kCompanionCursorLift = 20.0F;
    auto append = [&quads](std::vector<SpriteQuad> more) {
      for (auto& quad : more) quads.target.push_back(std::move(quad));
    };
    if (actions.attack_target) {
      if (const auto* entry = entry_of(units, *actions.attack_target, 0)) {
        append(cursor::target_cursor_clips(act, sprite->textures, hover.attack_target_cursor,
                                           kAttackTargetAction, dt, {entry->x, entry->y}));
      }
    }
    // Both companion cursors share one animation, advanced once a frame.
    float companion_dt = dt;
    for (const auto& target :
         {hover.companion_targets.homunculus_attack, hover.companion_targets.mercenary_attack}) {
      if (!target) continue;
      const auto* entry = entry_of(units, *target, 0);
      if (entry == nullptr) continue;
      append(cursor::target_cursor_clips(
          act, sprite->textures, hover.companion_target_cursor, kCompanionTargetAction,
          companion_dt, {entry->x, entry->y - kCompanionCursorLift * entry->scale}));
      companion_dt = 0.0F;
    }
  }
  return quads;
}

}  // namespace kelvanor::client_core
