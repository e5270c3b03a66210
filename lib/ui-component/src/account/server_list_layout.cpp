#include "account/server_list_layout.hpp"

#include <kelvanor/ui_core/draw.hpp>

namespace kelvanor::ui_component::account::server_list_layout {

namespace {

using ui_core::Color;

constexpr float kWidth = 280.0F;
constexpr float kTitleBand = 30.0F;
constexpr float kRowHeight = 17.0F;
constexpr float kButtonWidth = 42.0F;
constexpr float kButtonHeight = 20.0F;
constexpr float kButtonGap = 8.0F;
constexpr Color kBody = {0.08F, 0.08F, 0.12F, 0.95F};
constexpr Color kBorder = {0.4F, 0.4F, 0.5F, 1.0F};
constexpr Color kWhite = {1.0F, 1.0F, 1.0F, 1.0F};
constexpr Color kSelected = {0.2F, 0.2F, 0.4F, 1.0F};
constexpr Color kHovered = {0.15F, 0.15F, 0.25F, 1.0F};
constexpr Color kRightText = {0.7F, 0.7F, 0.7F, 1.0F};

}  // namespace

float window_height(std::size_t rows) {
  return kTitleBand + kRowHeight * static_cast<float>(rows) + kButtonGap + kButtonHeight + 8.0F;
}

Outcome build(ui_core::UiFrame& frame, const Ids& ids, std::string_view second_caption,
              std::span<const Row> rows, std::optional<std::size_t>& selection) {
  const std::size_t n = rows.size();
  // Arrows first, without wrapping: down, then up.
  if (frame.ctx.down_arrow_pressed && selection && *selection + 1 < n) ++*selection;
  if (frame.ctx.up_arrow_pressed && selection && *selection > 0) --*selection;

  const ui_core::Rect r = frame.window_account(ids.window, kWidth, window_height(n), kTitleBand);
  const float x = r.x;
  const float y = r.y;
  const float w = r.width;
  const float h = r.height;
  auto& calls = frame.draw_calls;
  ui_core::draw::push_flat_quad(calls, x, y, w, h, kBody);
  ui_core::draw::push_flat_quad(calls, x, y, w, 1, kBorder);
  ui_core::draw::push_flat_quad(calls, x, y + h - 1, w, 1, kBorder);
  ui_core::draw::push_flat_quad(calls, x, y, 1, h, kBorder);
  ui_core::draw::push_flat_quad(calls, x + w - 1, y, 1, h, kBorder);
  const float line = frame.font.line_height();
  constexpr std::string_view kTitle = "Selecionar servidor";
  frame.text(x + (w - frame.font.measure_text(kTitle)) / 2, y + 8 + line, kTitle, kWhite);

  for (std::size_t i = 0; i < n; ++i) {
    const float row_y = y + kTitleBand + kRowHeight * static_cast<float>(i);
    const ui_core::Rect row{x + 8, row_y, w - 16, kRowHeight};
    const auto response = frame.interact(ids.first_row + static_cast<ui_core::WidgetId>(i), row);
    if (response.hovered) frame.pointer_on_control = true;
    // A click selects at once, so the highlight below already shows it.
    if (response.clicked) selection = i;
    if (selection == i) {
      ui_core::draw::push_flat_quad(calls, row.x, row.y, row.width, row.height, kSelected);
    } else if (response.hovered) {
      ui_core::draw::push_flat_quad(calls, row.x, row.y, row.width, row.height, kHovered);
    }
    const float baseline = row_y + (line + kRowHeight) / 2 - 2;
    frame.text(x + 12, baseline, rows[i].left, kWhite);
    frame.text_right(x + w - 12, baseline, rows[i].right, kRightText);
  }

  const float buttons_x = x + (w - (2 * kButtonWidth + kButtonGap)) / 2;
  const float buttons_y = y + kTitleBand + kRowHeight * static_cast<float>(n) + kButtonGap;
  Outcome out;
  out.ok_clicked =
      frame.button(ids.ok, {buttons_x, buttons_y, kButtonWidth, kButtonHeight}, "", "", "", "OK")
          .clicked;
  out.second_clicked =
      frame
          .button(ids.second,
                  {buttons_x + kButtonWidth + kButtonGap, buttons_y, kButtonWidth, kButtonHeight},
                  "", "", "", second_caption)
          .clicked;
  // The keys belong to the message dialog while it owns the keyboard: the
  // Enter that closes a notice does nothing else.
  out.enter = frame.ctx.enter_pressed && !frame.keyboard_claimed;
  out.escape = frame.ctx.escape_pressed && !frame.keyboard_claimed;
  return out;
}

}  // namespace kelvanor::ui_component::account::server_list_layout
