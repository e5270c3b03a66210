#include "events/waits.hpp"

#include "events/login.hpp"
#include "events/map_exit.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace kelvanor::client_core::events::waits {

namespace {

namespace command = network::command;

auto& waits_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::waits");
  return logger;
}

static_assert(ServerWait::kAnswerDeadlineMs % 1000 == 0,
              "the deadline is told to the player in whole seconds");
constexpr std::uint32_t kDeadlineSeconds = ServerWait::kAnswerDeadlineMs / 1000;

// In game, beyond this many requests awaited at once a new one is not
// sent: a player cannot outrun a server that answers.
constexpr std::size_t kMostAwaitedInGame = 64;

// How a stage is awaited.
enum class Kind : std::uint8_t {
  // The way into and out of the game: one at a time, given up at the
  // deadline with its connection.
  kWayIn,
  // In game, one of its stage at a time.
  kOnce,
  // In game, several at once, answered in order.
  kSeveral,
};

struct StageInfo {
  Stage stage;
  Kind kind;
  std::string_view request;
  std::string_view server;
  // Another player answers it, as late as they like: the server keeps the
  // request open meanwhile, so its answer is awaited past the deadline (a
  // trade the other side accepted late would otherwise be open on the
  // server and shut in the client).
  bool answered_by_a_player = false;
};

constexpr std::string_view kZoneServer = "zone server";
constexpr std::string_view kCharacterServer = "character server";

constexpr StageInfo kStages[] = {
    {Stage::Login, Kind::kWayIn, "login", "account server"},
    {Stage::CharacterList, Kind::kWayIn, "character list", kCharacterServer},
    {Stage::CharacterChoice, Kind::kWayIn, "character choice", kCharacterServer},
    {Stage::AccessibleMap, Kind::kWayIn, "accessible map", kCharacterServer},
    {Stage::ZoneEntry, Kind::kWayIn, "zone entry", kZoneServer},
    {Stage::Restart, Kind::kWayIn, "return to character select", kZoneServer},
    {Stage::Quit, Kind::kWayIn, "quit", kZoneServer},
    {Stage::CharacterCreation, Kind::kWayIn, "character creation", kCharacterServer},
    {Stage::DeletionReservation, Kind::kWayIn, "deletion reservation", kCharacterServer},
    {Stage::Deletion, Kind::kWayIn, "deletion", kCharacterServer},
    {Stage::DeletionCancel, Kind::kWayIn, "deletion cancel", kCharacterServer},
    {Stage::ShopOpening, Kind::kOnce, "shop opening", kZoneServer},
    {Stage::PartyCreation, Kind::kOnce, "party creation", kZoneServer},
    {Stage::PartyInvitation, Kind::kSeveral, "party invitation", kZoneServer, true},
    {Stage::Whisper, Kind::kSeveral, "whisper", kZoneServer},
    {Stage::WhisperBlock, Kind::kSeveral, "whisper block", kZoneServer},
    {Stage::WhisperBlockAll, Kind::kSeveral, "whisper block for everyone", kZoneServer},
    {Stage::StatusCheck, Kind::kOnce, "status check", kZoneServer},
    {Stage::ChatRoomCreation, Kind::kOnce, "chat room creation", kZoneServer},
    {Stage::ChatRoomEntry, Kind::kOnce, "chat room entry", kZoneServer},
    {Stage::TradeRequest, Kind::kOnce, "trade request", kZoneServer, true},
    {Stage::FriendRequest, Kind::kSeveral, "friend request", kZoneServer, true},
    {Stage::GuildCreation, Kind::kOnce, "guild creation", kZoneServer},
    {Stage::GuildInvitation, Kind::kOnce, "guild invitation", kZoneServer, true},
    {Stage::GuildAntagonist, Kind::kOnce, "guild antagonist", kZoneServer},
    {Stage::MailSending, Kind::kOnce, "mail", kZoneServer},
    {Stage::MailDeletion, Kind::kOnce, "mail deletion", kZoneServer},
    {Stage::MailReturn, Kind::kOnce, "mail return", kZoneServer},
    {Stage::StoragePassword, Kind::kOnce, "storage password", kZoneServer},
    {Stage::AccountName, Kind::kOnce, "account name", kZoneServer},
    {Stage::NpcPurchase, Kind::kOnce, "purchase", kZoneServer},
    {Stage::NpcSale, Kind::kOnce, "sale", kZoneServer},
};

// Every stage has its row, at its own place.
constexpr bool stages_in_order() {
  for (std::size_t i = 0; i < std::size(kStages); ++i) {
    if (static_cast<std::size_t>(kStages[i].stage) != i) return false;
  }
  return static_cast<std::size_t>(Stage::NpcSale) + 1 == std::size(kStages);
}
static_assert(stages_in_order(), "each stage has one row of kStages, in the enumeration's order");

const StageInfo& info(Stage stage) { return kStages[static_cast<std::size_t>(stage)]; }

std::vector<ServerWait>& records_of(App& app) { return app.game.game_state.session.waits.records; }
const std::vector<ServerWait>& records_of(const App& app) {
  return app.game.game_state.session.waits.records;
}

template <class T>
bool names_same(const std::optional<T>& asked, const std::optional<T>& answered) {
  return !asked || !answered || *asked == *answered;
}

// How many parts the answer names that the request named as well; none
// when one of them differs.
std::optional<int> named_alike(const Named& asked, const Named& answered) {
  if (!names_same(asked.slot, answered.slot) ||
      !names_same(asked.character_id, answered.character_id) ||
      !names_same(asked.account_id, answered.account_id) ||
      !names_same(asked.object_id, answered.object_id) || !names_same(asked.name, answered.name)) {
    return std::nullopt;
  }
  const auto both = [](const auto& a, const auto& b) { return a && b ? 1 : 0; };
  return both(asked.slot, answered.slot) + both(asked.character_id, answered.character_id) +
         both(asked.account_id, answered.account_id) + both(asked.object_id, answered.object_id) +
         both(asked.name, answered.name);
}

void report_unawaited(App& app, AnswerKind answer,
                      std::string_view why = "it answers nothing the client awaits") {
  auto& reported = app.game.game_state.session.waits.unawaited_reported;
  if (reported.insert(static_cast<std::uint16_t>(answer)).second) {
    waits_log()->warn("Ignoring {}: {}", answer, why);
  }
}

// The record awaited that keeps a request of `stage` back, if any.
const ServerWait* in_the_way(const App& app, Stage stage) {
  const auto& records = records_of(app);
  const auto kind = info(stage).kind;
  const auto found = std::ranges::find_if(records, [&](const ServerWait& wait) {
    switch (kind) {
      case Kind::kWayIn:
        return info(wait.stage).kind == Kind::kWayIn;
      case Kind::kOnce:
        return wait.stage == stage;
      case Kind::kSeveral:
        return false;
    }
    return false;
  });
  if (found != records.end()) return &*found;
  if (kind != Kind::kWayIn && records.size() >= kMostAwaitedInGame) return &records.front();
  return nullptr;
}

// The player asked for something that is not sent: on the account screens
// a notice says so (unless one is open), in game a chat line.
void tell_still_awaited(App& app) {
  if (app.game.game_state.session.screen == screen::kInGame) {
    app.world.windows.chat.add_system(std::string(kStillAwaited));
    return;
  }
  auto& dialog = app.screens.screen_dialog;
  if (!dialog.state) dialog.show(std::string(kStillAwaited), false, [](auto) {});
}

void write(App& app, Stage stage, Named named, Kept kept) {
  const auto& waits = app.game.game_state.session.waits;
  records_of(app).push_back(
      ServerWait{stage, app.now_ms(), waits.connection, std::move(named), std::move(kept)});
}

// Closes the connection that was to answer `stage`: the login is tried
// again on its screen and in game the session ends; from an account screen
// the character server is entered again from its list.
void close_connection(App& app, Stage stage) {
  if (stage == Stage::Login || app.game.game_state.session.screen == screen::kInGame) {
    end_connection(app);
  } else {
    login::back_to_server_list(app);
  }
}

std::string lost_notice(const App& app, std::string_view reason) {
  return app.game.game_state.session.screen == screen::kInGame
             ? fmt::format("Disconnected from server: {}", reason)
             : fmt::format("Disconnected: {}", reason);
}

// A new connection number: what the one before it still sends acts no
// more.
void next_connection(ServerWaits& waits) {
  ++waits.connection;
  waits.heard = false;
  waits.records.clear();
}

}  // namespace

bool may_ask(App& app, Stage stage) {
  const auto* waiting = in_the_way(app, stage);
  if (waiting == nullptr) return true;
  waits_log()->info("The {} is not sent: the {} is still awaited", info(stage).request,
                    info(waiting->stage).request);
  tell_still_awaited(app);
  return false;
}

bool ask(App& app, Stage stage, Named named, Kept kept) {
  if (!may_ask(app, stage)) return false;
  write(app, stage, std::move(named), std::move(kept));
  return true;
}

bool awaits(const App& app, Stage stage) {
  return std::ranges::any_of(records_of(app),
                             [stage](const ServerWait& wait) { return wait.stage == stage; });
}

void switch_connection(App& app, Connection to, std::optional<Stage> awaited, Named named) {
  auto& waits = app.game.game_state.session.waits;
  waits.address = to.address;
  // A connection that was heard from is the one the switch closes; one
  // never heard from was replaced before it stood, and the connection it
  // replaced stays the one whose moves still count.
  if (waits.heard) waits.replaced = waits.connection;
  next_connection(waits);
  // An earlier switch not yet sent is replaced whole.
  auto& commands = waits.unsent_switch;
  commands.clear();
  commands.emplace_back(command::Disconnect{});
  commands.emplace_back(
      command::Connect{std::move(to.address), to.expect_bare_aid, to.account_id, waits.connection});
  if (!to.opening.empty()) commands.emplace_back(command::Send{std::move(to.opening)});
  if (to.keepalive) commands.emplace_back(*to.keepalive);
  if (awaited) write(app, *awaited, std::move(named), {});
}

bool connecting_to(const App& app, std::string_view address) {
  const auto& waits = app.game.game_state.session.waits;
  return !waits.heard && waits.replaced && waits.unsent_switch.empty() && waits.address == address;
}

void send_switch(App& app) {
  auto& commands = app.game.game_state.session.waits.unsent_switch;
  if (commands.empty()) return;
  auto sent = std::exchange(commands, {});
  for (auto& command : sent) app.network.game_channel.send_command(std::move(command));
}

void end_connection(App& app) {
  auto& waits = app.game.game_state.session.waits;
  // A switch not yet sent is not made; the network drops every connect
  // queued before this.
  waits.unsent_switch.clear();
  app.network.game_channel.send_command(command::Disconnect{});
  next_connection(waits);
  waits.replaced.reset();
  waits.address.clear();
}

bool from_asked_connection(App& app, const GameEvent& event) {
  auto& waits = app.game.game_state.session.waits;
  const auto from = event.connection();
  if (from == waits.connection) {
    // The new connection stands: the one it replaced can name no later one.
    if (!std::exchange(waits.heard, true)) waits.replaced.reset();
    return true;
  }
  if (event.kind() == AnswerKind::ZoneServerChanged && waits.replaced == from) return true;
  if (std::exchange(waits.stale_reported, from) != std::optional(from)) {
    waits_log()->warn(
        "Ignoring {} and what else connection {} still sends: the client has switched to "
        "connection {}",
        event.kind(), from, waits.connection);
  }
  return false;
}

std::optional<ServerWait> take(App& app, AnswerKind answer, std::initializer_list<Stage> stages,
                               Named named) {
  auto& records = records_of(app);
  auto best = records.end();
  int best_named = -1;
  for (auto it = records.begin(); it != records.end(); ++it) {
    if (std::ranges::find(stages, it->stage) == stages.end()) continue;
    const auto alike = named_alike(it->named, named);
    if (alike && *alike > best_named) {
      best = it;
      best_named = *alike;
    }
  }
  if (best == records.end()) {
    report_unawaited(app, answer);
    return std::nullopt;
  }
  ServerWait taken = std::move(*best);
  records.erase(best);
  return taken;
}

std::optional<ServerWait> take(App& app, AnswerKind answer, Stage stage, Named named) {
  return take(app, answer, {stage}, std::move(named));
}

std::optional<std::uint8_t> awaited_slot(App& app, AnswerKind answer, Stage stage) {
  const auto& records = records_of(app);
  const auto found =
      std::ranges::find_if(records, [stage](const ServerWait& w) { return w.stage == stage; });
  if (found == records.end() || !found->named.slot) {
    report_unawaited(app, answer);
    return std::nullopt;
  }
  return found->named.slot;
}

void move_on(App& app, Stage from, Stage to) {
  auto& records = records_of(app);
  const auto found =
      std::ranges::find_if(records, [from](const ServerWait& w) { return w.stage == from; });
  if (found == records.end()) return;
  found->stage = to;
  // The request of its own has the whole deadline.
  found->since_ms = app.now_ms();
}

void ignore(App& app, AnswerKind answer, std::string_view why) {
  report_unawaited(app, answer, why);
}

void drop(App& app, Stage stage) {
  std::erase_if(records_of(app), [stage](const ServerWait& w) { return w.stage == stage; });
}

void begin_session(App& app) { app.game.game_state.session.waits.unawaited_reported.clear(); }

void leave_connection(App& app, Stage stage, std::string notice) {
  close_connection(app, stage);
  show_connection_end(app, std::move(notice));
}

void lose_connection(App& app, std::string_view reason) {
  end_connection(app);
  show_connection_end(app, lost_notice(app, reason));
}

void show_connection_end(App& app, std::string notice) {
  records_of(app).clear();
  auto& session = app.game.game_state.session;
  if (session.screen == screen::kInGame) {
    // The notice's OK answers no question left open under it.
    map_exit::close_game_dialogs(app);
    // The interface ends the dead session once the player closes the
    // message.
    session.disconnected = true;
    app.world.windows.confirm_dialog.show(std::move(notice), false, [](auto) {});
  } else {
    app.screens.screen_dialog.show(std::move(notice), false, [](auto) {});
  }
}

void give_up_when_overdue(App& app) {
  const auto now = app.now_ms();
  // Unsigned, so a clock that wrapped still counts on.
  const auto overdue = [now](const ServerWait& w) {
    return now - w.since_ms >= ServerWait::kAnswerDeadlineMs;
  };
  auto& records = records_of(app);
  std::erase_if(records, [&](const ServerWait& w) {
    const auto& row = info(w.stage);
    if (row.kind == Kind::kWayIn || row.answered_by_a_player || !overdue(w)) return false;
    waits_log()->warn("The {} was not answered within {} s: its answer is no longer awaited",
                      info(w.stage).request, kDeadlineSeconds);
    return true;
  });
  const auto way_in = std::ranges::find_if(records, [&](const ServerWait& w) {
    return info(w.stage).kind == Kind::kWayIn && overdue(w);
  });
  if (way_in == records.end()) return;
  const auto stage = way_in->stage;
  // An answer that still comes finds nothing awaited.
  close_connection(app, stage);
  waits_log()->warn("The {} did not answer within {} s: the connection is closed",
                    info(stage).server, kDeadlineSeconds);
  show_connection_end(
      app, lost_notice(
               app, fmt::format("the server did not answer within {} seconds", kDeadlineSeconds)));
}

}  // namespace kelvanor::client_core::events::waits
