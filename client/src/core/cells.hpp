// A display coordinate as the cell it stands on: several parts of the client
// turn a unit's interpolated position back into a cell for a request, a
// comparison or a target.
//
// Threads: pure function. Failure: none; NaN gives cell 0.
#pragma once

#include <kelvanor/common/numeric.hpp>

#include <cmath>
#include <cstdint>

namespace kelvanor::client_core::cells {

// Rounded to the nearest cell, within 0..65535.
[[nodiscard]] inline std::uint16_t nearest_cell(float value) {
  return common::saturating_cast<std::uint16_t>(std::round(value));
}

}  // namespace kelvanor::client_core::cells
