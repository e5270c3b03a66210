#include <merovance/error.hpp>

#include <fmt/format.h>

namespace merovance {

std::string to_string(const Error& error) {
  std::string text;
  for (std::size_t i = 0; i < error.chain().size(); ++i) {
    if (i > 0) text += ": ";
    text += error.chain()[i];
  }
  return escape_controls(text);
}

std::string escape_controls(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) {
      escaped += "\\0";
    } else if (byte < 0x20 || byte == 0x7F) {
      escaped += fmt::format("\\x{:02x}", byte);
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace merovance
