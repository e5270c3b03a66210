#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_core/draw.hpp>

#include "game/dialog_buttons.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kelvanor::ui_component::game {

namespace {

namespace draw = ui_core::draw;
namespace buttons = dialog_buttons;

constexpr std::array<std::string_view, 7> kConfirmDialogPaths = {
    buttons::kMessageBox, buttons::kOk[0],     buttons::kOk[1],     buttons::kOk[2],
    buttons::kCancel[0],  buttons::kCancel[1], buttons::kCancel[2],
};

constexpr ui_core::Color kFlatBox = {0.2F, 0.2F, 0.28F, 1.0F};
constexpr ui_core::Color kFlatEdge = {0.5F, 0.5F, 0.6F, 1.0F};
constexpr float kInset = 4.0F;  // text from the box's edges
constexpr float kButtonBottom = 4.0F;
constexpr float kButtonRight = 5.0F;
constexpr float kButtonGap = 3.0F;

ConfirmResult escape_answer(const ConfirmDialogState& s) {
  return s.has_cancel ? ConfirmResult::Cancel : ConfirmResult::Ok;
}

}  // namespace

void ConfirmDialog::show(std::string message, bool has_cancel,
                         std::function<void(ConfirmResult)> callback) {
  ConfirmDialogState s(std::move(message));
  s.on_result = std::move(callback);
  s.has_cancel = has_cancel;
  state = std::move(s);
}

void ConfirmDialog::show_confirm(std::string message) {
  ConfirmDialogState s(std::move(message));
  s.has_cancel = true;
  s.record_result = true;
  state = std::move(s);
  result.reset();
}

void ConfirmDialog::show_message(std::string message) {
  ConfirmDialogState s(std::move(message));
  s.no_buttons = true;
  state = std::move(s);
}

void ConfirmDialog::answer(ConfirmResult r, bool record) {
  // Closed before the callback runs, so that a callback opening a new
  // dialog keeps it open and never destroys itself while running.
  ConfirmDialogState s = std::move(*state);
  state.reset();
  if (record && s.record_result) result = r;
  if (s.on_result) s.on_result(r);
}

void ConfirmDialog::build(ui_core::UiFrame& frame) {
  if (!state) return;
  const ui_core::Vec2 screen = frame.ctx.screen_size;
  const ui_core::Rect whole{0.0F, 0.0F, screen.x, screen.y};
  frame.ensure_in_z_order_with(confirm_dialog_id::kWindow, ui_core::WindowOrder::Above);
  frame.enter_window(confirm_dialog_id::kWindow, whole);
  frame.interact(confirm_dialog_id::kBlocker, whole);

  const float line = frame.font.line_height();
  const auto measure = [&](std::string_view text) { return frame.font.measure_text(text); };
  const float w = box_size.x;
  auto lines = draw::word_wrap(state->message, w - 2 * kInset, measure, false);
  if (!state->no_buttons && !lines.empty()) {
    // The last line shares its rows with the buttons: it is wrapped again
    // to the width left of them, so that no text runs into a button.
    const float count = state->has_cancel ? 2.0F : 1.0F;
    const float beside =
        w - kButtonRight - count * button_size.x - (count - 1.0F) * kButtonGap - 2 * kInset;
    if (beside > 0.0F && measure(lines.back()) > beside) {
      const auto last = std::move(lines.back());
      lines.pop_back();
      for (auto& part : draw::word_wrap(last, beside, measure, false)) {
        lines.push_back(std::move(part));
      }
    }
  }
  const auto n = static_cast<float>(std::max<std::size_t>(lines.size(), 1));
  const float h = box_size.y + (n - 1) * line;
  const float x = std::floor((screen.x - w) * 0.5F);
  const float y = std::floor((screen.y - h) * 0.5F);

  if (has_grf_textures_) {
    draw::push_image_quad(frame.draw_calls, x, y, w, h, std::string(buttons::kMessageBox));
  } else {
    draw::push_flat_quad(frame.draw_calls, x, y, w, h, kFlatBox);
    draw::push_flat_quad(frame.draw_calls, x, y, w, 1, kFlatEdge);
    draw::push_flat_quad(frame.draw_calls, x, y + h - 1, w, 1, kFlatEdge);
    draw::push_flat_quad(frame.draw_calls, x, y, 1, h, kFlatEdge);
    draw::push_flat_quad(frame.draw_calls, x + w - 1, y, 1, h, kFlatEdge);
  }
  const ui_core::Color color = has_grf_textures_ ? ui_core::Color{0.0F, 0.0F, 0.0F, 1.0F}
                                                 : ui_core::Color{1.0F, 1.0F, 1.0F, 1.0F};
  // The lines centred between `top` and `bottom`, each a line high: its
  // pen on the baseline one line height below the line's top.
  const auto draw_lines = [&](float top, float bottom) {
    const float start = top + std::fmax(0.0F, (bottom - top - n * line) * 0.5F);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      frame.text(x + kInset, start + static_cast<float>(i + 1) * line, lines[i], color);
    }
  };

  if (state->no_buttons) {
    draw_lines(y + kInset, y + h - kInset);
    return;
  }
  const bool has_cancel = state->has_cancel;
  const auto rects = ui_core::Rect{x, y, w, h}.buttons_bottom_right(
      has_cancel ? 2 : 1, button_size.x, button_size.y, kButtonBottom, kButtonRight, kButtonGap);
  draw_lines(y + kInset, rects[0].y);

  bool cancel = false;
  if (has_cancel) {
    cancel = frame
                 .button(confirm_dialog_id::kCancel, rects[0], buttons::kCancel[0],
                         buttons::kCancel[1], buttons::kCancel[2], "Cancel")
                 .clicked;
  }
  const bool ok = frame
                      .button(confirm_dialog_id::kOk, has_cancel ? rects[1] : rects[0],
                              buttons::kOk[0], buttons::kOk[1], buttons::kOk[2], "OK")
                      .clicked;
  if (cancel) {
    answer(ConfirmResult::Cancel, true);
  } else if (ok || frame.ctx.enter_pressed) {
    answer(ConfirmResult::Ok, true);
  }
}

bool ConfirmDialog::escape() {
  if (!state || state->no_buttons) return false;
  answer(escape_answer(*state), true);
  return true;
}

void ConfirmDialog::dismiss() { state.reset(); }

void ConfirmDialog::close() {
  if (state) answer(escape_answer(*state), false);
}

std::span<const std::string_view> ConfirmDialog::grf_texture_paths() { return kConfirmDialogPaths; }

void ConfirmDialog::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  if (const auto size = lookup(std::string(buttons::kOk[0]))) {
    button_size = {static_cast<float>(size->width), static_cast<float>(size->height)};
  }
  if (const auto size = lookup(std::string(buttons::kMessageBox))) {
    box_size = {static_cast<float>(size->width), static_cast<float>(size->height)};
  }
}

}  // namespace kelvanor::ui_component::game
