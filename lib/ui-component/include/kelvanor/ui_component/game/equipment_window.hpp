// The equipment window (id 900): what the character wears, in eleven slots
// around a background picture with the worn items' icons and coloured
// names, the room in the middle where the client core draws the character
// (and its cart), a cart button and a cart-release button. Items are taken
// off by a double click or by dragging a slot onto the inventory window
// (kind 900), put on by dropping an inventory item anywhere on the body. It
// returns intents and changes only its own fields and the cart window's
// open flag; its open and collapsed flags are the ones the saved layout
// restores and captures.
//
// Threads: main thread only.
// Failure: nothing fails; a drop of an item that cannot be put on does
// nothing.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class EquipmentWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 900;
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // The background's size ("equipwin_bg"), which sets the window's height.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  // 280 wide; the background's height and the title bar, else 147.
  [[nodiscard]] ui_core::Vec2 window_size() const override;

  // Clears the three preview fields, then, while open, draws the window and
  // returns the frame's intents in this order: the cart release of the
  // cart-release button, that of the cart button, per slot the information
  // request and the take-off, then the result of a drop.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override;
  // Closes the window; no intents.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();

  bool open = false;
  bool collapsed = false;
  // Sprite previews the client core draws among the window's calls: the
  // player and its cart, at these screen points, inserted where the frame's
  // window calls numbered `preview_index` when the window drew. Set only by
  // a frame that drew the window expanded.
  std::optional<std::array<float, 2>> player_preview;
  std::optional<std::array<float, 2>> cart_preview;
  std::optional<std::size_t> preview_index;
  ui_core::Vec2 bg_size{};  // of "equipwin_bg"; 0 until known
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
