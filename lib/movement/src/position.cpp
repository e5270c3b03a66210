#include <kelvanor/movement/position.hpp>

namespace kelvanor::movement {

std::string to_string(const Position& position) {
  return fmt::format("{},{},{}", position.x, position.y, position.dir);
}

}  // namespace kelvanor::movement
