// The illustration pictures of tamed pets, shown in the pet window: a
// constant table from the pet's class (monster) id to the picture's archive
// path.
//
// Pure: any thread. Nothing fails; a class without a picture gives none.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvanor::game::pet_tables {

// The full archive path, exactly as the game data names it (letter case
// included: the archive lower-cases names itself).
[[nodiscard]] std::optional<std::string_view> pet_illust(std::uint16_t class_id);

}  // namespace kelvanor::game::pet_tables
