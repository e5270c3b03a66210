// The small one-line prompt windows open for an amount or a short text: a
// movable box with an optional label, a text field that holds the keyboard
// while the prompt is open, OK and, in the full layout, an optional Cancel.
// It is a part of its owner window, not a window: the owner creates it,
// builds it every frame while it is open, reads its answer and drops it.
//
// Threads: main thread only.
// Failure: nothing fails; text that is no number reads as none.
#pragma once

#include <kelvanor/ui_component/helper/dialog_container.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>
#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace kelvanor::ui_component::game {

namespace input_dialog_layout {
// A box 220 wide: the label line when there is one, then the field with OK
// (and Cancel) to its right.
struct Full {
  std::optional<std::string> label;
  bool cancel = false;
};
// A box 182 x 46: the label, the field below it, OK at the right; never a
// Cancel button.
struct Compact {
  std::string label;
};
}  // namespace input_dialog_layout

using InputDialogLayout = std::variant<input_dialog_layout::Full, input_dialog_layout::Compact>;

struct InputDialogConfig {
  std::string initial_text;
  InputDialogLayout layout;
  std::optional<std::int32_t> max_value;  // the largest number accepted on OK
  std::size_t max_len = 0;                // byte limit of the field
  bool escape_cancels = false;
  bool digits_only = false;
};

// What `InputDialog::build` answers.
enum class InputDialogAnswer : std::uint8_t { None = 0, Ok = 1, Cancel = 2 };

class InputDialog {
 public:
  // A dialog whose widgets use `id` (the field), id + 1 (OK), id + 2
  // (Cancel) and id + 3 (the box); the initial text all selected.
  InputDialog(InputDialogConfig config, std::uint32_t id);

  // Replaces the field's text, all of it selected.
  void set_input_text(std::string text);
  // Draws the prompt and answers OK (button or Enter; the text then clamped
  // to `max_value`), Cancel (button, or Escape when it cancels and no window
  // holds the keyboard) or nothing yet.
  InputDialogAnswer build(ui_core::UiFrame& frame);
  // The text as a whole signed number: an optional sign and ASCII digits.
  [[nodiscard]] std::optional<std::int16_t> value_i16() const;
  [[nodiscard]] std::optional<std::int32_t> value_i32() const;

  // The container's nine pieces, then the OK and Cancel buttons.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  // The button size from "btn_ok.bmp" when found, then the container's.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup);

  ui_core::TextInput input;
  std::optional<std::string> label;
  std::optional<std::int32_t> max_value;
  helper::DialogContainer container;
  ui_core::Vec2 button_size{42.0F, 20.0F};  // width, height
  std::uint32_t id = 0;
  bool textured = false;  // the owner's textures flag, set before every build
  bool compact = false;
  bool has_cancel = false;
  bool escape_cancels = false;
};

// What a window hands every amount prompt it opens: the frame's corner
// sizes, the OK button's size and the window's own look.
struct InputDialogFrame {
  helper::DialogContainer container;
  ui_core::Vec2 button_size{42.0F, 20.0F};
  bool textured = false;

  // The corner sizes and, when found, the size of "btn_ok.bmp".
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup);
};

// The amount prompt of the item windows at widget ids `id` to id + 3: the
// item's name as its title, the amount preselected and the largest value
// taken, at most 6 digits, Escape cancels, no Cancel button.
[[nodiscard]] InputDialog amount_prompt(std::uint32_t id, std::int16_t amount,
                                        std::string_view item_name, const InputDialogFrame& look);

// How many of a stack of `amount` a move takes without the amount prompt:
// a single item at once, the whole stack when the player skips the
// question (`no_item_amount_question`); none when the prompt must ask.
[[nodiscard]] std::optional<std::int16_t> amount_without_prompt(std::int16_t amount,
                                                                bool no_item_amount_question);

}  // namespace kelvanor::ui_component::game
