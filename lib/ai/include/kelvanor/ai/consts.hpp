// The small enumerations of the companion tactic rows, each stored in the
// settings file as an integer: the values, the rule that reads any 32-bit
// integer into one (an unknown integer takes a fallback value, never an
// error), the integer each value is written as, and the labels of the
// choices the settings window offers.
//
// Owns: `BasicTactic`, `SkillUse`, `CastTactic`, `KsTactic`, `ChaseTactic`,
// `KiteTactic`, `PushbackTactic`, `SkillClass`, `RescueTactic`,
// `SnipeTactic`. Threads: pure values and functions. Failure: none.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace kelvanor::ai {

// One choice a settings window offers: the value and its label.
template <class E>
struct Choice {
  E value;
  std::string_view label;
};

// A monster's basic class; the engine ranks targets by the integer itself.
enum class BasicTactic : std::int8_t {
  TankMob = -2,
  Tank = -1,
  Ignore = 0,
  AttackLow = 2,
  AttackMed = 3,
  AttackHigh = 4,
  ReactLow = 5,
  ReactMed = 7,
  ReactHigh = 8,
  ReactSelf = 9,
  SnipeLow = 10,
  SnipeMed = 11,
  SnipeHigh = 12,
  Class13 = 13,
  Class14 = 14,
  Class15 = 15,
};
// 1, 6 and anything outside -2..15 read as AttackMed.
[[nodiscard]] BasicTactic basic_tactic_from_number(std::int32_t number);
inline constexpr std::array<Choice<BasicTactic>, 13> kBasicTacticChoices{{
    {BasicTactic::TankMob, "Tank Mob"},
    {BasicTactic::Tank, "Tank"},
    {BasicTactic::Ignore, "Ignore"},
    {BasicTactic::AttackLow, "Attack Low"},
    {BasicTactic::AttackMed, "Attack Med"},
    {BasicTactic::AttackHigh, "Attack High"},
    {BasicTactic::ReactLow, "React Low"},
    {BasicTactic::ReactMed, "React Med"},
    {BasicTactic::ReactHigh, "React High"},
    {BasicTactic::ReactSelf, "React Self"},
    {BasicTactic::SnipeLow, "Snipe Low"},
    {BasicTactic::SnipeMed, "Snipe Med"},
    {BasicTactic::SnipeHigh, "Snipe High"},
}};

// When an attack skill may be used on a monster. Written as 0 (never), 100
// (always, at the learned level), n (at most n uses on one target) or -n
// (only the first use on a target, at level min(learned, n)); the count or
// level keeps 8 bits, so a written 356 is a count of 100, written back as
// 100, which then reads as always.
struct SkillUse {
  enum class Kind : std::uint8_t { Never, Always, Uses, OnceAtLevel };
  Kind kind = Kind::Always;
  std::uint8_t amount = 0;  // the count (Uses) or the level (OnceAtLevel)

  [[nodiscard]] static constexpr SkillUse never() { return {Kind::Never, 0}; }
  [[nodiscard]] static constexpr SkillUse always() { return {Kind::Always, 0}; }
  [[nodiscard]] static constexpr SkillUse uses(std::uint8_t count) { return {Kind::Uses, count}; }
  [[nodiscard]] static constexpr SkillUse once_at_level(std::uint8_t level) {
    return {Kind::OnceAtLevel, level};
  }

  friend bool operator==(const SkillUse&, const SkillUse&) = default;
};
[[nodiscard]] SkillUse skill_use_from_number(std::int32_t number);

// With React, a monster aiming at the companion, the owner or a friend
// counts as attacking even outside its attack motion.
enum class CastTactic : std::int8_t { Passive = 0, React = 1 };
// 0 reads as Passive, anything else as React.
[[nodiscard]] CastTactic cast_tactic_from_number(std::int32_t number);
inline constexpr std::array<Choice<CastTactic>, 2> kCastTacticChoices{{
    {CastTactic::Passive, "Passive"},
    {CastTactic::React, "React"},
}};

// Whether the companion respects other players' fights.
enum class KsTactic : std::int8_t { Polite = -1, Never = 0, Always = 1 };
// -1 and 1 read as themselves, anything else as Never.
[[nodiscard]] KsTactic ks_tactic_from_number(std::int32_t number);
inline constexpr std::array<Choice<KsTactic>, 3> kKsTacticChoices{{
    {KsTactic::Polite, "Polite"},
    {KsTactic::Never, "Never"},
    {KsTactic::Always, "Always"},
}};

enum class ChaseTactic : std::int8_t { Normal = -1, Always = 0, Never = 1, Clever = 2 };
// 0, 1 and 2 read as themselves, anything else as Normal.
[[nodiscard]] ChaseTactic chase_tactic_from_number(std::int32_t number);
inline constexpr std::array<Choice<ChaseTactic>, 4> kChaseTacticChoices{{
    {ChaseTactic::Normal, "Normal"},
    {ChaseTactic::Always, "Always"},
    {ChaseTactic::Never, "Never"},
    {ChaseTactic::Clever, "Clever"},
}};

enum class KiteTactic : std::int8_t { Never = 0, React = 1, Always = 2 };
// 0 and 2 read as themselves, anything else as React.
[[nodiscard]] KiteTactic kite_tactic_from_number(std::int32_t number);
inline constexpr std::array<Choice<KiteTactic>, 3> kKiteTacticChoices{{
    {KiteTactic::Never, "Never"},
    {KiteTactic::React, "React"},
    {KiteTactic::Always, "Always"},
}};

enum class PushbackTactic : std::int8_t { Never = 0, Self = 1, Friend = 2 };
// 1 and 2 read as themselves, anything else as Never.
[[nodiscard]] PushbackTactic pushback_tactic_from_number(std::int32_t number);
inline constexpr std::array<Choice<PushbackTactic>, 3> kPushbackTacticChoices{{
    {PushbackTactic::Never, "Never"},
    {PushbackTactic::Self, "Self"},
    {PushbackTactic::Friend, "Friend"},
}};

// 7 to 10 are kept but not offered by the window.
enum class SkillClass : std::int8_t {
  Both = -1,
  Old = 0,
  S = 1,
  Mob = 2,
  Combo1 = 3,
  Combo2 = 4,
  Minion = 5,
  Grapple = 6,
  Class7 = 7,
  Class8 = 8,
  Class9 = 9,
  Class10 = 10,
};
// 0 to 10 read as themselves, anything else as Both.
[[nodiscard]] SkillClass skill_class_from_number(std::int32_t number);
inline constexpr std::array<Choice<SkillClass>, 8> kSkillClassChoices{{
    {SkillClass::Both, "Both"},
    {SkillClass::Old, "Old"},
    {SkillClass::S, "S"},
    {SkillClass::Mob, "Mob"},
    {SkillClass::Combo1, "Combo 1"},
    {SkillClass::Combo2, "Combo 2"},
    {SkillClass::Minion, "Minion"},
    {SkillClass::Grapple, "Grapple"},
}};

enum class RescueTactic : std::int8_t {
  Never = 0,
  Friend = 1,
  Retainer = 2,
  Self = 3,
  Owner = 4,
  All = 5,
};
// 0 to 5 read as themselves, anything else as Never.
[[nodiscard]] RescueTactic rescue_tactic_from_number(std::int32_t number);
inline constexpr std::array<Choice<RescueTactic>, 6> kRescueTacticChoices{{
    {RescueTactic::Never, "Never"},
    {RescueTactic::Friend, "Friend"},
    {RescueTactic::Retainer, "Retainer"},
    {RescueTactic::Self, "Self"},
    {RescueTactic::Owner, "Owner"},
    {RescueTactic::All, "All"},
}};

enum class SnipeTactic : std::int8_t { Disable = 0, Ok = 1 };
// 0 reads as Disable, anything else as Ok.
[[nodiscard]] SnipeTactic snipe_tactic_from_number(std::int32_t number);
inline constexpr std::array<Choice<SnipeTactic>, 2> kSnipeTacticChoices{{
    {SnipeTactic::Disable, "Disable"},
    {SnipeTactic::Ok, "OK"},
}};

// The integer each value is written as.
template <class E>
requires std::is_enum_v<E>
[[nodiscard]] constexpr std::int32_t to_number(E value) { return static_cast<std::int32_t>(value); }
[[nodiscard]] std::int32_t to_number(SkillUse value);

}  // namespace kelvanor::ai
