#include <kelvanor/movement/position.hpp>

#include <fmt/format.h>

namespace kelvanor::movement {

std::string to_string(const Position& position) {
  return fmt::format("{},{},{}", position.x, position.y, position.dir);
}

}  // namespace kelvanor::movement

auto fmt::formatter<kelvanor::movement::Position>::format(
    const kelvanor::movement::Position& position, fmt::format_context& ctx) const
    -> fmt::format_context::iterator {
  return fmt::formatter<fmt::string_view>::format(kelvanor::movement::to_string(position), ctx);
}
