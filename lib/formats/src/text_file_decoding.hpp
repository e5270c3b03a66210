// Whole-file text decoding for the readers of the game's text tables.
//
// A text file of the game data is kept as it is when it is valid UTF-8;
// otherwise its byte-order mark picks UTF-8 or UTF-16, and without a mark it
// is EUC-KR. Malformed bytes become U+FFFD; this never fails. Pure: any
// thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kelvanor::formats::lua_table::detail {

[[nodiscard]] std::string decode_text_file(std::span<const std::uint8_t> bytes);

}  // namespace kelvanor::formats::lua_table::detail
