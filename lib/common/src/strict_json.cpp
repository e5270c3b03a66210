#include <kelvanor/common/strict_json.hpp>
#include <kelvanor/common/text.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include <fmt/format.h>

namespace kelvanor::common::json {

std::string JsonError::message() const {
  std::string out;
  if (!record.empty()) {
    out = key.empty() ? fmt::format("{}: ", record) : fmt::format("{}.{}: ", record, key);
  }
  out += fmt::format("{} at line {} column {}", problem, position.line, position.column);
  return out;
}

JsonValue JsonValue::null() { return {}; }

JsonValue JsonValue::from_bool(bool value) {
  JsonValue out;
  out.type = JsonType::Boolean;
  out.boolean = value;
  return out;
}

JsonValue JsonValue::number(std::string text) {
  JsonValue out;
  out.type = JsonType::Number;
  out.text = std::move(text);
  return out;
}

JsonValue JsonValue::string(std::string text) {
  JsonValue out;
  out.type = JsonType::String;
  out.text = std::move(text);
  return out;
}

JsonValue JsonValue::array(std::vector<JsonValue> elements) {
  JsonValue out;
  out.type = JsonType::Array;
  out.elements = std::move(elements);
  return out;
}

JsonValue JsonValue::object(std::vector<JsonMember> members) {
  JsonValue out;
  out.type = JsonType::Object;
  out.members = std::move(members);
  return out;
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// How an unexpected byte is named in an error: the character itself when it
// is printable ASCII.
std::string describe_byte(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b > 0x20 && b < 0x7F) return fmt::format("'{}'", c);
  return fmt::format("byte 0x{:02X}", b);
}

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {
    if (s_.starts_with("\xEF\xBB\xBF")) i_ = mark_ = 3;
  }

  tl::expected<JsonValue, JsonError> run() {
    JsonValue root;
    if (auto done = value(root, 0); !done) return tl::make_unexpected(std::move(done.error()));
    skip_ws();
    if (i_ < s_.size()) return fail(i_, "unexpected " + describe_byte(s_[i_]) + " after the value");
    return root;
  }

 private:
  using Step = tl::expected<void, JsonError>;

  // Positions are asked for in increasing byte order, so counting lines and
  // characters from the last mark keeps the whole parse linear.
  TextPosition position_at(std::size_t at) {
    for (; mark_ < at; ++mark_) {
      const auto b = static_cast<unsigned char>(s_[mark_]);
      if (b == '\n') {
        ++position_.line;
        position_.column = 1;
      } else if ((b & 0xC0) != 0x80) {
        ++position_.column;
      }
    }
    return position_;
  }

  tl::unexpected<JsonError> fail(std::size_t at, std::string problem) {
    return tl::make_unexpected(JsonError{std::move(problem), position_at(at), {}, {}});
  }

  void skip_ws() {
    while (i_ < s_.size() &&
           (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) {
      ++i_;
    }
  }

  Step value(JsonValue& out, std::size_t depth) {
    skip_ws();
    if (i_ >= s_.size()) return fail(i_, "expected a value, found the end of the text");
    out.position = position_at(i_);
    const char c = s_[i_];
    if (c == '{' || c == '[') {
      if (depth >= kJsonDepthLimit) {
        return fail(i_, fmt::format("nesting deeper than {} levels", kJsonDepthLimit));
      }
      return c == '{' ? object(out, depth + 1) : array(out, depth + 1);
    }
    if (c == '"') {
      out.type = JsonType::String;
      return string(out.text);
    }
    if (c == '-' || is_digit(c)) return number(out);
    if (literal("true")) {
      out.type = JsonType::Boolean;
      out.boolean = true;
      return {};
    }
    if (literal("false")) {
      out.type = JsonType::Boolean;
      return {};
    }
    if (literal("null")) return {};
    return fail(i_, "expected a value, found " + describe_byte(c));
  }

  bool literal(std::string_view word) {
    if (!s_.substr(i_).starts_with(word)) return false;
    i_ += word.size();
    return true;
  }

  Step object(JsonValue& out, std::size_t depth) {
    out.type = JsonType::Object;
    ++i_;
    skip_ws();
    if (i_ < s_.size() && s_[i_] == '}') {
      ++i_;
      return {};
    }
    while (true) {
      skip_ws();
      if (i_ >= s_.size()) return fail(i_, "unterminated object");
      if (s_[i_] != '"') {
        return fail(i_, "expected a member name in double quotes, found " + describe_byte(s_[i_]));
      }
      JsonMember& member = out.members.emplace_back();
      member.position = position_at(i_);
      if (auto done = string(member.name); !done) return done;
      skip_ws();
      if (i_ >= s_.size()) return fail(i_, "unterminated object");
      if (s_[i_] != ':')
        return fail(i_, "expected ':' after a member name, found " + describe_byte(s_[i_]));
      ++i_;
      if (auto done = value(member.value, depth); !done) return done;
      skip_ws();
      if (i_ >= s_.size()) return fail(i_, "unterminated object");
      if (s_[i_] == '}') {
        ++i_;
        return {};
      }
      if (s_[i_] != ',') {
        return fail(i_, "expected ',' or '}' after a member, found " + describe_byte(s_[i_]));
      }
      ++i_;
    }
  }

  Step array(JsonValue& out, std::size_t depth) {
    out.type = JsonType::Array;
    ++i_;
    skip_ws();
    if (i_ < s_.size() && s_[i_] == ']') {
      ++i_;
      return {};
    }
    while (true) {
      if (auto done = value(out.elements.emplace_back(), depth); !done) return done;
      skip_ws();
      if (i_ >= s_.size()) return fail(i_, "unterminated array");
      if (s_[i_] == ']') {
        ++i_;
        return {};
      }
      if (s_[i_] != ',') {
        return fail(i_, "expected ',' or ']' after an element, found " + describe_byte(s_[i_]));
      }
      ++i_;
    }
  }

  // Four hexadecimal digits at s_[at..], or -1.
  long hex4(std::size_t at) const {
    if (at + 4 > s_.size()) return -1;
    long v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int d = hex_value(s_[at + k]);
      if (d < 0) return -1;
      v = v * 16 + d;
    }
    return v;
  }

  Step string(std::string& out) {
    ++i_;
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(s_.data()), s_.size());
    while (true) {
      const std::size_t run = i_;
      while (i_ < s_.size()) {
        const auto b = static_cast<unsigned char>(s_[i_]);
        if (b == '"' || b == '\\' || b < 0x20 || b >= 0x80) break;
        ++i_;
      }
      out.append(s_.substr(run, i_ - run));
      if (i_ >= s_.size()) return fail(i_, "unterminated string");
      const auto b = static_cast<unsigned char>(s_[i_]);
      if (b == '"') {
        ++i_;
        return {};
      }
      if (b < 0x20) return fail(i_, fmt::format("control character U+{:04X} in a string", b));
      if (b >= 0x80) {
        const auto step = text::utf8_step(bytes, i_);
        if (!step.valid) return fail(i_, "invalid UTF-8 in a string");
        out.append(s_.substr(i_, step.length));
        i_ += step.length;
        continue;
      }
      if (auto done = escape(out); !done) return done;
    }
  }

  Step escape(std::string& out) {
    const std::size_t start = i_;
    if (i_ + 1 >= s_.size()) return fail(s_.size(), "unterminated string");
    const char c = s_[i_ + 1];
    i_ += 2;
    switch (c) {
      case '"':
        out.push_back('"');
        return {};
      case '\\':
        out.push_back('\\');
        return {};
      case '/':
        out.push_back('/');
        return {};
      case 'b':
        out.push_back('\b');
        return {};
      case 'f':
        out.push_back('\f');
        return {};
      case 'n':
        out.push_back('\n');
        return {};
      case 'r':
        out.push_back('\r');
        return {};
      case 't':
        out.push_back('\t');
        return {};
      case 'u':
        break;
      default: {
        const auto b = static_cast<unsigned char>(c);
        return fail(start, b > 0x20 && b < 0x7F ? fmt::format("invalid escape '\\{}'", c)
                                                : "invalid escape before " + describe_byte(c));
      }
    }
    const long unit = hex4(i_);
    if (unit < 0) return fail(start, "a \\u escape needs four hexadecimal digits");
    i_ += 4;
    char32_t code = static_cast<char32_t>(unit);
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return fail(start, fmt::format("unpaired surrogate \\u{:04X}", unit));
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const long low =
          i_ + 1 < s_.size() && s_[i_] == '\\' && s_[i_ + 1] == 'u' ? hex4(i_ + 2) : -1;
      if (low < 0xDC00 || low > 0xDFFF) {
        return fail(start, fmt::format("unpaired surrogate \\u{:04X}", unit));
      }
      i_ += 6;
      code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
             (static_cast<char32_t>(low) - 0xDC00);
    }
    text::append_utf8(out, code);
    return {};
  }

  Step number(JsonValue& out) {
    const std::size_t start = i_;
    if (s_[i_] == '-') ++i_;
    if (i_ >= s_.size() || !is_digit(s_[i_]))
      return fail(start, "invalid number: no digit after '-'");
    if (s_[i_] == '0') {
      ++i_;
      if (i_ < s_.size() && is_digit(s_[i_])) return fail(start, "invalid number: leading zero");
    } else {
      while (i_ < s_.size() && is_digit(s_[i_])) ++i_;
    }
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      if (i_ >= s_.size() || !is_digit(s_[i_]))
        return fail(start, "invalid number: no digit after '.'");
      while (i_ < s_.size() && is_digit(s_[i_])) ++i_;
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (i_ >= s_.size() || !is_digit(s_[i_])) {
        return fail(start, "invalid number: no digit in the exponent");
      }
      while (i_ < s_.size() && is_digit(s_[i_])) ++i_;
    }
    out.type = JsonType::Number;
    out.text.assign(s_.substr(start, i_ - start));
    return {};
  }

  std::string_view s_;
  std::size_t i_ = 0;
  std::size_t mark_ = 0;
  TextPosition position_;
};

void append_indent(std::string& out, std::size_t level) { out.append(level * 2, ' '); }

void append_string(std::string& out, std::string_view s) {
  out.push_back('"');
  text::append_json_text(out, s);
  out.push_back('"');
}

void print(std::string& out, const JsonValue& value, std::size_t level) {
  switch (value.type) {
    case JsonType::Null:
      out.append("null");
      return;
    case JsonType::Boolean:
      out.append(value.boolean ? "true" : "false");
      return;
    case JsonType::Number:
      out.append(value.text);
      return;
    case JsonType::String:
      append_string(out, value.text);
      return;
    case JsonType::Array:
      if (value.elements.empty()) {
        out.append("[]");
        return;
      }
      out.append("[\n");
      for (std::size_t i = 0; i < value.elements.size(); ++i) {
        if (i > 0) out.append(",\n");
        append_indent(out, level + 1);
        print(out, value.elements[i], level + 1);
      }
      out.push_back('\n');
      append_indent(out, level);
      out.push_back(']');
      return;
    case JsonType::Object:
      if (value.members.empty()) {
        out.append("{}");
        return;
      }
      out.append("{\n");
      for (std::size_t i = 0; i < value.members.size(); ++i) {
        if (i > 0) out.append(",\n");
        append_indent(out, level + 1);
        append_string(out, value.members[i].name);
        out.append(": ");
        print(out, value.members[i].value, level + 1);
      }
      out.push_back('\n');
      append_indent(out, level);
      out.push_back('}');
      return;
  }
}

}  // namespace

tl::expected<JsonValue, JsonError> parse_json(std::string_view text) { return Parser(text).run(); }

std::string print_json(const JsonValue& value) {
  std::string out;
  print(out, value, 0);
  return out;
}

std::string describe_json(const JsonValue& value) {
  switch (value.type) {
    case JsonType::Null:
      return "null";
    case JsonType::Boolean:
      return value.boolean ? "true" : "false";
    case JsonType::Number:
      return "the number " + value.text;
    case JsonType::String:
      return "a string";
    case JsonType::Array:
      return "an array";
    case JsonType::Object:
      return "an object";
  }
  return "a value";
}

std::string format_f32(float value) {
  if (std::isnan(value)) return "0.0";
  if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
  // The shortest round-trip digits and their exponent, laid out again below.
  char buffer[32];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view sci(buffer, static_cast<std::size_t>(written.ptr - buffer));
  const std::size_t e_at = sci.find('e');
  std::string_view mantissa = sci.substr(0, e_at);
  std::string out;
  if (mantissa.starts_with('-')) {
    out.push_back('-');
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (const char c : mantissa) {
    if (c != '.') digits.push_back(c);
  }
  int exponent = 0;
  std::from_chars(sci.data() + e_at + (sci[e_at + 1] == '+' ? 2 : 1), sci.data() + sci.size(),
                  exponent);
  // value = digits × 10^k; kk is the position of the decimal point.
  const int n = static_cast<int>(digits.size());
  const int kk = exponent + 1;
  const int k = kk - n;
  if (k >= 0 && kk <= 13) {
    out += digits;
    out.append(static_cast<std::size_t>(k), '0');
    out += ".0";
  } else if (kk > 0 && kk <= 13) {
    out += digits.substr(0, static_cast<std::size_t>(kk));
    out.push_back('.');
    out += digits.substr(static_cast<std::size_t>(kk));
  } else if (kk > -6 && kk <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-kk), '0');
    out += digits;
  } else {
    out.push_back(digits[0]);
    if (n > 1) {
      out.push_back('.');
      out += digits.substr(1);
    }
    out += fmt::format("e{}", kk - 1);
  }
  return out;
}

}  // namespace kelvanor::common::json
