#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/ui_component/game/emblem_picker_window.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include "game/dialog_buttons.hpp"
#include "game/plain_colors.hpp"
#include "game/window_place.hpp"

#include <algorithm>
#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;

constexpr std::string_view kEmblemCloseOff =
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp";
constexpr std::string_view kEmblemCloseOn =
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp";

constexpr std::array<std::string_view, 18> kEmblemPickerWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/btnbar_mid2.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    kEmblemCloseOff,
    kEmblemCloseOn,
    "data/texture/유저인터페이스/btn_ok.bmp",
    "data/texture/유저인터페이스/btn_ok_a.bmp",
    "data/texture/유저인터페이스/btn_ok_b.bmp",
    "data/texture/유저인터페이스/btn_cancel.bmp",
    "data/texture/유저인터페이스/btn_cancel_a.bmp",
    "data/texture/유저인터페이스/btn_cancel_b.bmp",
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
};

constexpr float kEmblemWidth = 322.0F;
constexpr float kEmblemHeight = 258.0F;
constexpr std::size_t kEmblemColumns = 4;
constexpr std::size_t kEmblemVisibleRows = 3;
constexpr std::size_t kEmblemCells = kEmblemColumns * kEmblemVisibleRows;
constexpr std::size_t kEmblemNameChars = 8;
constexpr std::size_t kEmblemStatusChars = 16;

constexpr ui_core::Color kEmblemPanel = {0.808F, 0.808F, 0.808F, 1.0F};
constexpr ui_core::Color kEmblemFrame = {0.761F, 0.761F, 0.761F, 1.0F};
constexpr ui_core::Color kEmblemSelected = {0.451F, 0.62F, 0.937F, 1.0F};
constexpr ui_core::Color kEmblemEmpty = {0.5F, 0.5F, 0.5F, 1.0F};
constexpr ui_core::Color kEmblemInvalid = {0.7F, 0.1F, 0.1F, 1.0F};
constexpr ui_core::Color kEmblemValid = {0.06F, 0.42F, 0.12F, 1.0F};

std::string emblem_prefix(std::string_view text, std::size_t chars) {
  return std::string(text.substr(0, ui_core::utf8::byte_offset(text, chars)));
}

}  // namespace

namespace emblem_picker {

std::vector<std::string> wrap_status(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t line_chars = 0;
  std::size_t from = 0;
  while (true) {
    const std::size_t blank = text.find(' ', from);
    const std::string_view word =
        text.substr(from, blank == std::string_view::npos ? std::string_view::npos : blank - from);
    const std::size_t word_chars = ui_core::utf8::char_count(word);
    if (line.empty()) {
      line = word;
      line_chars = word_chars;
    } else if (line_chars + word_chars + 1 <= kEmblemStatusChars) {
      line.push_back(' ');
      line += word;
      line_chars += word_chars + 1;
    } else {
      lines.push_back(std::exchange(line, std::string(word)));
      line_chars = word_chars;
    }
    if (blank == std::string_view::npos) break;
    from = blank + 1;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace emblem_picker

std::span<const std::string_view> EmblemPickerWindow::grf_texture_paths() {
  return kEmblemPickerWindowPaths;
}

void EmblemPickerWindow::draw_named(ui_core::UiFrame& frame, float x, float y, float width,
                                    float height, std::string_view texture_key) {
  ui_core::draw::push_image_quad(frame.draw_calls, x, y, width, height, std::string(texture_key));
}

std::vector<events::GameEvent> EmblemPickerWindow::build(ui_core::UiFrame& frame,
                                                         const WindowData& /*data*/) {
  std::vector<events::GameEvent> out;
  if (!open_) return out;
  const chrome::TexturesFlagScope look(frame, has_textures);
  const ui_core::Rect rect =
      frame.window_at(kId, kEmblemWidth, kEmblemHeight, kTitleBarHeight, 100.0F, 70.0F);
  (void)frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;
  chrome::draw_titlebar(frame, x, y, kEmblemWidth, kTitleBarHeight, has_textures);
  frame.text(x + 17, y + 14, "Select emblem", kBlack);
  if (chrome::title_box(frame, emblem_picker::kClose, {x + 308, y + 3, 11, 11}, has_textures,
                        kEmblemCloseOn, kEmblemCloseOff, U'x')) {
    open_ = false;
    return out;
  }

  chrome::draw_container(frame, x, y + 17, kEmblemWidth, 214, has_textures);
  const ui_core::Rect grid{x + 6, y + 23, 200, 202};
  chrome::push_quad(frame, grid.x, grid.y, grid.width, grid.height, kEmblemPanel);
  const std::size_t count = entries.size();
  if (count == 0) {
    frame.text(x + 12, y + 41, "No .bmp emblems found.", kEmblemEmpty);
  } else {
    if (count <= kEmblemCells) {
      scroll_row = 0;
    } else {
      const std::size_t rows = (count + kEmblemColumns - 1) / kEmblemColumns;
      scroll_row = helper::scrollbar::scrollbar(
          frame,
          {emblem_picker::kScrollUp, emblem_picker::kScrollDown, emblem_picker::kScrollThumb},
          scroll_row, kEmblemVisibleRows, rows - kEmblemVisibleRows, grid, x + 193, y + 23, 202);
    }
    const std::size_t first = kEmblemColumns * scroll_row;
    const std::size_t last = std::min(first + kEmblemCells, count);
    for (std::size_t d = first; d < last; ++d) {
      const EmblemEntry& entry = entries[d];
      const std::size_t k = d - first;
      const float cx = x + 10 + 46 * static_cast<float>(d % kEmblemColumns);
      const float cy = y + 27 + 52 * static_cast<float>(k / kEmblemColumns);
      if (selected == d) chrome::push_quad(frame, cx, cy, 42, 48, kEmblemSelected);
      chrome::push_quad(frame, cx + 5, cy + 2, 32, 32, kWhite);
      draw_named(frame, cx + 5, cy + 2, 32, 32, entry.texture_key);
      frame.text(cx + 2, cy + 45, emblem_prefix(entry.name, kEmblemNameChars),
                 entry.valid ? kBlack : kEmblemInvalid);
      const auto hit = frame.interact(emblem_picker::kFirstCell + static_cast<ui_core::WidgetId>(d),
                                      {cx, cy, 42, 48});
      if (hit.hovered) frame.pointer_on_control = true;
      if (hit.clicked) selected = d;
    }
  }

  frame.text(x + 212, y + 33, "Preview", kBlack);
  chrome::push_quad(frame, x + 220, y + 38, 82, 1, kEmblemFrame);
  chrome::push_quad(frame, x + 220, y + 119, 82, 1, kEmblemFrame);
  chrome::push_quad(frame, x + 220, y + 38, 1, 82, kEmblemFrame);
  chrome::push_quad(frame, x + 301, y + 38, 1, 82, kEmblemFrame);
  chrome::push_quad(frame, x + 221, y + 39, 80, 80, kEmblemPanel);
  const EmblemEntry* chosen = selected && *selected < count ? &entries[*selected] : nullptr;
  if (chosen != nullptr) {
    draw_named(frame, x + 221, y + 39, 80, 80, chosen->texture_key);
    frame.text(x + 212, y + 135, chosen->name, kBlack);
    const auto status = emblem_picker::wrap_status(
        chosen->valid ? "Valid 24x24 emblem" : std::string_view(chosen->message));
    for (std::size_t i = 0; i < status.size(); ++i) {
      frame.text(x + 212, y + 151 + 13 * static_cast<float>(i), status[i],
                 chosen->valid ? kEmblemValid : kEmblemInvalid);
    }
  }

  chrome::draw_footer(frame, x, y + 231, kEmblemWidth, 27, has_textures);
  const auto cancel =
      dialog_buttons::cancel_button(frame, emblem_picker::kCancel, {x + 272, y + 235, 42, 20});
  if (cancel.hovered) frame.pointer_on_control = true;
  if (cancel.clicked) {
    open_ = false;
    return out;
  }
  if (chosen != nullptr && chosen->valid) {
    const auto ok =
        dialog_buttons::ok_button(frame, emblem_picker::kOk, {x + 226, y + 235, 42, 20});
    if (ok.hovered) frame.pointer_on_control = true;
    if (ok.clicked) {
      out.push_back(events::GameEvent::make(events::ImportGuildEmblem{chosen->path}));
      open_ = false;
    }
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
