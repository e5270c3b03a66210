// Values several parts of the client read about units: an option bit, the
// action codes of sitting and standing, the companion move mode that means
// "do not move", the animation timings of sprite files, and the skills a
// hidden player may still use.
//
// Threads: constants. Failure: none.
#pragma once

#include <kelvanor/models/enums/skill_enums.hpp>

#include <cstddef>
#include <cstdint>

namespace kelvanor::client_core::unit_codes {

// The option bit of a hidden unit.
inline constexpr std::uint32_t kOptionHiding = 0x2;
// The action requests that sit the player down and stand it up.
inline constexpr std::uint8_t kActionSitDown = 2;
inline constexpr std::uint8_t kActionStandUp = 3;
// A companion's move mode that keeps it where it is.
inline constexpr std::uint8_t kNoCompanionMove = 2;
// Sprite files count their frame times in units of 25 ms.
inline constexpr float kFrameDelayUnitMs = 25.0F;
// The action of an ice break overlay, and the frame time an overlay sprite
// falls back to when its file gives none.
inline constexpr std::size_t kBreakAction = 1;
inline constexpr float kOverlayFallbackMs = 100.0F;

// The skills a hidden player may still use or aim.
inline bool usable_while_hidden(models::enums::SkillEnum skill) {
  using models::enums::SkillEnum;
  return skill == SkillEnum::TfHiding || skill == SkillEnum::AsGrimtooth ||
         skill == SkillEnum::RgBackstap || skill == SkillEnum::RgRaid;
}

}  // namespace kelvanor::client_core::unit_codes
