// What lies under the mouse this frame and the mouse cursor's shape and
// animation, plus the last mouse commands given to the companions: the
// `App`'s hover state, rewritten by the frame's hover step (the record also
// by a mouse press, where it lands).
//
// Owns: `HoverRecord`, `CompanionTargets`, `CursorAnimation`, `AppHover`,
// the cursor shape numbers.
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/cursor.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::client_core {

// Action indices of the cursor sprite's animation.
namespace cursor_shape {
inline constexpr std::uint8_t kNormal = 0;
// A press taken by the interface, or a chat-room or vending board.
inline constexpr std::uint8_t kPress = 2;
inline constexpr std::uint8_t kAttackTarget = 3;
// The right button rotates the camera.
inline constexpr std::uint8_t kRotate = 4;
inline constexpr std::uint8_t kAttackGround = 5;
inline constexpr std::uint8_t kForbidden = 8;
inline constexpr std::uint8_t kFloorItem = 9;
inline constexpr std::uint8_t kTargetPending = 10;
inline constexpr std::uint8_t kCompanionTarget = 11;
// No unit shape.
inline constexpr std::uint8_t kNone = 255;
}  // namespace cursor_shape

// What the mouse points at this frame; the click handlers and the overlays
// read it.
struct HoverRecord {
  // The unit under the cursor that gives a cursor shape.
  std::optional<std::uint32_t> cursor_unit;
  std::optional<std::uint32_t> hovered_player;
  // The local player's own unit.
  std::optional<std::uint32_t> hovered_self;
  // A ground skill unit on the hovered cell that the current aim accepts.
  std::optional<std::uint32_t> unit_at_hovered_cell;
  std::optional<std::uint32_t> hovered_floor_item;  // object id
  std::optional<std::uint32_t> hovered_chat_room;   // room id
  // The owner of the vending board under the cursor.
  std::optional<std::uint32_t> hovered_vending_board;
  // 0 walkable (or no walk map), 8 outside the map or not walkable.
  std::uint8_t cell_cursor = cursor_shape::kNormal;
  std::uint8_t unit_cursor = cursor_shape::kNone;
  // The unit whose name plate the overlays bring forward: the cursor unit,
  // else the vending board's owner, else the hovered player, else the
  // local player under the cursor.
  std::optional<std::uint32_t> focus_unit;
};

// The last mouse command given to each companion: the unit it was told to
// attack (marked by the first click) and the cell it was sent to.
struct CompanionTargets {
  std::optional<std::uint32_t> homunculus_attack;
  std::optional<std::array<std::int32_t, 2>> homunculus_move;
  std::optional<std::uint32_t> mercenary_attack;
  std::optional<std::array<std::int32_t, 2>> mercenary_move;
};

// The mouse cursor's current action and frame.
struct CursorAnimation {
  std::uint8_t shape = cursor_shape::kNormal;
  std::uint64_t frame = 0;
  float frame_time_ms = 0.0F;
};

struct AppHover {
  HoverRecord record;
  CursorAnimation cursor;
  // The animated cursors over the player's attack target and over the
  // companions' attack targets.
  CursorAnimation attack_target_cursor;
  CursorAnimation companion_target_cursor;
  CompanionTargets companion_targets;
  // The interface took a mouse press this frame; the frame sets it before
  // the hover step.
  bool press_taken = false;
  // The units' pickable entries and the floor items' entries of the last
  // frame, as drawn: a press before the next frame hovers again over them
  // where it lands.
  std::vector<game::cursor::RenderEntry> pickable;
  std::vector<game::cursor::RenderEntry> floor_items;
};

}  // namespace kelvanor::client_core
