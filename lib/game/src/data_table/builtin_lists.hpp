// The built-in id and name lists, generated from lib/game/data/*.txt: the
// accessory sprite names used when the archive has no accessory scripts,
// and the class sprite names.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace kelvanor::game::data_table {

// Ascending by id.
[[nodiscard]] std::span<const std::pair<std::uint16_t, std::string_view>> builtin_accessories();
[[nodiscard]] std::span<const std::pair<std::uint16_t, std::string_view>> builtin_class_names();

}  // namespace kelvanor::game::data_table
