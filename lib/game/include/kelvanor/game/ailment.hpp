// How a unit's ailments show: a tint colour and a frozen pose from its body
// state (the server's first option value: stone, freeze, stun, sleep ...)
// and health bits (the second: poison, curse, bleeding ...), and the overlay
// sprites drawn on it.
//
// Pure functions: any thread. Nothing fails; unknown states show nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvanor::game {
struct Entity;
}  // namespace kelvanor::game

namespace kelvanor::game::ailment {

// The overlay sprites, by the overlay kinds of the fixed sprites.
enum class AilmentOverlay : std::uint8_t { Stun = 0, Sleep = 1, Curse = 2, Freeze = 3 };

struct AilmentVisual {
  std::optional<std::array<std::uint8_t, 3>> tint;  // red, green, blue
  bool frozen = false;                              // the animation does not advance

  friend bool operator==(const AilmentVisual&, const AilmentVisual&) = default;
};

// `health` is the low byte of the health bits; `held` marks a unit locked
// by a blade stop.
[[nodiscard]] AilmentVisual ailment_visual(std::uint16_t body, std::uint8_t health, bool held);
// The unit's own: its body state, the low byte of its health bits and its
// blade-stop hold. What draws or animates a unit asks this, so that its
// tint and its held pose never read different states.
[[nodiscard]] AilmentVisual ailment_visual(const Entity& unit);
// At most one of freeze, stun and sleep, then curse.
[[nodiscard]] std::vector<AilmentOverlay> ailment_overlays(std::uint16_t body, std::uint8_t health);

}  // namespace kelvanor::game::ailment
