#include <kelvanor/ui_core/text_input.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include <algorithm>

namespace kelvanor::ui_core {

namespace {

// Removes characters [first, last) of `text`.
void erase_chars(std::string& text, std::size_t first, std::size_t last) {
  const std::size_t from = utf8::byte_offset(text, first);
  const std::size_t to = utf8::byte_offset(text, last);
  text.erase(from, to - from);
}

}  // namespace

void TextInput::select_all() {
  selection_anchor = 0;
  cursor = utf8::char_count(text);
}

void TextInput::move_cursor_to_end() { cursor = utf8::char_count(text); }

std::string TextInput::display_text() const {
  if (masked) return std::string(utf8::char_count(text), '*');
  return text;
}

std::size_t TextInput::display_cursor_offset() const {
  if (masked) return cursor;
  return utf8::byte_offset(text, cursor);
}

std::optional<std::pair<std::size_t, std::size_t>> TextInput::selection_range() const {
  if (!selection_anchor) return std::nullopt;
  const std::size_t n = utf8::char_count(text);
  const std::size_t start = std::min({*selection_anchor, cursor, n});
  const std::size_t end = std::min(std::max(*selection_anchor, cursor), n);
  if (start == end) return std::nullopt;
  return std::pair{start, end};
}

void TextInput::delete_selection() {
  if (const auto range = selection_range()) {
    erase_chars(text, range->first, range->second);
    cursor = range->first;
  }
  selection_anchor.reset();
}

void TextInput::process_keys(const UiContext& ctx) {
  for (const TextEdit& edit : ctx.text_edits) apply_edit(edit);
}

void TextInput::apply_edit(const TextEdit& edit) {
  switch (edit.kind) {
    case TextEdit::Kind::Character: {
      const char32_t c = edit.character;
      if (digits_only && (c < U'0' || c > U'9')) return;
      delete_selection();
      if (text.size() >= max_len) return;
      std::string bytes;
      utf8::append(bytes, c);
      text.insert(utf8::byte_offset(text, cursor), bytes);
      ++cursor;
      return;
    }
    case TextEdit::Kind::Backspace:
      if (selection_range()) {
        delete_selection();
      } else if (cursor > 0) {
        --cursor;
        erase_chars(text, cursor, cursor + 1);  // nothing when past the end
      }
      return;
    case TextEdit::Kind::Delete:
      if (selection_range()) {
        delete_selection();
      } else if (cursor < utf8::char_count(text)) {
        erase_chars(text, cursor, cursor + 1);
      }
      return;
    case TextEdit::Kind::ArrowLeft:
      if (const auto range = selection_range()) {
        cursor = range->first;
        selection_anchor.reset();
      } else if (cursor > 0) {
        --cursor;
      }
      return;
    case TextEdit::Kind::ArrowRight:
      if (const auto range = selection_range()) {
        cursor = range->second;
        selection_anchor.reset();
      } else if (cursor < utf8::char_count(text)) {
        ++cursor;
      }
      return;
  }
}

}  // namespace kelvanor::ui_core
