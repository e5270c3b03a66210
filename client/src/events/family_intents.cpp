#include "events/family_intents.hpp"

#include "events/waits.hpp"

#include <kelvanor/game/events/production.hpp>
#include <kelvanor/network/sender/mail_misc_requests.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/ui_component/game/quest_detail_window.hpp>
#include <kelvanor/ui_component/game/quest_window.hpp>

#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>

namespace kelvanor::client_core::events::family_intents {

namespace {

namespace ev = game::event;
namespace sender = network::sender;

// The manner points one give or take moves.
constexpr std::int32_t kMannerPoints = 60;
constexpr std::uint8_t kMannerGive = 1;
constexpr std::uint8_t kMannerTake = 0;

}  // namespace

void on_set_quest_active(App& app, EventLoop& /*loop*/, const ev::SetQuestActive& p) {
  app.send_request(sender::build_active_quest_packet(p.quest_id, p.active != 0));
}

void on_open_quest_detail(App& app, EventLoop& /*loop*/, const ev::OpenQuestDetail& p) {
  app.world.windows.quest_detail.open(p.quest_id);
}

void on_toggle_quest(App& app, EventLoop& /*loop*/) {
  auto& open = app.world.windows.quest.open;
  open = !open;
}

void on_request_adoption(App& app, EventLoop& /*loop*/, const ev::RequestAdoption& p) {
  app.send_request(sender::build_adopt_request_packet(p.account_id));
}

void on_answer_adoption(App& app, EventLoop& /*loop*/, const ev::AnswerAdoption& p) {
  auto& pending = app.game.game_state.confirms.adoption;
  if (!pending.pending) return;
  const auto request = std::exchange(pending, PendingIds{});
  app.send_answer(sender::build_adopt_reply_packet(request.first, request.second, p.answer));
}

void on_ask_give_manner_point(App& app, EventLoop& /*loop*/, const ev::AskGiveMannerPoint& p) {
  const auto account_id = p.account_id;
  if (p.direct) {
    app.send_request(
        sender::build_give_manner_point_packet(account_id, kMannerGive, kMannerPoints));
    return;
  }
  const auto& entities = app.game.game_state.world.entities;
  const auto* unit = entities.get(entities.resolve_key(account_id));
  const std::string name = unit != nullptr && unit->name ? *unit->name : "this player";
  app.game.game_state.arm_confirm(
      app.world.windows, fmt::format("Take manner points from {}? This cannot be undone.", name),
      [account_id](bool yes) -> std::optional<GameEvent> {
        if (!yes) return std::nullopt;
        return GameEvent::make(ev::GiveMannerPoint{account_id, kMannerTake});
      });
}

void on_give_manner_point(App& app, EventLoop& /*loop*/, const ev::GiveMannerPoint& p) {
  app.send_request(sender::build_give_manner_point_packet(p.account_id, p.type, kMannerPoints));
}

void on_request_account_name(App& app, EventLoop& /*loop*/, const ev::RequestAccountName& p) {
  waits::request(app, sender::build_account_name_packet(p.account_id),
                 {.account_id = p.account_id});
}

}  // namespace kelvanor::client_core::events::family_intents
