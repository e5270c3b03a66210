// What lies under the mouse: the unit among those drawn this frame, the
// cursor it gives, and the cursor of a hovered ground cell; and the
// player's cursor-snap switches, kept in the settings file under "snap".
//
// Owns: `MouseSnapPrefs` and its stored form, `RenderEntry` (the record the
// client core lists for every sprite it draws, the pick records of these
// functions), `HoveredCursor`, `hovered_self`, `hovered_player`,
// `hovered_entity_cursor_type`, `cursor_type_for_cell`. Main thread, like
// the units they read. Nothing fails; reading the stored form fails only
// through the settings reader.
#pragma once

#include <kelvanor/common/json_record.hpp>
#include <kelvanor/formats/gat.hpp>
#include <kelvanor/game/entity_collection.hpp>
#include <kelvanor/game/targeting.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace kelvanor::game::cursor {

// Whether the cursor sticks to monsters (without and with an armed skill)
// and to dropped items.
struct MouseSnapPrefs {
  bool monster_no_skill = false;
  bool monster_skill = true;
  bool item = false;

  friend bool operator==(const MouseSnapPrefs&, const MouseSnapPrefs&) = default;
};

// One sprite drawn this frame, in screen pixels (y downward). The pick
// rectangle holds a point on or inside its edges; the screen position is the
// sprite's anchor on the ground.
struct RenderEntry {
  float x0 = 0.0f;
  float y0 = 0.0f;
  float x1 = 0.0f;
  float y1 = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  std::array<float, 2> upright_depth_gradient{};
  std::array<float, 2> ground_depth_gradient{};
  std::uint32_t id = 0;
  float depth = 0.0f;
  float scale = 0.0f;
  float head_offset = 0.0f;
  std::uint8_t view_direction = 0;
  // 0 unit, 1 floor item, 2 cart, 3 falcon.
  std::uint8_t kind = 0;
  // A unit's place among the units when the list was made, where the
  // frame's later steps read it without a lookup by id.
  std::uint32_t place = 0;

  [[nodiscard]] bool contains(float px, float py) const {
    return x0 <= px && px <= x1 && y0 <= py && py <= y1;
  }
};

struct HoveredCursor {
  std::uint8_t cursor_type = targeting::kCursorNone;
  std::uint32_t unit_id = 0;

  friend bool operator==(const HoveredCursor&, const HoveredCursor&) = default;
};

// Whether the mouse is on the local player's own unit: the first entry with
// its id decides; false while the unit fades out or without a local player.
[[nodiscard]] bool hovered_self(float mouse_x, float mouse_y, const EntityCollection& units,
                                std::span<const RenderEntry> entries);

// The living, visible player unit under the mouse whose anchor is nearest,
// the local player's own unit left out.
[[nodiscard]] std::optional<std::uint32_t> hovered_player(float mouse_x, float mouse_y,
                                                          const EntityCollection& units,
                                                          std::span<const RenderEntry> entries);

// The cursor of the unit under the mouse whose anchor is nearest among those
// that give one; {255, 0} when none does. Entries are walked from the last
// drawn to the first, and a later-walked one wins only when strictly nearer.
[[nodiscard]] HoveredCursor hovered_entity_cursor_type(
    float mouse_x, float mouse_y, const EntityCollection& units,
    std::span<const RenderEntry> entries, const targeting::MapProperty& map,
    std::optional<models::enums::SkillTargetType> skill);

// 0 without a cell or on a walkable cell, 8 (forbidden) on a cell outside the
// map or not walkable.
[[nodiscard]] std::uint8_t cursor_type_for_cell(
    const formats::gat::GatFile& gat, std::optional<std::pair<std::int32_t, std::int32_t>> cell);

}  // namespace kelvanor::game::cursor

namespace kelvanor::game::cursor::detail {

// The member list of the stored form; the codec below reads through it and
// names the record as the settings file's readers expect.
struct SnapFields : MouseSnapPrefs {};

constexpr auto json_record(std::type_identity<SnapFields>) {
  using namespace kelvanor::common::json;
  return record<SnapFields>(
      "MouseSnapPrefs", field("monster_no_skill", &MouseSnapPrefs::monster_no_skill),
      field("monster_skill", &MouseSnapPrefs::monster_skill), field("item", &MouseSnapPrefs::item));
}

}  // namespace kelvanor::game::cursor::detail

namespace kelvanor::common::json {

// An object of three optional booleans or the array of them in member order;
// any other value is "expected struct MouseSnapPrefs".
template <>
struct JsonCodec<game::cursor::MouseSnapPrefs> {
  static ReadResult read(const JsonValue& value, game::cursor::MouseSnapPrefs& out);
  static JsonValue write(const game::cursor::MouseSnapPrefs& value);
};

}  // namespace kelvanor::common::json
