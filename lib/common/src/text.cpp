#include <kelvanor/common/text.hpp>

#include <cstring>

#include <fmt/format.h>

namespace kelvanor::common::text {

void append_utf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

Utf8Step utf8_step(std::span<const std::uint8_t> s, std::size_t i) {
  const std::uint8_t b = s[i];
  std::size_t need = 0;
  std::uint8_t lo = 0x80;
  std::uint8_t hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
  } else if (b == 0xE0) {
    need = 2, lo = 0xA0;
  } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
    need = 2;
  } else if (b == 0xED) {
    need = 2, hi = 0x9F;
  } else if (b == 0xF0) {
    need = 3, lo = 0x90;
  } else if (b >= 0xF1 && b <= 0xF3) {
    need = 3;
  } else if (b == 0xF4) {
    need = 3, hi = 0x8F;
  } else {
    return {1, false};
  }
  std::size_t j = i + 1;
  for (std::size_t k = 0; k < need; ++k, ++j) {
    if (j >= s.size() || s[j] < lo || s[j] > hi) return {j - i, false};
    lo = 0x80;
    hi = 0xBF;
  }
  return {j - i, true};
}

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Calls `emit(valid_bytes)` for each run of valid UTF-8 and `emit({})` for
// each maximal invalid subpart.
template <class Emit>
void walk_utf8(std::span<const std::uint8_t> s, Emit emit) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    const std::uint8_t b = s[i];
    if (b < 0x80) {
      std::size_t j = i + 1;
      while (j < n && s[j] < 0x80) ++j;
      emit(s.subspan(i, j - i), true);
      i = j;
      continue;
    }
    const Utf8Step step = utf8_step(s, i);
    if (step.valid) {
      emit(s.subspan(i, step.length), true);
    } else {
      emit({}, false);
    }
    i += step.length;
  }
}

}  // namespace

std::string utf8_lossy(std::span<const std::uint8_t> bytes) {
  // Most texts are ASCII: take them whole, eight bytes at a time.
  std::size_t ascii = 0;
  for (; ascii + 8 <= bytes.size(); ascii += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + ascii, 8);
    if (word & 0x8080808080808080u) break;
  }
  while (ascii < bytes.size() && bytes[ascii] < 0x80) ++ascii;
  if (ascii == bytes.size()) return std::string(reinterpret_cast<const char*>(bytes.data()), ascii);
  std::string out;
  out.reserve(bytes.size());
  walk_utf8(bytes, [&](std::span<const std::uint8_t> run, bool valid) {
    if (valid) {
      out.append(reinterpret_cast<const char*>(run.data()), run.size());
    } else {
      out.append(kReplacement);
    }
  });
  return out;
}

void append_json_char(std::string& out, char32_t c) {
  if (c == '"') {
    out.append("\\\"");
  } else if (c == '\\') {
    out.append("\\\\");
  } else if (c < 0x20) {
    out.append(fmt::format("\\u{:04x}", static_cast<unsigned>(c)));
  } else {
    append_utf8(out, c);
  }
}

void append_json_text(std::string& out, std::string_view s) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(s.data()),
                                            s.size());
  walk_utf8(bytes, [&](std::span<const std::uint8_t> run, bool valid) {
    if (!valid) {
      out.append(kReplacement);
      return;
    }
    for (std::uint8_t b : run) {
      if (b == '"' || b == '\\' || b < 0x20) {
        append_json_char(out, b);
      } else {
        out.push_back(static_cast<char>(b));
      }
    }
  });
}

namespace {

bool escape_is_c0_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The second byte of a C1 control's UTF-8 form, after 0xC2.
bool escape_is_c1_tail(unsigned char c) { return c >= 0x80 && c <= 0x9F; }

}  // namespace

bool has_controls(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (escape_is_c0_control(c)) return true;
    if (c == 0xC2 && i + 1 < s.size() && escape_is_c1_tail(static_cast<unsigned char>(s[i + 1])))
      return true;
  }
  return false;
}

std::string escape_controls(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (escape_is_c0_control(c)) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else if (c == 0xC2 && i + 1 < s.size() &&
               escape_is_c1_tail(static_cast<unsigned char>(s[i + 1]))) {
      const auto code = static_cast<unsigned char>(s[++i]);
      out += "\\u{";
      out += kHex[code >> 4];
      out += kHex[code & 0xF];
      out += '}';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void wipe_secret(std::string& secret) {
  volatile char* bytes = secret.data();
  for (std::size_t i = 0; i < secret.size(); ++i) bytes[i] = '\0';
  secret.clear();
  secret.shrink_to_fit();
}

}  // namespace kelvanor::common::text
