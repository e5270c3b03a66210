// The right-click menu of the game: a column of labelled rows opened over a
// unit, a pet, a companion, a chat-room member or a guild member. The chosen
// row comes back as the one intent its action stands for; a left press
// anywhere else dismisses the menu. It is a pop-up: the windows under it do
// not get the pointer.
//
// Threads: main thread only.
// Failure: nothing fails; opening an empty list changes nothing. A menu
// that would run off the screen or lie over the chat window's scroll
// arrows or buttons is drawn at the nearest place that does neither
// (first_places::context_menu).
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kelvanor::ui_component::game {

// What a menu entry asks for; the alternatives keep their kind numbers
// (0 to 21) as their index.
namespace context_menu_action {
struct InviteToParty {  // 0
  std::uint32_t account_id = 0;
};
struct RequestTrade {  // 1
  std::uint32_t account_id = 0;
};
struct RequestAdoption {  // 2
  std::uint32_t account_id = 0;
};
struct Whisper {  // 3
  std::string name;
};
struct SetGuildPosition {  // 4
  std::uint32_t account_id = 0;
  std::uint32_t character_id = 0;
  std::uint32_t position_id = 0;
};
struct ExpelGuildMember {  // 5
  std::string name;
  std::uint32_t account_id = 0;
  std::uint32_t character_id = 0;
};
struct LeaveGuild {};   // 6
struct InviteToGuild {  // 7
  std::uint32_t account_id = 0;
};
struct RequestAlliance {  // 8
  std::uint32_t account_id = 0;
};
struct DeclareHostility {  // 9
  std::uint32_t account_id = 0;
};
struct CompanionInfo {     // 10
  bool mercenary = false;  // false: the homunculus
};
struct FeedHomunculus {};  // 11
struct CompanionStandby {  // 12
  bool mercenary = false;
};
struct CompanionPatrol {  // 13
  bool mercenary = false;
};
struct CompanionAiSettings {};  // 14
struct KickChatMember {         // 15
  std::string name;
};
struct HandOverChat {  // 16
  std::string name;
};
struct PetInformation {};  // 17
struct FeedPet {};         // 18
struct PetCommand {        // 19: 2 performance, 3 return to egg, 4 take off the accessory
  std::uint8_t command = 0;
};
struct MannerPoint {  // 20
  std::uint32_t account_id = 0;
  bool give = false;
};
struct AccountName {  // 21
  std::uint32_t account_id = 0;
};
}  // namespace context_menu_action

using ContextMenuAction =
    std::variant<context_menu_action::InviteToParty, context_menu_action::RequestTrade,
                 context_menu_action::RequestAdoption, context_menu_action::Whisper,
                 context_menu_action::SetGuildPosition, context_menu_action::ExpelGuildMember,
                 context_menu_action::LeaveGuild, context_menu_action::InviteToGuild,
                 context_menu_action::RequestAlliance, context_menu_action::DeclareHostility,
                 context_menu_action::CompanionInfo, context_menu_action::FeedHomunculus,
                 context_menu_action::CompanionStandby, context_menu_action::CompanionPatrol,
                 context_menu_action::CompanionAiSettings, context_menu_action::KickChatMember,
                 context_menu_action::HandOverChat, context_menu_action::PetInformation,
                 context_menu_action::FeedPet, context_menu_action::PetCommand,
                 context_menu_action::MannerPoint, context_menu_action::AccountName>;

// The intent an action stands for.
[[nodiscard]] ::kelvanor::game::event::GameEvent to_game_event(const ContextMenuAction& action);

struct ContextMenuItem {
  std::string label;  // drawn as given
  ContextMenuAction action;
};

class ContextMenu {
 public:
  // Opens the menu with its top-left corner at (x, y), or where its first
  // frame finds room (first_places::context_menu); an empty list leaves
  // the menu as it was.
  void open_at(float x, float y, std::vector<ContextMenuItem> items);
  void close();
  // Draws the open menu; the chosen row's intent, or nothing.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame);

  std::vector<ContextMenuItem> items;
  ui_core::Vec2 position;  // top-left corner
  bool open = false;

 private:
  bool placed_ = false;  // `position` is where the menu is drawn
};

}  // namespace kelvanor::ui_component::game
