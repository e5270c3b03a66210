// The editable one-line text a window keeps for each of its input fields:
// the text, the caret and an optional selection, all as character indices,
// and the rules that apply one frame's typed characters and editing keys
// from the input context, in the order they arrived. `UiFrame::text_input` shows one in a
// rectangle.
//
// Threads: plain values; the owning window edits them on the main thread.
// Failure: nothing fails; characters refused by the byte limit or the
// digits-only rule are dropped, editing keys at the ends of the text do
// nothing, indices past the end count as the end.
#pragma once

#include <kelvanor/ui_core/context.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace kelvanor::ui_core {

struct TextInput {
  // The fixed end of a selection (the caret is the other); none: no selection.
  std::optional<std::size_t> selection_anchor;
  std::string text;  // UTF-8
  std::size_t cursor = 0;
  // A character is inserted only while the text holds fewer bytes than
  // this, so a character of several bytes may end up to 3 bytes over it.
  std::size_t max_len = 0;
  bool masked = false;  // shown as one "*" per character
  bool digits_only = false;

  void select_all();
  // The caret after the last character; the selection is kept.
  void move_cursor_to_end();
  // The text as shown: one "*" per character when masked.
  [[nodiscard]] std::string display_text() const;
  // The caret's byte offset in the display text.
  [[nodiscard]] std::size_t display_cursor_offset() const;
  // The (start, end) character indices of a non-empty selection.
  [[nodiscard]] std::optional<std::pair<std::size_t, std::size_t>> selection_range() const;
  // Removes the selected characters, the caret going to their start; always
  // clears the anchor.
  void delete_selection();
  // Applies the frame's typed characters and its presses of Backspace,
  // Delete and the left and right arrows in the order they arrived, each
  // press once.
  void process_keys(const UiContext& ctx);

 private:
  void apply_edit(const TextEdit& edit);
};

// The background of a text field.
namespace text_field_style {
struct Themed {  // the toolkit's drawn field
  friend bool operator==(const Themed&, const Themed&) = default;
};
struct Image {  // an archive image stretched over the field
  std::string path;
  friend bool operator==(const Image&, const Image&) = default;
};
struct Plain {  // no background
  friend bool operator==(const Plain&, const Plain&) = default;
};
struct Shaded {  // a translucent dark box
  friend bool operator==(const Shaded&, const Shaded&) = default;
};
}  // namespace text_field_style

using TextFieldStyle = std::variant<text_field_style::Themed, text_field_style::Image,
                                    text_field_style::Plain, text_field_style::Shaded>;

}  // namespace kelvanor::ui_core
