// Whole-file text decoding of the game's text data (item, skill and quest
// tables, the name redirection table, script names, book texts): valid UTF-8
// is kept as it is, otherwise a byte-order mark picks UTF-8 or UTF-16, and
// anything else is EUC-KR (code page 949, WHATWG).
//
// Pure: any thread. Never fails: malformed bytes become U+FFFD.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kelvanor::formats::lua_table {

[[nodiscard]] std::string decode_euc_kr(std::span<const std::uint8_t> bytes);

}  // namespace kelvanor::formats::lua_table
