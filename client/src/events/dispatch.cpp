#include "events/dispatch.hpp"

#include "events/actions.hpp"
#include "events/auras.hpp"
#include "events/casting.hpp"
#include "events/chat.hpp"
#include "events/chat_rooms.hpp"
#include "events/companions.hpp"
#include "events/connection_switch.hpp"
#include "events/floor_items.hpp"
#include "events/guild.hpp"
#include "events/inventory.hpp"
#include "events/login.hpp"
#include "events/mail.hpp"
#include "events/monster_info.hpp"
#include "events/movement.hpp"
#include "events/npc.hpp"
#include "events/party.hpp"
#include "events/pet.hpp"
#include "events/production.hpp"
#include "events/quest_family.hpp"
#include "events/skill_damage.hpp"
#include "events/skill_units.hpp"
#include "events/skills.hpp"
#include "events/social.hpp"
#include "events/status.hpp"
#include "events/storage.hpp"
#include "events/system_messages.hpp"
#include "events/trade.hpp"
#include "events/unit_notices.hpp"
#include "events/unit_state.hpp"
#include "events/units.hpp"
#include "events/vending.hpp"
#include "events/waits.hpp"
#include "events/zone.hpp"

#include <kelvanor/common/log.hpp>

#include <chrono>
#include <string_view>
#include <utility>

namespace kelvanor::client_core {

namespace events {

namespace {

// One line per topic module.
constexpr std::span<const ArmEntry> kEventTopics[] = {
    login::kArms,        zone::kArms,       units::kArms,        movement::kArms,
    actions::kArms,      chat::kArms,       monster_info::kArms, system_messages::kArms,
    inventory::kArms,    storage::kArms,    trade::kArms,        mail::kArms,
    floor_items::kArms,  unit_state::kArms, auras::kArms,        status::kArms,
    unit_notices::kArms, casting::kArms,    skills::kArms,       skill_damage::kArms,
    skill_units::kArms,  npc::kArms,        chat_rooms::kArms,   production::kArms,
    vending::kArms,      party::kArms,      social::kArms,       guild::kArms,
    companions::kArms,   pet::kArms,        quest_family::kArms,
};

static_assert(KindListedTwice<
              static_cast<ev::GameEventKind>(first_listed_twice<kTableSize>(kEventTopics))>::kOk);

constexpr ArmTable kTable = make_table_of<kTableSize>(kEventTopics);

auto& dispatch_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::dispatch");
  return logger;
}

// Whether the event acts on the screen the client shows; when it does not,
// the first of its kind on that screen says so.
bool acts_here(App& app, ev::GameEventKind kind) {
  const auto screen = app.game.game_state.session.screen;
  if (ev::acts_on_screen(kind, screen)) return true;
  const auto key = std::pair{static_cast<std::uint16_t>(kind), screen};
  if (app.event_handling.off_screen_reported.insert(key).second) {
    dispatch_log()->warn("Ignoring {} on the {} screen: it does not act there", ev::to_string(kind),
                         screen::name(screen));
  }
  return false;
}

// A server's answer passes the screen check; an intent a window handed on
// does not, since its window stands only on the screen it belongs to.
void apply(App& app, EventLoop& loop, GameEvent&& event, const ArmTable& table,
           bool server_answer) {
  const auto index = static_cast<std::size_t>(event.kind());
  if (index >= table.size() || table[index] == nullptr) return;
  // The event lives until the arm returns; what the arm does not move out
  // is released with it.
  GameEvent held = std::move(event);
  // Which screens an answer acts on is the event's declaration: no arm
  // checks its own.
  if (server_answer && !acts_here(app, held.kind())) return;
  table[index](app, loop, held);
}

// Whether the session in game was given up (or its connection lost): what
// the network decoded before the end no longer acts, so that a map change
// cannot load or send. The word of a lost connection still comes through.
bool after_give_up(App& app, ev::GameEventKind kind, const ArmTable& table) {
  const auto index = static_cast<std::size_t>(kind);
  if (!app.game.game_state.session.disconnected || kind == ev::GameEventKind::Disconnected ||
      index >= table.size() || table[index] == nullptr) {
    return false;
  }
  if (!std::exchange(app.event_handling.given_up_event_reported, true)) {
    dispatch_log()->warn("Ignoring {} and every later server event: the session was given up",
                         ev::to_string(kind));
  }
  return true;
}

}  // namespace

const ArmTable& game_event_table() { return kTable; }

void dispatch(App& app, EventLoop& loop, GameEvent&& event, const ArmTable& table) {
  apply(app, loop, std::move(event), table, true);
}

void dispatch_intent(App& app, EventLoop& loop, GameEvent&& event, const ArmTable& table) {
  apply(app, loop, std::move(event), table, false);
}

void apply_events(App& app, EventLoop& loop, std::vector<GameEvent> events, const ArmTable& table) {
  for (auto& event : events) {
    // A connection the client has switched away from answers nothing.
    if (!waits::from_asked_connection(app, event)) continue;
    if (after_give_up(app, event.kind(), table)) continue;
    dispatch(app, loop, std::move(event), table);
  }
  // However many moves the drain held, one connection is asked for.
  waits::send_switch(app);
  app.game.game_state.world.entities.clear_just_spawned_flags();
}

}  // namespace events

void App::handle_game_events(EventLoop& loop) {
  events::apply_events(*this, loop, network.game_channel.drain_events(),
                       events::game_event_table());
}

void App::send_request(std::vector<std::uint8_t> bytes) {
  events::waits::send_unawaited(*this, std::move(bytes), events::waits::Origin::kPlayer);
}

void App::send_answer(std::vector<std::uint8_t> bytes) {
  events::waits::send_unawaited(*this, std::move(bytes), events::waits::Origin::kAnswer);
}

void App::send_own_request(std::vector<std::uint8_t> bytes) {
  events::waits::send_unawaited(*this, std::move(bytes), events::waits::Origin::kClient);
}

std::uint64_t App::elapsed_ms() const {
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(time.now() - time.start);
  return elapsed.count() < 0 ? 0 : static_cast<std::uint64_t>(elapsed.count());
}

std::uint32_t App::now_ms() const { return static_cast<std::uint32_t>(elapsed_ms()); }

float App::now_s() const {
  // Through double: one rounding to f32, however long the session.
  const std::chrono::duration<double> since = time.now() - time.start;
  return since.count() <= 0.0 ? 0.0F : static_cast<float>(since.count());
}

}  // namespace kelvanor::client_core
