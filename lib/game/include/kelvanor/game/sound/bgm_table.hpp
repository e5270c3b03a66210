// The map-to-music table: which music file plays on which map.
//
// Owns: `parse_mp3_name_table`. Pure function: any thread.
// Failure: none; unreadable lines are skipped silently.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace kelvanor::game::sound::bgm_table {

// World file name in ASCII lower case ("vudirivi.rsw") → music file name
// ("01.mp3").
using Mp3NameTable = std::unordered_map<std::string, std::string>;

// Lines of "world file#folder/music file#": the key is lower-cased (ASCII
// letters only), the folder is dropped ("\" counts as "/"), and a later line
// replaces an earlier one of the same key. Empty lines, lines beginning
// "//", lines without "#" and lines with an empty field add nothing.
[[nodiscard]] Mp3NameTable parse_mp3_name_table(std::string_view text);

}  // namespace kelvanor::game::sound::bgm_table
