// What kind of actor a unit is and what it is doing: the two small
// enumerations the unit model, the action selection, the sprite paths, the
// event handling and the client core share.
//
// Owns: `EntityType`, `EntityState`, their text forms and formatters.
// Plain values: any thread (the unit model that uses them is main-thread).
// Failure: none; a number outside the enumeration prints as
// "EntityType(<n>)" or "EntityState(<n>)".
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvanor::game {

enum class EntityType : std::uint8_t {
  Player = 0,
  Npc = 1,
  Monster = 2,
  Homunculus = 3,
  Mercenary = 4,
};

enum class EntityState : std::uint8_t {
  Standing = 0,
  Moving = 1,
  Sitting = 2,
  Attacking = 3,
  Casting = 4,
  SkillExec = 5,
  ReadyFight = 6,
  Hurt = 7,
  Dead = 8,
  Pickup = 9,
};

// The member's name as written in the enumeration ("Player", "SkillExec");
// empty for a number outside it.
[[nodiscard]] constexpr std::string_view name_of(EntityType type) {
  constexpr std::string_view kNames[] = {"Player", "Npc", "Monster", "Homunculus", "Mercenary"};
  const auto index = static_cast<std::size_t>(type);
  return index < std::size(kNames) ? kNames[index] : std::string_view{};
}

[[nodiscard]] constexpr std::string_view name_of(EntityState state) {
  constexpr std::string_view kNames[] = {"Standing", "Moving",    "Sitting",    "Attacking",
                                         "Casting",  "SkillExec", "ReadyFight", "Hurt",
                                         "Dead",     "Pickup"};
  const auto index = static_cast<std::size_t>(state);
  return index < std::size(kNames) ? kNames[index] : std::string_view{};
}

[[nodiscard]] std::string to_string(EntityType type);
[[nodiscard]] std::string to_string(EntityState state);

}  // namespace kelvanor::game

namespace kelvanor::game::detail {

// Writes the member's name, or the text form of a number outside the
// enumeration; width and alignment apply as to any text.
template <class Enum>
struct EntityEnumFormatter : fmt::formatter<fmt::string_view> {
  template <class Context>
  auto format(Enum value, Context& ctx) const {
    const auto name = name_of(value);
    if (!name.empty()) return fmt::formatter<fmt::string_view>::format(name, ctx);
    return fmt::formatter<fmt::string_view>::format(to_string(value), ctx);
  }
};

}  // namespace kelvanor::game::detail

template <>
struct fmt::formatter<kelvanor::game::EntityType>
    : kelvanor::game::detail::EntityEnumFormatter<kelvanor::game::EntityType> {};

template <>
struct fmt::formatter<kelvanor::game::EntityState>
    : kelvanor::game::detail::EntityEnumFormatter<kelvanor::game::EntityState> {};
