#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include <optional>

namespace kelvanor::ui_core::draw {

namespace {

// Calls `fn(part)` for every part of `text` between separators; k
// separators give k + 1 parts.
template <typename Fn>
void for_each_part(std::string_view text, char separator, Fn&& fn) {
  std::size_t start = 0;
  while (true) {
    const auto end = text.find(separator, start);
    if (end == std::string_view::npos) {
      fn(text.substr(start));
      return;
    }
    fn(text.substr(start, end - start));
    start = end + 1;
  }
}

void wrap_words(std::string_view paragraph, float max_width, const MeasureFn& measure,
                std::vector<std::string>& lines) {
  std::string current;
  for_each_part(paragraph, ' ', [&](std::string_view word) {
    if (current.empty()) {
      current.assign(word);
      return;
    }
    const auto kept = current.size();
    current.push_back(' ');
    current.append(word);
    if (measure(current) <= max_width) return;
    current.resize(kept);
    lines.push_back(std::move(current));
    current.assign(word);
  });
  if (!current.empty()) lines.push_back(std::move(current));
}

void wrap_characters(std::string_view paragraph, float max_width, const MeasureFn& measure,
                     std::vector<std::string>& lines) {
  std::string current;
  std::size_t pos = 0;
  while (pos < paragraph.size()) {
    const auto start = pos;
    (void)utf8::next_char(paragraph, pos);
    // An invalid sequence moves as one character, its bytes kept as they are.
    const auto character = paragraph.substr(start, pos - start);
    const auto kept = current.size();
    current.append(character);
    if (measure(current) > max_width) {
      current.resize(kept);
      if (!current.empty()) lines.push_back(std::move(current));
      current.assign(character);
    }
  }
  lines.push_back(std::move(current));
}

}  // namespace

std::vector<std::string> word_wrap(std::string_view text, float max_width, const MeasureFn& measure,
                                   bool break_anywhere) {
  std::vector<std::string> lines;
  for_each_part(text, '\n', [&](std::string_view paragraph) {
    if (paragraph.empty()) {
      lines.emplace_back();
    } else if (break_anywhere) {
      wrap_characters(paragraph, max_width, measure, lines);
    } else {
      wrap_words(paragraph, max_width, measure, lines);
    }
  });
  if (lines.empty()) lines.emplace_back();
  return lines;
}

std::vector<std::string> colored_word_wrap(std::string_view text, float max_width,
                                           const MeasureFn& measure, bool break_anywhere) {
  const MeasureFn code_blind = [&measure](std::string_view line) {
    return measure(strip_color_codes(line));
  };
  auto lines = word_wrap(text, max_width, code_blind, break_anywhere);
  std::optional<std::string> carried;
  for (auto& line : lines) {
    if (carried) line.insert(0, *carried);
    const auto caret = line.rfind('^');
    if (caret != std::string::npos && is_color_code_at(line, caret)) {
      carried = line.substr(caret, kColorCodeLength);
    }
  }
  return lines;
}

}  // namespace kelvanor::ui_core::draw
