// The in-game window data: the bundle of references into the game state
// that the client builds once per frame and hands to every in-game window's
// `build`, `wants_escape`, `on_escape` and `owns_keyboard`. The character
// (with the trade record and mail state it holds), the learned skills and
// the live companion AI settings are writable, since the trade, mail,
// skill tree and companion AI windows change them in place; everything else
// is read-only.
//
// Threads: main thread only; a bundle lives for one frame and must not
// outlive the records it refers to. Failure: nothing fails; absent records
// are null pointers.
#pragma once

#include <cstdint>

namespace kelvanor::game {
struct Character;
class QuestLog;
}  // namespace kelvanor::game
namespace kelvanor::game::data_table {
struct DataTables;
}  // namespace kelvanor::game::data_table
namespace kelvanor::game::friends {
class FriendList;
}  // namespace kelvanor::game::friends
namespace kelvanor::game::pet {
struct PetState;
}  // namespace kelvanor::game::pet
namespace kelvanor::game::party {
class Party;
}  // namespace kelvanor::game::party
namespace kelvanor::game::guild {
class Guild;
}  // namespace kelvanor::game::guild
namespace kelvanor::game::companion {
struct HomunculusState;
struct MercenaryState;
}  // namespace kelvanor::game::companion
namespace kelvanor::game::skill {
class SkillList;
}  // namespace kelvanor::game::skill
namespace kelvanor::ai {
struct CompanionAiConfig;
}  // namespace kelvanor::ai

namespace kelvanor::ui_component {

struct WindowData {
  // The local character: inventory, cart, storage, trade, mail, hotkeys,
  // the open flags of its windows and the name cache of display names.
  ::kelvanor::game::Character& character;
  // The item, card, message, skill and map tables (each possibly empty).
  const ::kelvanor::game::data_table::DataTables& tables;
  const ::kelvanor::game::friends::FriendList& friends;
  const ::kelvanor::game::QuestLog& quests;
  const ::kelvanor::game::pet::PetState& pet;
  // The homunculus and mercenary AI settings, edited live.
  ::kelvanor::ai::CompanionAiConfig& companion_ai;
  const ::kelvanor::game::party::Party* party = nullptr;
  const ::kelvanor::game::guild::Guild* guild = nullptr;
  const ::kelvanor::game::companion::HomunculusState* homunculus = nullptr;
  const ::kelvanor::game::companion::MercenaryState* mercenary = nullptr;
  // The player's account id and the character's own id (the key of the
  // guild's member list), each 0 before a character is loaded.
  std::uint32_t account_id = 0;
  std::uint32_t char_id = 0;
  std::uint16_t job = 0;  // the player's job class
  // The learned skills, kept beside the character; the skill tree writes
  // their chosen use levels.
  ::kelvanor::game::skill::SkillList& skills;
  // The cart window's open flag, which the equipment window's cart button
  // sets (the cart window opens); null where no cart window is built.
  bool* cart_window_open = nullptr;
  // The player's setting: the windows that ask how many items to move (to
  // the ground, storage, the cart, a trade or a mail) take the whole stack.
  bool no_item_amount_question = false;
};

}  // namespace kelvanor::ui_component
