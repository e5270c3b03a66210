#include <merovance/error.hpp>

#include <fmt/format.h>

namespace merovance {
namespace {

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte after the character that starts at `at`: a lead byte and the
// continuation bytes it announces, as many as follow.
std::size_t next_char(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::size_t end = at + 1;
  while (end < text.size() && end < at + length && is_continuation(text[end])) ++end;
  return end;
}

}  // namespace

Error Error::from_os(const std::error_code& code, const std::filesystem::path& path) {
  return from_os(code).in_file(path);
}

Error Error::in_file(const std::filesystem::path& path) && {
  chain_.insert(chain_.begin(), path.string());
  is_path_.insert(is_path_.begin(), true);
  return std::move(*this);
}

Error Error::relative_to(const std::filesystem::path& folder) && {
  for (std::size_t i = 0; i < chain_.size(); ++i) {
    if (!is_path_[i]) continue;
    const auto relative = std::filesystem::path(chain_[i]).lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..") continue;
    // The player knows the game folder by what it is, not by a dot.
    chain_[i] = relative == "." ? "a pasta do jogo" : relative.generic_string();
  }
  return std::move(*this);
}

std::string to_string(const Error& error) {
  std::string text;
  for (std::size_t i = 0; i < error.chain().size(); ++i) {
    if (i > 0) text += ": ";
    text += error.names_file(i) ? shorten_middle(error.chain()[i]) : error.chain()[i];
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

std::string shorten_middle(std::string_view text, std::size_t max_chars) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at = next_char(text, at)) ++count;
  if (count <= max_chars) return std::string(text);
  // The ellipsis is one of the characters.
  const std::size_t kept = max_chars > 0 ? max_chars - 1 : 0;
  const std::size_t head = kept / 2;
  const std::size_t tail_start = count - (kept - head);
  std::size_t head_end = 0;
  std::size_t tail_begin = text.size();
  std::size_t index = 0;
  for (std::size_t at = 0; at < text.size(); at = next_char(text, at), ++index) {
    if (index == head) head_end = at;
    if (index == tail_start) {
      tail_begin = at;
      break;
    }
  }
  std::string shortened(text.substr(0, head_end));
  shortened += "…";
  shortened += text.substr(tail_begin);
  return shortened;
}

}  // namespace merovance
