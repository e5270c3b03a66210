// The NPC conversation window. It holds the conversation record, which the
// client's event handling writes as the server speaks, and every frame draws
// what the record's mode asks for: the text page with Next and Close, the
// menu, the number prompt, the text field or the buy-or-sell choice. The
// player's answers come back as intents; Enter and the arrow keys act before
// anything is drawn. While a conversation runs it claims the whole screen
// for the pointer (id 600), so a click into the world waits.
//
// Threads: main thread only. Failure: nothing fails; a number that is no
// 32-bit number answers 0, missing bitmaps keep the texture-less look.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/game/npc_dialog.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/helper/dialog_container.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

namespace npc_dialog_id {
inline constexpr ui_core::WidgetId kScreenClaim = 600;
inline constexpr ui_core::WidgetId kNext = 601;
inline constexpr ui_core::WidgetId kClose = 602;
inline constexpr ui_core::WidgetId kTextField = 603;  // also the number prompt's base id
inline constexpr ui_core::WidgetId kTextOk = 604;
inline constexpr ui_core::WidgetId kMenuCancel = 605;
inline constexpr ui_core::WidgetId kMenuOk = 606;
inline constexpr ui_core::WidgetId kBuy = 607;
inline constexpr ui_core::WidgetId kSell = 608;
inline constexpr ui_core::WidgetId kDealCancel = 609;
inline constexpr ui_core::WidgetId kTextWindow = 610;
inline constexpr ui_core::WidgetId kMenuWindow = 611;
inline constexpr ui_core::WidgetId kDealWindow = 612;
inline constexpr ui_core::WidgetId kFirstMenuRow = 620;  // + option index
inline constexpr ui_core::WidgetId kScrollUp = 640;
inline constexpr ui_core::WidgetId kScrollDown = 641;
inline constexpr ui_core::WidgetId kScrollThumb = 642;
}  // namespace npc_dialog_id

class NpcDialogWindow final : public InGameWindow {
 public:
  // The frame pieces, the message box, Next, Close, OK, Cancel, Buy and
  // Sell (normal, hovered, pressed), then the scrollbar's six pictures.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // The button size from "btn_next.bmp", the frame's corners and the
  // buy/sell box from "win_msgbox.bmp"; a size not found stays.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;

  // Draws the conversation of this frame; nothing in mode 0.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& window_data) override;
  // Escape on the conversation: a page waiting for Close closes with the
  // close intent, a menu with its cancel choice (255), the buy-or-sell
  // choice without an intent; nothing changes while the server waits for
  // Next, a number or a text. The caller counts the key as used either way.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape();
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& window_data) override {
    (void)window_data;
    return on_escape();
  }

  // Whether a conversation runs (any mode but 0).
  [[nodiscard]] bool is_showing() const {
    return data.state != ::kelvanor::game::NpcDialogData::kNone;
  }

  ui_core::TextInput input = text_field(70);  // the text field (603), mode 4
  std::optional<InputDialog> number_prompt;   // mode 3
  ::kelvanor::game::NpcDialogData data;       // the conversation
  helper::DialogContainer container;
  ui_core::Vec2 button_size{42.0F, 20.0F};    // of "btn_next.bmp"
  ui_core::Vec2 msgbox_size{280.0F, 120.0F};  // of "win_msgbox.bmp"
  bool has_textures = false;

 private:
  using Events = std::vector<::kelvanor::game::event::GameEvent>;
  // The keys of this frame; true when one answered (nothing is drawn then).
  bool handle_keys(const ui_core::UiContext& ctx, Events& events);
  void build_text_window(ui_core::UiFrame& frame, Events& events, bool& ended);
  void build_menu_window(ui_core::UiFrame& frame, Events& events);
  void build_number_prompt(ui_core::UiFrame& frame, Events& events);
  void build_deal_window(ui_core::UiFrame& frame, Events& events);
  void next_page(Events& events);
  void close_page(Events& events);

  // The page as last wrapped and its lines: a page is wrapped again only
  // when it or the font's measure changes, not every frame.
  std::string wrapped_text_;
  float wrapped_probe_ = -1.0F;
  std::vector<std::string> wrapped_lines_;
};

}  // namespace kelvanor::ui_component::game
