#include <kelvanor/packets/flat_json.hpp>

#include "text.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

namespace kelvanor::packets {

namespace {

constexpr std::uint8_t kStartDepth = 1;

// Key paths repeat their ancestors' names, so a long name over many children
// would cost memory quadratic in the text. Real documents stay far below this
// budget; past it the text is refused rather than flattened.
constexpr std::size_t kPathBytesPerTextByte = 64;
constexpr std::size_t kPathBytesSlack = 64 * 1024;
constexpr std::size_t kPathBytesMax = 256u * 1024 * 1024;

// Length of the well-formed UTF-8 sequence that starts at s[i] (a byte of 0x80
// or more), or 0 when it is not one.
std::size_t utf8_sequence(std::string_view s, std::size_t i) {
  const auto step =
      text::utf8_step(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()), i);
  return step.valid ? step.length : 0;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

class FlatReader {
 public:
  explicit FlatReader(std::string_view text)
      : s_(text),
        path_budget_(
            std::min(kPathBytesMax, text.size() * kPathBytesPerTextByte + kPathBytesSlack)) {}

  tl::expected<JsonEntries, std::string> run() {
    skip_ws();
    if (i_ >= s_.size()) return fail("the text is empty");
    if (s_[i_] != '{' && s_[i_] != '[') return fail("expected an object or an array");
    if (auto done = value(0, true); !done) return tl::make_unexpected(done.error());
    while (!levels_.empty()) {
      if (auto done = step(); !done) return tl::make_unexpected(done.error());
    }
    skip_ws();
    if (i_ < s_.size()) return fail("unexpected text after the end of the document");
    return std::move(out_);
  }

 private:
  // One open object or array. Levels whose children are entries also keep the
  // length of their key path and their child count (`frames_`); deeper levels
  // only need what the syntax needs, so nesting costs two bytes a level.
  struct Level {
    bool object;
    bool has_items;
  };
  struct Frame {
    std::size_t path_len;
    std::size_t count;
  };

  tl::unexpected<std::string> fail(std::string_view what) const {
    return tl::make_unexpected(fmt::format("invalid JSON at byte {}: {}", i_, what));
  }

  void skip_ws() {
    while (i_ < s_.size() &&
           (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) {
      ++i_;
    }
  }

  std::size_t depth_of(std::size_t level) const { return kStartDepth + level; }
  bool emits(std::size_t level) const { return depth_of(level) <= kFlatJsonDepthLimit; }

  // Handles what follows inside the innermost open level: its end, or one more
  // member or element.
  tl::expected<void, std::string> step() {
    const std::size_t level = levels_.size() - 1;
    const Level current = levels_[level];
    const char close = current.object ? '}' : ']';
    skip_ws();
    if (i_ >= s_.size()) return fail(current.object ? "unterminated object" : "unterminated array");
    if (s_[i_] == close) {
      ++i_;
      levels_.pop_back();
      return {};
    }
    if (current.has_items) {
      if (s_[i_] != ',') {
        return fail(current.object ? "expected ',' or '}' after a member"
                                   : "expected ',' or ']' after an element");
      }
      ++i_;
      skip_ws();
    }
    levels_[level].has_items = true;
    const bool child_emits = emits(level + 1);
    std::size_t column = 0;
    if (child_emits) {
      Frame& frame = frames_[level];
      path_.resize(frame.path_len);
      column = frame.count++;
    }
    if (current.object) {
      if (i_ >= s_.size() || s_[i_] != '"') return fail("expected a member name");
      std::string name;
      if (auto done = string(child_emits ? &name : nullptr); !done) return done;
      if (child_emits) {
        path_.push_back('/');
        path_.append(name);
      }
      skip_ws();
      if (i_ >= s_.size() || s_[i_] != ':') return fail("expected ':' after a member name");
      ++i_;
      skip_ws();
    } else if (child_emits) {
      fmt::format_to(std::back_inserter(path_), "/{}", column);
    }
    return value(level + 1, child_emits, column);
  }

  // Reads the value at s_[i_] (whitespace skipped) at nesting level `level`
  // (the root is level 0); opens a level for an object or an array.
  tl::expected<void, std::string> value(std::size_t level, bool emit, std::size_t column = 0) {
    if (i_ >= s_.size()) return fail("expected a value");
    const std::size_t start = i_;
    const char c = s_[i_];
    JsonKind kind;
    std::optional<std::string> text;
    if (c == '{' || c == '[') {
      kind = c == '{' ? JsonKind::Object : JsonKind::Array;
      ++i_;
      levels_.push_back(Level{c == '{', false});
      if (emits(level + 1)) frames_[level] = Frame{path_.size(), 0};
    } else if (c == '"') {
      kind = JsonKind::String;
      std::string decoded;
      if (auto done = string(emit ? &decoded : nullptr); !done) return done;
      if (emit) text = std::move(decoded);
    } else if (c == '-' || is_digit(c)) {
      kind = JsonKind::Number;
      if (auto done = number(); !done) return done;
      if (emit) text = std::string(s_.substr(start, i_ - start));
    } else if (literal("true")) {
      kind = JsonKind::Boolean;
      text = "true";
    } else if (literal("false")) {
      kind = JsonKind::Boolean;
      text = "false";
    } else if (literal("null")) {
      kind = JsonKind::Null;
    } else {
      return fail("expected a value");
    }
    if (!emit) return {};
    path_bytes_ += path_.size();
    if (path_bytes_ > path_budget_) {
      return tl::make_unexpected(fmt::format(
          "JSON text too large to flatten: its key paths exceed {} bytes", path_budget_));
    }
    out_.push_back(JsonEntry{path_, kind, start, column, static_cast<std::uint8_t>(depth_of(level)),
                             std::move(text)});
    return {};
  }

  bool literal(std::string_view word) {
    if (s_.substr(i_, word.size()) != word) return false;
    i_ += word.size();
    return true;
  }

  tl::expected<void, std::string> number() {
    if (s_[i_] == '-') ++i_;
    if (i_ >= s_.size() || !is_digit(s_[i_])) return fail("expected a digit");
    if (s_[i_] == '0') {
      ++i_;
    } else {
      while (i_ < s_.size() && is_digit(s_[i_])) ++i_;
    }
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      if (i_ >= s_.size() || !is_digit(s_[i_])) return fail("expected a digit after '.'");
      while (i_ < s_.size() && is_digit(s_[i_])) ++i_;
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (i_ >= s_.size() || !is_digit(s_[i_])) return fail("expected a digit in the exponent");
      while (i_ < s_.size() && is_digit(s_[i_])) ++i_;
    }
    return {};
  }

  // The four hex digits of a \u escape at s_[at] ("\uXXXX" starts at at - 2),
  // or -1.
  int hex4(std::size_t at) const {
    if (at + 4 > s_.size()) return -1;
    int v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int d = hex_digit(s_[at + k]);
      if (d < 0) return -1;
      v = v * 16 + d;
    }
    return v;
  }

  // Reads the string at s_[i_] (a '"') and appends its decoded text to `out`
  // when one is given.
  tl::expected<void, std::string> string(std::string* out) {
    ++i_;
    std::string sink;
    std::string& text = out ? *out : sink;
    while (true) {
      if (i_ >= s_.size()) return fail("unterminated string");
      const char c = s_[i_];
      if (c == '"') {
        ++i_;
        return {};
      }
      if (static_cast<unsigned char>(c) >= 0x80) {
        const std::size_t len = utf8_sequence(s_, i_);
        if (len == 0) return fail("invalid UTF-8 in a string");
        if (out) text.append(s_.substr(i_, len));
        i_ += len;
        continue;
      }
      if (c != '\\') {
        // Control characters are kept as they stand: texts written by earlier
        // versions held them raw.
        if (out) text.push_back(c);
        ++i_;
        continue;
      }
      if (i_ + 1 >= s_.size()) return fail("unterminated string");
      const char e = s_[i_ + 1];
      char simple = 0;
      switch (e) {
        case '"':
        case '\\':
        case '/':
          simple = e;
          break;
        case 'b':
          simple = '\b';
          break;
        case 'f':
          simple = '\f';
          break;
        case 'n':
          simple = '\n';
          break;
        case 'r':
          simple = '\r';
          break;
        case 't':
          simple = '\t';
          break;
        default:
          break;
      }
      if (simple != 0) {
        if (out) text.push_back(simple);
        i_ += 2;
        continue;
      }
      const int unit = e == 'u' ? hex4(i_ + 2) : -1;
      if (unit < 0) {
        // Not a standard escape: the backslash stays, and what follows it is
        // read as an ordinary character.
        if (out) text.push_back('\\');
        ++i_;
        continue;
      }
      i_ += 6;
      char32_t code = static_cast<char32_t>(unit);
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        const int low =
            (i_ + 1 < s_.size() && s_[i_] == '\\' && s_[i_ + 1] == 'u') ? hex4(i_ + 2) : -1;
        if (low >= 0xDC00 && low <= 0xDFFF) {
          code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                 (static_cast<char32_t>(low) - 0xDC00);
          i_ += 6;
        } else {
          code = 0xFFFD;
        }
      } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        code = 0xFFFD;
      }
      if (out) text::append_utf8(text, code);
    }
  }

  std::string_view s_;
  std::size_t i_ = 0;
  JsonEntries out_;
  std::string path_;
  std::vector<Level> levels_;
  std::array<Frame, kFlatJsonDepthLimit> frames_{};
  std::size_t path_bytes_ = 0;
  std::size_t path_budget_;
};

}  // namespace

tl::expected<JsonEntries, std::string> read_flat_json(std::string_view text) {
  return FlatReader(text).run();
}

const JsonEntry* find_json_entry(const JsonEntries& entries, std::string_view key_path) {
  for (const JsonEntry& entry : entries) {
    if (entry.key_path == key_path) return &entry;
  }
  return nullptr;
}

}  // namespace kelvanor::packets
