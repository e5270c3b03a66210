// Status bonuses: one bonus to a status parameter, and a bonus that lasts for
// a while.
//
// Plain values: any thread, no locking. Nothing here fails.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::models {

struct StatusBonus {
  std::uint16_t parameter = 0;  // a status parameter number
  std::int32_t amount = 0;

  friend bool operator==(const StatusBonus&, const StatusBonus&) = default;
};

struct TemporaryStatusBonus {
  StatusBonus bonus;
  std::uint64_t expires_at_ms = 0;  // client clock, milliseconds

  friend bool operator==(const TemporaryStatusBonus&, const TemporaryStatusBonus&) = default;
};

// The bonus each temporary bonus holds, in order.
[[nodiscard]] std::vector<StatusBonus> status_bonuses(
    std::span<const TemporaryStatusBonus> temporary);

}  // namespace kelvanor::models
