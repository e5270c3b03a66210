// Small helpers shared by the launcher's JSON readers.
#pragma once

#include <merovance/error.hpp>

#include <string>
#include <string_view>

namespace merovance {

// The text of a nlohmann-json exception without its "[json.exception.x.n] "
// tag, and with the token it quotes ("last read: '…'") shortened: a document
// cut off inside a long string quotes all of it.
[[nodiscard]] inline std::string json_error_text(std::string_view what) {
  if (const auto tag_end = what.find("] "); what.starts_with("[json.") && tag_end != what.npos) {
    what.remove_prefix(tag_end + 2);
  }
  static constexpr std::string_view kLastRead = "last read: '";
  const auto token_start = what.find(kLastRead);
  if (token_start == what.npos) return std::string(what);
  const auto token_begin = token_start + kLastRead.size();
  auto token_end = what.rfind("'; expected ");
  if (token_end == what.npos || token_end < token_begin) token_end = what.rfind('\'');
  if (token_end == what.npos || token_end < token_begin) return std::string(what);
  return std::string(what.substr(0, token_begin)) +
         shorten_middle(what.substr(token_begin, token_end - token_begin)) +
         std::string(what.substr(token_end));
}

}  // namespace merovance
