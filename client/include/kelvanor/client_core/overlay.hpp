// The overhead overlays of the in-game frame: the bars (HP, SP, cast and
// progress), the focus unit's name plate and guild emblem, siege emblems,
// speech bubbles, vending and chat-room boards, the hovered floor item's
// label, cut-in pictures, the unit box overlay, and the separate list that
// names the skill being aimed. Everything is appended, in drawing order, to
// lists of interface draw calls in logical pixels; nothing is kept between
// frames.
//
// The builders read the game state and the settings through `OverlayView`,
// which carries what they need of the renderer (font, texture sizes, screen
// size, projection), so they run without a window.
//
// Threads: main thread only.
// Failure: nothing fails; a unit, entry, texture or ratio that is missing
// leaves its piece out for the frame.
#pragma once

#include <kelvanor/client/config/accessibility.hpp>
#include <kelvanor/client/config/config.hpp>
#include <kelvanor/client_core/game_state.hpp>
#include <kelvanor/client_core/hover.hpp>
#include <kelvanor/game/cursor.hpp>
#include <kelvanor/game/entity.hpp>
#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/draw_data.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::client_core::overlay {

using DrawList = std::vector<ui_core::UiDrawCall>;
using client::config::BarStyle;
using game::cursor::RenderEntry;
using ui_core::Color;

// A world point to logical screen pixels; none behind the camera.
using ProjectFn = std::function<std::optional<std::array<float, 2>>(const std::array<float, 3>&)>;

// Option bits of a hidden, cloaked or otherwise concealed unit: no
// persistent bar or siege emblem over it.
inline constexpr std::uint32_t kHidingOptions = 0x4006;

// What the builders use of the renderer and the input state.
struct OverlayView {
  const ui_core::FontAtlas& font;
  // Size in pixels of a picture the texture cache holds; none when absent.
  ui_core::TextureSizeLookup texture_size;
  float width = 0.0F;  // logical screen size
  float height = 0.0F;
  // None: talk-box bubbles are left out.
  ProjectFn project;
  std::array<double, 2> cursor{};
};

// ---- quads and text

// A single-colour quad on the white texture, appended whatever its size.
void push_flat_quad(DrawList& list, float x, float y, float w, float h, const Color& color);

// Border, background and fill of a bar centred on x with its top at y; the
// fill is clamped to 0..1 (a NaN fraction fills nothing) and takes the low
// colour below a quarter. The fill quad is appended even when empty.
void render_bar(float x, float y, float fraction, const BarStyle& style, DrawList& list);
// `render_bar` at the entry's screen x and the bottom of its pick rectangle.
void render_hp_bar(const RenderEntry& entry, float fraction, const BarStyle& style, DrawList& list);

// Normal and bold outline styles of overhead text.
[[nodiscard]] ui_core::draw::TextOutline normal_outline();
[[nodiscard]] ui_core::draw::TextOutline bold_outline(const ui_core::FontAtlas& font);
// The text with every character replaced by its bold glyph's code point.
[[nodiscard]] std::string bold_text(std::string_view text);
void build_outlined_text(std::string_view text, float x, float y, const Color& color,
                         const ui_core::FontAtlas& font, DrawList& list);
void build_outlined_bold_text(std::string_view text, float x, float y, const Color& color,
                              const ui_core::FontAtlas& font, DrawList& list);
[[nodiscard]] float bold_width(std::string_view text, const ui_core::FontAtlas& font);

// Outlined text and its width in the look the settings choose.
struct OverheadText {
  const ui_core::FontAtlas& font;
  bool bold = false;

  [[nodiscard]] float width(std::string_view text) const;
  void draw(std::string_view text, float x, float y, const Color& color, DrawList& list) const;
};

// ---- units

// The guild line under a name ("<G> [T]" or "<G>"), else the monster
// details; none for a unit with neither.
[[nodiscard]] std::optional<std::pair<std::string, Color>> second_plate_line(
    const game::Entity& unit);

// A guild's emblem as a size × size picture at (x, y), only when the texture
// cache already holds it.
void push_emblem(std::uint32_t guild_id, std::uint32_t emblem_id, float x, float y, float size,
                 const ui_core::TextureSizeLookup& texture_size, DrawList& list);

// Whether a unit other than the player and the focus unit keeps its HP bar.
[[nodiscard]] bool persistent_bar_eligible(const game::Entity& unit, bool companion,
                                           bool party_member);

// The unit's HP as a fraction: the player's, the companions' from their
// records, else a monster's details, else the unit's own HP; none when not
// known.
[[nodiscard]] std::optional<float> entity_hp_ratio(const GameState& state, std::uint32_t id);

// The map is a siege map: type 3, or flag bit 2.
[[nodiscard]] bool is_siege_map(const SessionState& session);

// ---- bubbles and boards

// A black box of wrapped text whose bottom edge is centred on (x, y).
void build_speech_bubble(std::string_view text, float x, float y, const ui_core::FontAtlas& font,
                         DrawList& list);

// The vending sign over every shop owner in the list.
void build_vending_boards(const GameState& state, const OverlayView& view,
                          std::span<const RenderEntry> units, DrawList& list);

// The overlay step: every block in its drawing order.
[[nodiscard]] DrawList build_overlay_list(const GameState& state,
                                          const client::config::Config& config,
                                          const HoverRecord& hover, const OverlayView& view,
                                          std::span<const RenderEntry> units,
                                          std::span<const RenderEntry> floor_items);

// The box naming the skill being aimed and the level label at the cursor;
// empty while no skill is aimed.
[[nodiscard]] DrawList build_skill_target_list(const GameState& state,
                                               const client::config::Config& config,
                                               const OverlayView& view);

}  // namespace kelvanor::client_core::overlay
