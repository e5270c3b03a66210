// A player's order to a companion: what the client writes into one of the
// engine's two command slots between steps.
//
// Owns: `OwnerCommand` and its alternatives. Threads: main thread.
// Failure: none.
#pragma once

#include <cstdint>
#include <variant>

namespace kelvanor::ai {

// The alternatives keep their tag numbers (0 to 8) as their index.
namespace owner_command {
struct Move {  // 0
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Move&, const Move&) = default;
};
struct Stop {  // 1
  friend bool operator==(const Stop&, const Stop&) = default;
};
struct Attack {  // 2
  std::uint32_t target = 0;
  friend bool operator==(const Attack&, const Attack&) = default;
};
struct MoveSearch {  // 3
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const MoveSearch&, const MoveSearch&) = default;
};
struct Patrol {  // 4
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Patrol&, const Patrol&) = default;
};
struct Hold {  // 5
  friend bool operator==(const Hold&, const Hold&) = default;
};
struct SkillOnTarget {  // 6
  std::uint32_t target = 0;
  std::uint16_t skill_id = 0;  // the raw skill id
  std::uint8_t level = 0;
  friend bool operator==(const SkillOnTarget&, const SkillOnTarget&) = default;
};
struct SkillOnGround {  // 7
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint16_t skill_id = 0;
  std::uint8_t level = 0;
  friend bool operator==(const SkillOnGround&, const SkillOnGround&) = default;
};
// Stand by at the owner, or follow again when already standing by.
struct Standby {  // 8
  friend bool operator==(const Standby&, const Standby&) = default;
};
}  // namespace owner_command

using OwnerCommand = std::variant<owner_command::Move, owner_command::Stop, owner_command::Attack,
                                  owner_command::MoveSearch, owner_command::Patrol,
                                  owner_command::Hold, owner_command::SkillOnTarget,
                                  owner_command::SkillOnGround, owner_command::Standby>;

}  // namespace kelvanor::ai
