// The state records of the player's homunculus and mercenary, each with its
// own decision engine. The event handling creates one when the server
// announces the companion and fills it from the companion messages.
//
// Owns: `HomunculusState`, `MercenaryState`. Threads: main thread.
// Failure: none.
#pragma once

#include <kelvanor/ai/companion_ai.hpp>
#include <kelvanor/game/skill.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvanor::game::companion {

struct HomunculusState {
  std::string name;
  std::vector<skill::SkillData> skills;
  ai::CompanionAi ai = ai::CompanionAi::new_(ai::CompanionAi::kHomunculus);
  std::uint32_t id = 0;
  std::uint32_t hp = 0;
  std::uint32_t max_hp = 0;
  std::uint32_t sp = 0;
  std::uint32_t max_sp = 0;
  std::uint32_t exp = 0;
  std::uint32_t next_exp = 0;  // the amount that completes the level
  std::uint16_t info_word = 0;
  std::int16_t level = 0;
  std::int16_t hunger = 0;
  std::int16_t intimacy = 0;
  std::uint16_t accessory = 0;
  // Attack, magic attack, hit, critical, defence, magic defence, flee,
  // attack speed.
  std::array<std::int16_t, 8> fighting_values{};
  std::uint16_t skill_points = 0;
  std::uint16_t attack_range = 0;
  std::uint8_t rename_flag = 0;
  // The homunculus is no longer out (resting or gone), as the server's
  // information on it says until the server calls it out again: its AI
  // does not run and commands are not handed to it.
  bool away = false;
  // The class of its unit, copied from the unit each frame by the AI step.
  std::uint16_t class_ = 0;

  [[nodiscard]] static HomunculusState new_(std::uint32_t id);
};

struct MercenaryState {
  std::string name;
  std::vector<skill::SkillData> skills;
  ai::CompanionAi ai = ai::CompanionAi::new_(ai::CompanionAi::kMercenary);
  std::uint32_t id = 0;
  std::uint32_t hp = 0;
  std::uint32_t max_hp = 0;
  std::uint32_t sp = 0;
  std::uint32_t max_sp = 0;
  // The end of the contract in seconds since 1970 (UTC), as the message
  // gives it; read as signed, 0 or less is no end set.
  std::uint32_t contract_expiry = 0;
  std::int32_t summon_count = 0;
  std::int32_t kill_count = 0;
  std::int16_t level = 0;
  // The information message's 16-bit values: the eight fighting values (as
  // the homunculus' ones) and the loyalty.
  std::array<std::int16_t, 8> fighting_values{};
  std::int16_t loyalty = 0;
  // The class of its unit, copied from the unit each frame by the AI step,
  // and its attack range in cells.
  std::uint16_t class_ = 0;
  std::uint16_t attack_range = 0;

  [[nodiscard]] static MercenaryState new_(std::uint32_t id);
};

}  // namespace kelvanor::game::companion
