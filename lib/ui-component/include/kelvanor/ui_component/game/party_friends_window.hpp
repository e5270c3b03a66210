// The party and friends window (id 2000): one window that shows either the
// player's party or the friend list, chosen by two radio tabs at its
// bottom. A row can be selected; the button bar under the list offers the
// actions of the shown list (by the player's place in the party) and
// returns them as intents. The list does not scroll: the rows that fit
// (6 friends, 4 members) are shown and can be chosen.
// The window only reads the party and the friend list.
//
// Threads: main thread only. Failure: nothing fails; an action whose
// selected row is no longer in the list, or that would act on the player's
// own row, does nothing.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

enum class PartyFriendsTab : std::uint8_t { Party, Friends };

namespace party_friends_window {
// A map name as the party list shows it: without every trailing ".gat",
// then without every trailing ".rsw".
[[nodiscard]] std::string map_label(std::string_view map_name);
}  // namespace party_friends_window

class PartyFriendsWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 2000;
  static constexpr ui_core::Vec2 kSize{240.0F, 178.0F};
  // The top of its button bar; its tabs below it, to its bottom edge.
  static constexpr float kButtonBarTop = 137.0F;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return kSize; }
  // Closed: nothing. Open: the window, and the intents of its buttons.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& /*data*/) const override { return open; }
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& /*data*/) override {
    open = false;
    return {};
  }

  // A tab's radio mark at (x, y).
  static void draw_radio(ui_core::UiFrame& frame, float x, float y, bool selected, bool textured);
  // A 16 x 16 status icon at (x, y); nothing without textures.
  static void draw_icon(ui_core::UiFrame& frame, float x, float y, std::string_view path,
                        bool textured);

  bool has_textures = false;

  // Opens the window on a tab, with no row selected.
  void open_on(PartyFriendsTab shown) {
    open = true;
    tab = shown;
    selected.reset();
  }

  bool open = false;
  PartyFriendsTab tab = PartyFriendsTab::Party;
  // The selected row of the shown list; not clamped when the list shrinks.
  std::optional<std::size_t> selected;

 private:
  // A clickable row of the list: a click selects it; the selected row is
  // highlighted.
  void select_row(ui_core::UiFrame& frame, std::size_t index, const ui_core::Rect& row);
  void build_friends(ui_core::UiFrame& frame, const WindowData& data, float x, float y,
                     std::vector<::kelvanor::game::event::GameEvent>& out);
  void build_party(ui_core::UiFrame& frame, const WindowData& data, float x, float y,
                   std::vector<::kelvanor::game::event::GameEvent>& out);
  void build_tabs(ui_core::UiFrame& frame, float x, float y);
};

}  // namespace kelvanor::ui_component::game
