// Turning the record list of a finished search into the walk it found.
#pragma once

#include <kelvanor/movement/path.hpp>

#include <vector>

namespace kelvanor::movement::path::detail {

// The walk from the first step after the start to `final_node`, following
// parent ids through `records` (the first record of each id). Empty when
// `final_node` is the start. A parent missing from the records ends the walk
// there, with a debug line.
[[nodiscard]] std::vector<PathNode> walk_back(const std::vector<PathNode>& records,
                                              const PathNode& final_node);

}  // namespace kelvanor::movement::path::detail
