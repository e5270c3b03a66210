// Small helpers shared by the launcher's JSON readers.
#pragma once

#include <string>
#include <string_view>

namespace merovance {

// The text of a nlohmann-json exception without its "[json.exception.x.n] " tag.
[[nodiscard]] inline std::string json_error_text(std::string_view what) {
  if (const auto tag_end = what.find("] "); what.starts_with("[json.") && tag_end != what.npos) {
    what.remove_prefix(tag_end + 2);
  }
  return std::string(what);
}

}  // namespace merovance
