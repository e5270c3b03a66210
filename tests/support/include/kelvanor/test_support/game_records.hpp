// The game records an in-game window reads, owned by a test, and the window
// data over them: a small stand-in for the game state the client holds.
// Tests fill the records, then hand `data()` to the windows they build.
// Test-only; not thread-safe.
#pragma once

#include <kelvanor/ai/config.hpp>
#include <kelvanor/game/character.hpp>
#include <kelvanor/game/companion.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/friends.hpp>
#include <kelvanor/game/guild.hpp>
#include <kelvanor/game/party.hpp>
#include <kelvanor/game/pet.hpp>
#include <kelvanor/game/quest.hpp>
#include <kelvanor/game/skill.hpp>
#include <kelvanor/ui_component/window_data.hpp>

#include <cstdint>
#include <optional>

namespace kelvanor::test_support {

struct GameRecords {
  game::Character character;
  game::data_table::DataTables tables;
  game::friends::FriendList friends;
  game::QuestLog quests;
  game::pet::PetState pet;
  ai::CompanionAiConfig companion_ai;
  std::optional<game::party::Party> party;
  std::optional<game::guild::Guild> guild;
  std::optional<game::companion::HomunculusState> homunculus;
  std::optional<game::companion::MercenaryState> mercenary;
  std::uint32_t account_id = 0;
  std::uint32_t char_id = 0;
  std::uint16_t job = 0;
  game::skill::SkillList skills;
  bool no_item_amount_question = false;

  // The window data over these records; valid while they live.
  [[nodiscard]] ui_component::WindowData data() {
    return ui_component::WindowData{
        .character = character,
        .tables = tables,
        .friends = friends,
        .quests = quests,
        .pet = pet,
        .companion_ai = companion_ai,
        .party = party ? &*party : nullptr,
        .guild = guild ? &*guild : nullptr,
        .homunculus = homunculus ? &*homunculus : nullptr,
        .mercenary = mercenary ? &*mercenary : nullptr,
        .account_id = account_id,
        .char_id = char_id,
        .job = job,
        .skills = skills,
        .no_item_amount_question = no_item_amount_question,
    };
  }
};

}  // namespace kelvanor::test_support
