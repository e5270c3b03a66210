#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/shortcut_list_window.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/plain_colors.hpp"
#include "game/window_place.hpp"

#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;

constexpr std::array<std::string_view, 8> kShortcutListWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/btn_view.bmp",
    "data/texture/유저인터페이스/btn_view_b.bmp",
    "data/texture/유저인터페이스/btn_view_a.bmp",
};

constexpr float kListWidth = 230.0F;
constexpr float kListHeight = 283.0F;
constexpr float kRowTop = 25.0F;
constexpr float kRowPitch = 22.0F;
constexpr float kFooterTop = 253.0F;
constexpr float kListFooterHeight = 30.0F;

}  // namespace

ShortcutListWindow::ShortcutListWindow() {
  for (auto& entry : entries) entry.max_len = kFieldBytes;
}

std::span<const std::string_view> ShortcutListWindow::grf_texture_paths() {
  return kShortcutListWindowPaths;
}

void ShortcutListWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, kShortcutListWindowPaths[5], view_size);
}

std::string ShortcutListWindow::key_label(std::size_t row) {
  return "Alt + " + std::to_string((row + 1) % 10);
}

void ShortcutListWindow::set_bindings(const std::vector<std::string>& commands) {
  saved_texts.clear();
  for (std::size_t k = 0; k < kRows; ++k) {
    auto& entry = entries[k];
    entry.text = k < commands.size() ? commands[k] : std::string();
    entry.selection_anchor.reset();
    entry.move_cursor_to_end();
    saved_texts.push_back(entry.text);
  }
}

std::vector<events::GameEvent> ShortcutListWindow::on_escape(const WindowData& /*data*/) {
  open = false;
  return {};
}

std::vector<events::GameEvent> ShortcutListWindow::build(ui_core::UiFrame& frame,
                                                         const WindowData& /*data*/) {
  std::vector<events::GameEvent> out;
  if (!open) return out;
  const chrome::TexturesFlagScope look(frame, has_textures);
  const auto rect = frame.window_at(kId, kListWidth, kListHeight, kTitleBarHeight, 520.0F, 160.0F);
  frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;

  chrome::draw_titlebar(frame, x, y, kListWidth, kTitleBarHeight, has_textures);
  frame.text(x + 16.0F, y + 14.0F, "Shortcut List", kBlack);
  if (chrome::title_box(frame, kCloseId, {x + 216.0F, y + 3.0F, 11.0F, 11.0F}, has_textures,
                        "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
                        "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp", U'x')) {
    open = false;
    return out;
  }

  chrome::draw_container(frame, x, y + kTitleBarHeight, kListWidth, kFooterTop - kTitleBarHeight,
                         has_textures);
  const ui_core::TextFieldStyle style =
      has_textures ? ui_core::TextFieldStyle{ui_core::text_field_style::Shaded{}}
                   : ui_core::TextFieldStyle{ui_core::text_field_style::Themed{}};
  for (std::size_t k = 0; k < kRows; ++k) {
    const float row_y = y + kRowTop + kRowPitch * static_cast<float>(k);
    frame.text(x + 8.0F, row_y + 12.0F, key_label(k), kBlack);
    (void)frame.text_input(kFirstFieldId + static_cast<ui_core::WidgetId>(k),
                           {x + 60.0F, row_y, 162.0F, 16.0F}, entries[k], style);
  }

  chrome::draw_footer(frame, x, y + kFooterTop, kListWidth, kListFooterHeight, has_textures);
  const ui_core::Rect button{x + 222.0F - view_size.x,
                             y + kFooterTop + (kListFooterHeight - view_size.y) / 2.0F, view_size.x,
                             view_size.y};
  if (frame
          .button(kEmotionButtonId, button, kShortcutListWindowPaths[5],
                  kShortcutListWindowPaths[6], kShortcutListWindowPaths[7], "view")
          .clicked) {
    out.push_back(events::GameEvent::from_kind(events::GameEventKind::ToggleEmotion));
  }

  // Every frame: an edit is reported as soon as it is typed.
  std::vector<std::string> texts;
  texts.reserve(kRows);
  for (const auto& entry : entries) texts.push_back(entry.text);
  if (texts != saved_texts) {
    saved_texts = texts;
    events::SetShortcutCommands change;
    for (std::size_t k = 0; k < kRows; ++k) change.commands[k] = texts[k];
    out.push_back(events::GameEvent::make(std::move(change)));
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
