// The flat JSON reader: turns one JSON text into the list of its values in
// document order, each with its key path ("/dest/x", "/list/0") and, for
// strings, numbers and booleans, its value text. Numbers keep the text as it
// was written; strings come with every JSON escape decoded. Message readers
// look fields up by key path, the first entry of a path winning.
//
// Pure functions; any thread may call them. Malformed text gives an error text
// naming the byte offset; nothing throws on outside input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

namespace kelvanor::packets {

enum class JsonKind : std::uint8_t { Array, Object, Number, String, Boolean, Null };

struct JsonEntry {
  // "/" and the member name (or the element index) for each level below the
  // root; the root itself has the empty path.
  std::string key_path;
  JsonKind kind = JsonKind::Null;
  // Byte offset of the value in the text.
  std::size_t position = 0;
  // Index of the value among the members or elements of its parent.
  std::size_t column = 0;
  // The root is at depth 1, its members at 2 and so on.
  std::uint8_t depth = 0;
  // Strings (escapes decoded), numbers (as written), "true" and "false"; none
  // for null, arrays and objects.
  std::optional<std::string> value;
};

using JsonEntries = std::vector<JsonEntry>;

// Values deeper than this are checked but yield no entries: a container at the
// limit has an entry, its contents do not.
inline constexpr std::uint8_t kFlatJsonDepthLimit = 10;

// Reads a text whose root is an object or an array. Invalid UTF-8 inside a
// string is an error: a JSON text is UTF-8 by definition, and a message built
// from a half-understood text would be worse than none. A backslash that does
// not start a standard escape is kept as written, with what follows it.
[[nodiscard]] tl::expected<JsonEntries, std::string> read_flat_json(std::string_view text);

// The first entry whose key path is exactly `key_path`, or nullptr.
[[nodiscard]] const JsonEntry* find_json_entry(const JsonEntries& entries,
                                               std::string_view key_path);

}  // namespace kelvanor::packets
