#include "events/intents.hpp"

#include "events/character.hpp"
#include "events/chat.hpp"
#include "events/companion_intents.hpp"
#include "events/config.hpp"
#include "events/connection.hpp"
#include "events/family_intents.hpp"
#include "events/guild_intents.hpp"
#include "events/item_info.hpp"
#include "events/item_intents.hpp"
#include "events/login.hpp"
#include "events/npc.hpp"
#include "events/production_intents.hpp"
#include "events/skill.hpp"
#include "events/social_intents.hpp"
#include "events/trade.hpp"
#include "events/window_toggles.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/game/event_kind.hpp>

#include <utility>

namespace kelvanor::client_core {

namespace events::intents {

namespace {

auto& intents_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::intents");
  return logger;
}

// One line per topic module.
constexpr std::span<const ArmEntry> kIntentTopics[] = {
    login::kIntentRows,
    character::kIntentRows,
    connection::kIntentRows,
    chat::kIntentRows,
    npc::kIntentRows,
    trade::kIntentRows,
    skill::kIntentRows,
    window_toggles::kIntentRows,
    config::kIntentRows,
    item_intents::kIntentRows,
    item_info::kIntentRows,
    social_intents::kIntentRows,
    kForwardedRows,
    guild_intents::kIntentRows,
    production_intents::kIntentRows,
    companion_intents::kIntentRows,
    family_intents::kIntentRows,
};

static_assert(KindListedTwice<
              static_cast<ev::GameEventKind>(first_listed_twice<kTableSize>(kIntentTopics))>::kOk);

constexpr IntentTable kTable = make_table_of<kTableSize>(kIntentTopics);

}  // namespace

const IntentTable& intent_table() { return kTable; }

void forward_to_event_handling(App& app, EventLoop& loop, GameEvent& event) {
  dispatch_intent(app, loop, std::move(event), game_event_table());
}

void handle_intents(App& app, EventLoop& loop, std::vector<GameEvent> intents,
                    const IntentTable& table) {
  // The character-server list answers both its OK button and Enter in the
  // same frame: reconnecting twice would drop the first connection's answer.
  bool char_server_chosen = false;
  for (auto& intent : intents) {
    const auto index = static_cast<std::size_t>(intent.kind());
    if (index >= table.size() || table[index] == nullptr) {
      intents_log()->debug("Dropped intent {}: no row", intent.kind());
      continue;
    }
    if (intent.kind() == game::event::GameEventKind::SelectCharServer) {
      if (char_server_chosen) {
        intents_log()->debug("Dropped a second character-server choice of the same frame");
        continue;
      }
      char_server_chosen = true;
    }
    // The intent lives until its row returns; what the row does not move out
    // is released with it.
    GameEvent held = std::move(intent);
    table[index](app, loop, held);
  }
}

}  // namespace events::intents

}  // namespace kelvanor::client_core
