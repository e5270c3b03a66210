#include <kelvanor/movement/movement.hpp>

#include <iterator>

namespace kelvanor::movement {

std::vector<Movement> Movement::from_path(std::vector<path::PathNode> path, MovementStart start) {
  std::vector<Movement> steps;
  steps.reserve(path.size());
  for (auto node = path.rbegin(); node != path.rend(); ++node) {
    steps.push_back(Movement{start, Position{node->x, node->y, 0}, node->diagonal});
  }
  return steps;
}

}  // namespace kelvanor::movement
