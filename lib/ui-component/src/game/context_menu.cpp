#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/ui_component/game/context_menu.hpp>
#include <kelvanor/ui_component/game/first_places.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/overloaded.hpp>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace action = context_menu_action;
using events::GameEvent;
using events::GameEventKind;

constexpr float kContextMenuWidth = 120.0F;
constexpr float kContextMenuRowHeight = 18.0F;
constexpr ui_core::WidgetId kFirstRowId = 4700;
constexpr ui_core::Color kHoveredRow = {0.72F, 0.79F, 0.93F, 1.0F};
constexpr ui_core::Color kLabel = {0.0F, 0.0F, 0.0F, 1.0F};

// The byte a companion action carries: 0 the homunculus, 1 the mercenary.
std::uint8_t companion_kind(bool mercenary) { return mercenary ? 1 : 0; }

}  // namespace

GameEvent to_game_event(const ContextMenuAction& a) {
  return std::visit(
      ui_core::Overloaded{
          [](const action::InviteToParty& x) {
            return GameEvent::make(events::InviteToParty{x.account_id});
          },
          [](const action::RequestTrade& x) {
            return GameEvent::make(events::RequestTrade{x.account_id});
          },
          [](const action::RequestAdoption& x) {
            return GameEvent::make(events::RequestAdoption{x.account_id});
          },
          [](const action::Whisper& x) { return GameEvent::make(events::StartWhisperTo{x.name}); },
          [](const action::SetGuildPosition& x) {
            return GameEvent::make(events::ChangeGuildMemberPosition{
                x.account_id, x.character_id, static_cast<std::int32_t>(x.position_id)});
          },
          [](const action::ExpelGuildMember& x) {
            return GameEvent::make(
                events::OpenGuildExpelDialog{x.name, x.account_id, x.character_id});
          },
          [](const action::LeaveGuild&) {
            return GameEvent::from_kind(GameEventKind::AskLeaveGuild);
          },
          [](const action::InviteToGuild& x) {
            return GameEvent::make(events::InviteToGuild{x.account_id});
          },
          [](const action::RequestAlliance& x) {
            return GameEvent::make(events::RequestGuildAlliance{x.account_id});
          },
          [](const action::DeclareHostility& x) {
            return GameEvent::make(events::DeclareGuildAntagonist{x.account_id});
          },
          [](const action::CompanionInfo& x) {
            return GameEvent::from_kind(x.mercenary ? GameEventKind::ToggleMercenary
                                                    : GameEventKind::ToggleHomunculus);
          },
          [](const action::FeedHomunculus&) {
            return GameEvent::make(events::HomunculusCommand{1});
          },
          [](const action::CompanionStandby& x) {
            return GameEvent::make(events::CompanionStandby{companion_kind(x.mercenary)});
          },
          [](const action::CompanionPatrol& x) {
            return GameEvent::make(events::ToggleCompanionPatrol{companion_kind(x.mercenary)});
          },
          [](const action::CompanionAiSettings&) {
            return GameEvent::from_kind(GameEventKind::ToggleCompanionAiConfig);
          },
          [](const action::KickChatMember& x) {
            return GameEvent::make(events::ExpelChatMember{x.name});
          },
          [](const action::HandOverChat& x) {
            return GameEvent::make(events::GiveChatRoomOwnership{x.name});
          },
          [](const action::PetInformation&) { return GameEvent::make(events::PetCommand{0}); },
          [](const action::FeedPet&) { return GameEvent::from_kind(GameEventKind::AskFeedPet); },
          [](const action::PetCommand& x) {
            return GameEvent::make(events::PetCommand{x.command});
          },
          [](const action::MannerPoint& x) {
            return GameEvent::make(events::AskGiveMannerPoint{x.account_id, x.give});
          },
          [](const action::AccountName& x) {
            return GameEvent::make(events::RequestAccountName{x.account_id});
          },
      },
      a);
}

void ContextMenu::open_at(float x, float y, std::vector<ContextMenuItem> new_items) {
  if (new_items.empty()) return;
  open = true;
  position = {x, y};
  placed_ = false;
  items = std::move(new_items);
}

void ContextMenu::close() {
  open = false;
  items.clear();
}

std::vector<GameEvent> ContextMenu::build(ui_core::UiFrame& frame) {
  std::vector<GameEvent> out;
  if (!open) return out;
  const float height = kContextMenuRowHeight * static_cast<float>(items.size());
  // Where it opened, or the nearest place on the screen clear of the chat
  // window's arrows and buttons; fixed in its first frame.
  if (!placed_) {
    position = first_places::context_menu(frame, position, {kContextMenuWidth, height});
    placed_ = true;
  }
  const float x = position.x;
  const float y = position.y;
  frame.begin_popup_layer({x, y, kContextMenuWidth, height});
  helper::fallback::panel(frame, x, y, kContextMenuWidth, height);
  std::optional<std::size_t> chosen;
  bool any_hovered = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ui_core::Rect row{x, y + kContextMenuRowHeight * static_cast<float>(i), kContextMenuWidth,
                            kContextMenuRowHeight};
    const auto r = frame.interact(kFirstRowId + static_cast<ui_core::WidgetId>(i), row);
    if (r.hovered) {
      any_hovered = true;
      frame.pointer_on_control = true;
      ui_core::draw::push_flat_quad(frame.draw_calls, row.x, row.y, row.width, row.height,
                                    kHoveredRow);
    }
    frame.text(x + 6, row.y + 13, items[i].label, kLabel);
    if (r.clicked) chosen = i;
  }
  if (chosen) {
    out.push_back(to_game_event(items[*chosen].action));
    close();
  } else if (frame.ctx.left_pressed_any && !any_hovered) {
    close();
  }
  frame.popup_layer = false;
  return out;
}

}  // namespace kelvanor::ui_component::game
