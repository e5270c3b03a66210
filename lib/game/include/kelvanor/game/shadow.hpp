// The size of a unit's ground shadow by its class.
//
// Owns: `shadow_size`. Pure function over a constant table: any thread.
// Failure: none; a class id not in the table has 1.0.
#pragma once

#include <cstdint>

namespace kelvanor::game::shadow {

// The factor by which the shadow sprite is scaled under a unit of the class;
// 0 means the unit casts no shadow.
[[nodiscard]] float shadow_size(std::uint16_t class_id);

}  // namespace kelvanor::game::shadow
