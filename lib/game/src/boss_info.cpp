#include <kelvanor/game/boss_info.hpp>

#include <fmt/format.h>

namespace kelvanor::game::boss_info {

std::optional<std::string> boss_info_line(std::uint8_t kind, std::string_view name,
                                          std::uint16_t hours, std::uint16_t minutes) {
  switch (kind) {
    case 1:
      return std::nullopt;
    case 2:
      return fmt::format("{} is on this map.", name);
    case 3:
      if (hours != 0) {
        return fmt::format("{} will respawn in {} hour(s) and {} minute(s).", name, hours, minutes);
      }
      if (minutes != 0) return fmt::format("{} will respawn in {} minute(s).", name, minutes);
      return fmt::format("{} will respawn shortly.", name);
    default:
      return "There is no MVP monster on this map.";
  }
}

}  // namespace kelvanor::game::boss_info
