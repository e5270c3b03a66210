#include <kelvanor/ui_component/game/input_dialog.hpp>

#include "game/dialog_buttons.hpp"

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

namespace {

namespace buttons = dialog_buttons;
namespace layout = input_dialog_layout;

constexpr float kFullWidth = 220.0F;
constexpr float kFullHeight = 55.0F;
constexpr float kCompactWidth = 182.0F;
constexpr float kCompactHeight = 46.0F;
constexpr float kFieldHeight = 16.0F;

// A whole-text signed decimal number within [min, max], for ranges
// narrower than 64 bits.
std::optional<std::int64_t> parse_signed(std::string_view text, std::int64_t min,
                                         std::int64_t max) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Accumulated as a negative number, which reaches one further than a
  // positive one; a text past the range stops at once.
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 - (c - '0');
    if (value < min) return std::nullopt;
  }
  if (!negative) {
    if (-value > max) return std::nullopt;
    return -value;
  }
  if (value < min) return std::nullopt;
  return value;
}

}  // namespace

InputDialog::InputDialog(InputDialogConfig config, std::uint32_t id_)
    : max_value(config.max_value), id(id_), escape_cancels(config.escape_cancels) {
  input.text = std::move(config.initial_text);
  input.max_len = config.max_len;
  input.digits_only = config.digits_only;
  input.select_all();
  if (auto* full = std::get_if<layout::Full>(&config.layout)) {
    label = std::move(full->label);
    has_cancel = full->cancel;
  } else {
    label = std::move(std::get<layout::Compact>(config.layout).label);
    compact = true;
  }
}

void InputDialog::set_input_text(std::string text) {
  input.text = std::move(text);
  input.select_all();
}

InputDialogAnswer InputDialog::build(ui_core::UiFrame& frame) {
  auto& ctx = frame.ctx;
  if (escape_cancels && ctx.escape_pressed && !frame.keyboard_claimed) {
    ctx.escape_pressed = false;  // nothing else reacts to this Escape
    return InputDialogAnswer::Cancel;
  }
  const float line = frame.font.line_height();
  const float width = compact ? kCompactWidth : kFullWidth;
  const float height = compact ? kCompactHeight : kFullHeight + (label ? line + 4 : 0.0F);
  const float drag_height = compact ? 14.0F : line + 8;
  const ui_core::Rect box = frame.window(id + 3, width, height, drag_height);
  frame.interact(id + 3, box);
  const float x = box.x;
  const float y = box.y;

  container.skinned = textured;
  container.draw(frame.draw_calls, x, y, width, height, {1.0F, 1.0F, 1.0F, 1.0F});
  const ui_core::Color color = container.skinned ? ui_core::Color{0.0F, 0.0F, 0.0F, 1.0F}
                                                 : ui_core::Color{1.0F, 1.0F, 1.0F, 1.0F};
  const float bw = button_size.x;
  const float bh = button_size.y;
  ui_core::Rect field;
  ui_core::Rect ok;
  if (compact) {
    frame.text(x + 15, y + 6 + line, label.value_or(std::string()), color);
    field = {x + 15, y + 22, 80, kFieldHeight};
    ok = {x + kCompactWidth - 55, y + kCompactHeight - 32, bw, bh};
  } else {
    float row = y + 4 + line;
    if (label) {
      frame.text(x + 12, row, *label, color);
      row += line + 4;
    }
    const float field_width = kFullWidth - 24 - bw - (has_cancel ? bw + 3 : 0.0F) - 6;
    field = {x + 12, row, field_width, kFieldHeight};
    ok = {x + 12 + field_width + 6, row - 2, bw, bh};
  }

  if (frame.focus != id) frame.set_focus(id);
  frame.text_input(id, field, input,
                   textured ? ui_core::TextFieldStyle{ui_core::text_field_style::Shaded{}}
                            : ui_core::TextFieldStyle{ui_core::text_field_style::Themed{}});

  const bool ok_clicked =
      frame.button(id + 1, ok, buttons::kOk[0], buttons::kOk[1], buttons::kOk[2], "OK").clicked;
  if (has_cancel) {
    const ui_core::Rect cancel{ok.x + bw + 3, ok.y, bw, bh};
    if (frame
            .button(id + 2, cancel, buttons::kCancel[0], buttons::kCancel[1], buttons::kCancel[2],
                    "Cancel")
            .clicked) {
      return InputDialogAnswer::Cancel;
    }
  }
  if (!ok_clicked && !ctx.enter_pressed) return InputDialogAnswer::None;
  if (max_value) {
    if (const auto value = value_i32(); value && *value > *max_value) {
      set_input_text(std::to_string(*max_value));
    }
  }
  return InputDialogAnswer::Ok;
}

std::optional<std::int16_t> InputDialog::value_i16() const {
  const auto value = parse_signed(input.text, std::numeric_limits<std::int16_t>::min(),
                                  std::numeric_limits<std::int16_t>::max());
  if (!value) return std::nullopt;
  return static_cast<std::int16_t>(*value);
}

std::optional<std::int32_t> InputDialog::value_i32() const {
  const auto value = parse_signed(input.text, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max());
  if (!value) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

std::span<const std::string_view> InputDialog::grf_texture_paths() {
  static const std::vector<std::string_view> paths = [] {
    const auto pieces = helper::DialogContainer::grf_texture_paths();
    std::vector<std::string_view> out(pieces.begin(), pieces.end());
    out.insert(out.end(), buttons::kOk.begin(), buttons::kOk.end());
    out.insert(out.end(), buttons::kCancel.begin(), buttons::kCancel.end());
    return out;
  }();
  return paths;
}

void InputDialog::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  if (const auto size = lookup(std::string(buttons::kOk[0]))) {
    button_size = {static_cast<float>(size->width), static_cast<float>(size->height)};
  }
  container.set_texture_sizes(lookup);
}

void InputDialogFrame::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  container.set_texture_sizes(lookup);
  if (const auto size = lookup(std::string(buttons::kOk[0]))) {
    button_size = {static_cast<float>(size->width), static_cast<float>(size->height)};
  }
}

std::optional<std::int16_t> amount_without_prompt(std::int16_t amount,
                                                  bool no_item_amount_question) {
  if (amount <= 1) return std::int16_t{1};
  if (no_item_amount_question) return amount;
  return std::nullopt;
}

InputDialog amount_prompt(std::uint32_t id, std::int16_t amount, std::string_view item_name,
                          const InputDialogFrame& look) {
  InputDialogConfig config;
  config.initial_text = std::to_string(amount);
  config.layout = input_dialog_layout::Compact{std::string(item_name)};
  config.max_value = amount;
  config.max_len = 6;
  config.escape_cancels = true;
  config.digits_only = true;
  InputDialog dialog(std::move(config), id);
  dialog.container = look.container;
  dialog.button_size = look.button_size;
  dialog.textured = look.textured;
  return dialog;
}

}  // namespace kelvanor::ui_component::game
