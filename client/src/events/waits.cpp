#include "events/waits.hpp"

#include "events/login.hpp"
#include "events/map_exit.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/network/sender/request_name.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kelvanor::client_core::events::waits {

// The connection's bookkeeping of `ServerWaits`, which the waits alone
// keep.
struct LinkAccess {
  static std::uint32_t& connection(ServerWaits& w) { return w.connection_; }
  static bool& heard(ServerWaits& w) { return w.heard_; }
  static std::optional<std::uint32_t>& replaced(ServerWaits& w) { return w.replaced_; }
  static std::string& address(ServerWaits& w) { return w.address_; }
  static std::vector<NetworkCommand>& unsent_switch(ServerWaits& w) { return w.unsent_switch_; }
  static std::optional<std::uint32_t>& stale_reported(ServerWaits& w) { return w.stale_reported_; }
};

namespace {

namespace command = network::command;
using Link = LinkAccess;

auto& waits_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::waits");
  return logger;
}

static_assert(ServerWait::kAnswerDeadlineMs % 1000 == 0,
              "the deadline is told to the player in whole seconds");
constexpr std::uint32_t kDeadlineSeconds = ServerWait::kAnswerDeadlineMs / 1000;

// In game, beyond this many requests the zone server answers awaited at
// once a new one is not sent: a player cannot outrun a server that
// answers.
constexpr std::size_t kMostAwaitedInGame = 64;
// Of one kind another player answers, the most people awaited at once: a
// new one beyond drops the oldest.
constexpr std::size_t kMostAwaitedOfPlayers = 32;

// How a stage is awaited beside the others.
enum class Kind : std::uint8_t {
  // The way into and out of the game: one at a time.
  kWayIn,
  // In game, one of its stage at a time.
  kOnce,
  // In game, several at once, answered in order.
  kSeveral,
  // Another player answers: always sent, one record per person named.
  kPerPerson,
};

// How long a record is awaited.
enum class Lifetime : std::uint8_t {
  // Until the deadline: on the way into or out of the game the server is
  // then given up, in game the request is no longer awaited.
  kDeadline,
  // Until its answer or the end of the connection: another player answers
  // as late as they like, and the server keeps the request open meanwhile
  // (a trade the other side accepted late would otherwise be open on the
  // server and shut in the client).
  kUntilAnswered,
  // As above, or until the player leaves the map.
  kWhileOnTheMap,
  // Until the deadline, as kDeadline, or until the player leaves the map
  // (the answer belongs to the map the request was made on).
  kDeadlineOnTheMap,
};

constexpr std::size_t kNoByte = std::numeric_limits<std::size_t>::max();

// A request a stage sends, by its message's name. Where one message asks
// for several things, `byte` and `value` (`byte` past the message's end
// for none) and `least_size` tell this one from the others.
struct Sent {
  std::string_view message;
  std::size_t byte = kNoByte;
  std::uint8_t value = 0;
  std::size_t least_size = 0;

  [[nodiscard]] bool is(std::string_view name, std::span<const std::uint8_t> bytes) const {
    if (name != message || bytes.size() < least_size) return false;
    return byte >= bytes.size() || bytes[byte] == value;
  }
};

struct StageInfo {
  Stage stage;
  Kind kind;
  Lifetime lifetime;
  std::string_view request;
  std::string_view server;
  // The requests that await this stage's answer, and only it.
  std::span<const Sent> sends;
};

constexpr std::string_view kZoneServer = "zone server";
constexpr std::string_view kCharacterServer = "character server";

// The return to character select shares its message with the return to the
// save point (type 0), which awaits nothing.
constexpr std::size_t kRestartTypeByte = 2;
// The opening of the player's shop shares its message with the cancel of
// its set-up (flag 0), which awaits nothing.
constexpr std::size_t kOpenstoreFlagByte = 84;
// A purchase or sale names at least one item after the message's id and
// length; an empty list, which closes the shop, awaits nothing.
constexpr std::size_t kOneItemList = 8;

constexpr Sent kLogin[] = {{"PacketCaLogin"}};
constexpr Sent kCharacterList[] = {{"PacketChEnter"}};
constexpr Sent kCharacterChoice[] = {{"PacketChSelectChar"}};
constexpr Sent kAccessibleMap[] = {{"PacketChSelectAccessibleMapname"}};
constexpr Sent kZoneEntry[] = {{"PacketCzEnter2"}};
constexpr Sent kRestart[] = {{"PacketCzRestart", kRestartTypeByte, 1}};
constexpr Sent kQuit[] = {{"PacketCzReqDisconnect"}};
constexpr Sent kCharacterCreation[] = {{"PacketChMakeChar2"}, {"PacketChMakeChar"}};
constexpr Sent kDeletionReservation[] = {{"PacketChDeleteChar3Reserved"}};
constexpr Sent kDeletion[] = {{"PacketChDeleteChar3"}};
constexpr Sent kDeletionCancel[] = {{"PacketChDeleteChar3Cancel"}};
constexpr Sent kShopOpening[] = {{"PacketCzReqOpenstore2", kOpenstoreFlagByte, 1}};
constexpr Sent kPartyCreation[] = {{"PacketCzMakeGroup"}, {"PacketCzMakeGroup2"}};
constexpr Sent kPartyInvitation[] = {{"PacketCzReqJoinGroup"}, {"PacketCzPartyJoinReq"}};
constexpr Sent kWhisper[] = {{"PacketCzWhisper"}};
constexpr Sent kWhisperBlock[] = {{"PacketCzSettingWhisperPc"}};
constexpr Sent kWhisperBlockAll[] = {{"PacketCzSettingWhisperState"}};
constexpr Sent kStatusCheck[] = {{"PacketCzReqStatusGm"}};
constexpr Sent kChatRoomCreation[] = {{"PacketCzCreateChatroom"}};
constexpr Sent kChatRoomEntry[] = {{"PacketCzReqEnterRoom"}};
constexpr Sent kTradeRequest[] = {{"PacketCzReqExchangeItem"}, {"PacketCzAckExchangeItem"}};
constexpr Sent kFriendRequest[] = {{"PacketCzAddFriends"}, {"PacketCzAckReqAddFriends"}};
constexpr Sent kGuildCreation[] = {{"PacketCzReqMakeGuild"}};
constexpr Sent kGuildInvitation[] = {{"PacketCzReqJoinGuild"}};
constexpr Sent kGuildAlliance[] = {{"PacketCzReqAllyGuild"}};
constexpr Sent kGuildAntagonist[] = {{"PacketCzReqHostileGuild"}};
constexpr Sent kMailSending[] = {{"PacketCzMailSend"}};
constexpr Sent kMailDeletion[] = {{"PacketCzMailDelete"}};
constexpr Sent kMailReturn[] = {{"PacketCzReqMailReturn"}};
constexpr Sent kStoragePassword[] = {{"PacketCzAckStorePassword"}};
constexpr Sent kAccountName[] = {{"PacketCzReqAccountname"}};
constexpr Sent kNpcPurchase[] = {{"PacketCzPcPurchaseItemlist", kNoByte, 0, kOneItemList}};
constexpr Sent kNpcSale[] = {{"PacketCzPcSellItemlist", kNoByte, 0, kOneItemList}};
constexpr Sent kShopList[] = {{"PacketCzReqBuyFrommc"}};
constexpr Sent kShopPurchase[] = {{"PacketCzPcPurchaseItemlistFrommc"},
                                  {"PacketCzPcPurchaseItemlistFrommc2"}};
constexpr Sent kCardInsertList[] = {{"PacketCzReqItemcompositionList"}};
constexpr Sent kItemDrop[] = {{"PacketCzItemThrow"}};
constexpr Sent kCapture[] = {{"PacketCzTrycaptureMonster"}};

using enum Kind;
using enum Lifetime;

constexpr StageInfo kStages[] = {
    {Stage::Login, kWayIn, kDeadline, "login", "account server", kLogin},
    {Stage::CharacterList, kWayIn, kDeadline, "character list", kCharacterServer, kCharacterList},
    {Stage::CharacterChoice, kWayIn, kDeadline, "character choice", kCharacterServer,
     kCharacterChoice},
    {Stage::AccessibleMap, kWayIn, kDeadline, "accessible map", kCharacterServer, kAccessibleMap},
    {Stage::ZoneEntry, kWayIn, kDeadline, "zone entry", kZoneServer, kZoneEntry},
    {Stage::Restart, kWayIn, kDeadline, "return to character select", kZoneServer, kRestart},
    {Stage::Quit, kWayIn, kDeadline, "quit", kZoneServer, kQuit},
    {Stage::CharacterCreation, kWayIn, kDeadline, "character creation", kCharacterServer,
     kCharacterCreation},
    {Stage::DeletionReservation, kWayIn, kDeadline, "deletion reservation", kCharacterServer,
     kDeletionReservation},
    {Stage::Deletion, kWayIn, kDeadline, "deletion", kCharacterServer, kDeletion},
    {Stage::DeletionCancel, kWayIn, kDeadline, "deletion cancel", kCharacterServer,
     kDeletionCancel},
    {Stage::ShopOpening, kOnce, kDeadline, "shop opening", kZoneServer, kShopOpening},
    {Stage::PartyCreation, kOnce, kDeadline, "party creation", kZoneServer, kPartyCreation},
    {Stage::PartyInvitation, kPerPerson, kUntilAnswered, "party invitation", kZoneServer,
     kPartyInvitation},
    {Stage::Whisper, kSeveral, kDeadline, "whisper", kZoneServer, kWhisper},
    {Stage::WhisperBlock, kSeveral, kDeadline, "whisper block", kZoneServer, kWhisperBlock},
    {Stage::WhisperBlockAll, kSeveral, kDeadline, "whisper block for everyone", kZoneServer,
     kWhisperBlockAll},
    {Stage::StatusCheck, kOnce, kDeadline, "status check", kZoneServer, kStatusCheck},
    {Stage::ChatRoomCreation, kOnce, kDeadline, "chat room creation", kZoneServer,
     kChatRoomCreation},
    {Stage::ChatRoomEntry, kOnce, kDeadline, "chat room entry", kZoneServer, kChatRoomEntry},
    {Stage::TradeRequest, kPerPerson, kWhileOnTheMap, "trade request", kZoneServer, kTradeRequest},
    {Stage::FriendRequest, kPerPerson, kUntilAnswered, "friend request", kZoneServer,
     kFriendRequest},
    {Stage::GuildCreation, kOnce, kDeadline, "guild creation", kZoneServer, kGuildCreation},
    {Stage::GuildInvitation, kPerPerson, kUntilAnswered, "guild invitation", kZoneServer,
     kGuildInvitation},
    {Stage::GuildAlliance, kPerPerson, kUntilAnswered, "guild alliance", kZoneServer,
     kGuildAlliance},
    {Stage::GuildAntagonist, kOnce, kDeadline, "guild antagonist", kZoneServer, kGuildAntagonist},
    {Stage::MailSending, kOnce, kDeadline, "mail", kZoneServer, kMailSending},
    {Stage::MailDeletion, kOnce, kDeadline, "mail deletion", kZoneServer, kMailDeletion},
    {Stage::MailReturn, kOnce, kDeadline, "mail return", kZoneServer, kMailReturn},
    {Stage::StoragePassword, kOnce, kDeadline, "storage password", kZoneServer, kStoragePassword},
    {Stage::AccountName, kOnce, kDeadline, "account name", kZoneServer, kAccountName},
    {Stage::NpcPurchase, kOnce, kDeadline, "purchase", kZoneServer, kNpcPurchase},
    {Stage::NpcSale, kOnce, kDeadline, "sale", kZoneServer, kNpcSale},
    // Each list names its vendor, and several purchases may be awaited: the
    // shop's window closes on a purchase and another may be opened at once.
    {Stage::ShopList, kSeveral, kDeadline, "shop list", kZoneServer, kShopList},
    {Stage::ShopPurchase, kSeveral, kDeadline, "shop purchase", kZoneServer, kShopPurchase},
    {Stage::CardInsertList, kOnce, kDeadline, "card insertion list", kZoneServer, kCardInsertList},
    // One drop at a time: the next waits for the inventory to shrink, or
    // for the deadline when the server drops nothing.
    {Stage::ItemDrop, kOnce, kDeadlineOnTheMap, "drop", kZoneServer, kItemDrop},
    {Stage::Capture, kOnce, kDeadline, "capture", kZoneServer, kCapture},
};

// Every stage has its row, at its own place; the way in lasts until the
// deadline, which gives its server up.
constexpr bool stages_in_order() {
  for (std::size_t i = 0; i < std::size(kStages); ++i) {
    const auto& row = kStages[i];
    if (static_cast<std::size_t>(row.stage) != i || row.sends.empty()) return false;
    if (row.kind == kWayIn && row.lifetime != kDeadline) return false;
  }
  return static_cast<std::size_t>(Stage::Capture) + 1 == std::size(kStages);
}
static_assert(stages_in_order(),
              "each stage has one row of kStages, in the enumeration's order, naming its sends");

const StageInfo& info(Stage stage) { return kStages[static_cast<std::size_t>(stage)]; }

// The row whose stage sends `bytes` (named `name`), if any.
const StageInfo* sending(std::string_view name, std::span<const std::uint8_t> bytes) {
  if (name.empty()) return nullptr;
  for (const auto& row : kStages) {
    if (std::ranges::any_of(row.sends, [&](const Sent& s) { return s.is(name, bytes); })) {
      return &row;
    }
  }
  return nullptr;
}

ServerWaits& waits_of(App& app) { return app.game.game_state.session.waits; }
std::vector<ServerWait>& records_of(App& app) { return waits_of(app).records; }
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

// Two records name the same person: they share a part and differ in none.
bool same_person(const Named& a, const Named& b) { return named_alike(a, b).value_or(0) > 0; }

void report_unawaited(App& app, AnswerKind answer,
                      std::string_view why = "it answers nothing the client awaits") {
  auto& reported = waits_of(app).unawaited_reported;
  if (reported.insert(static_cast<std::uint16_t>(answer)).second) {
    waits_log()->warn("Ignoring {}: {}", answer, why);
  }
}

// What the server itself answers in game, counted toward the cap.
bool counts_toward_cap(const ServerWait& wait) {
  const auto kind = info(wait.stage).kind;
  return kind == kOnce || kind == kSeveral;
}

// The record awaited that keeps a request of `stage` back, if any.
const ServerWait* in_the_way(const App& app, Stage stage) {
  const auto& records = records_of(app);
  const auto kind = info(stage).kind;
  const auto found = std::ranges::find_if(records, [&](const ServerWait& wait) {
    switch (kind) {
      case kWayIn:
        return info(wait.stage).kind == kWayIn;
      case kOnce:
        return wait.stage == stage;
      case kSeveral:
        return false;
      case kPerPerson:
        // Another player may never answer: asking again renews the record.
        return false;
    }
    return false;
  });
  if (found != records.end()) return &*found;
  if (kind == kOnce || kind == kSeveral) {
    const auto counted = std::ranges::count_if(records, counts_toward_cap);
    if (static_cast<std::size_t>(counted) >= kMostAwaitedInGame) {
      return &*std::ranges::find_if(records, counts_toward_cap);
    }
  }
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

// Whether a request of `stage` may go out now; the player is told when it
// may not.
bool may_ask(App& app, Stage stage) {
  const auto* waiting = in_the_way(app, stage);
  if (waiting == nullptr) return true;
  waits_log()->info("The {} is not sent: the {} is still awaited", info(stage).request,
                    info(waiting->stage).request);
  tell_still_awaited(app);
  return false;
}

// Of a kind another player answers, the stages whose answer names nobody
// (the guild's answers carry only a code; the trade's plain answer names
// no character, and the server picks the form): one record of each is
// kept, for one answer could not tell two apart. The player trades with
// one partner at a time, so the acceptance of another's request replaces
// the player's own request too.
bool one_at_a_time(Stage stage) {
  return stage == Stage::GuildInvitation || stage == Stage::GuildAlliance ||
         stage == Stage::TradeRequest;
}

// The player is told of a request no longer awaited because too many of
// its kind are: its answer will change nothing.
void tell_dropped(App& app, const ServerWait& wait) {
  const auto& row = info(wait.stage);
  const auto line =
      wait.named.name
          ? fmt::format("({}) The {} is no longer awaited: at most {} are awaited at once.",
                        *wait.named.name, row.request, kMostAwaitedOfPlayers)
          : fmt::format("The oldest {} is no longer awaited: at most {} are awaited at once.",
                        row.request, kMostAwaitedOfPlayers);
  waits_log()->info("{}", line);
  app.world.windows.chat.add_error(line);
}

// Writes the record. Of a kind another player answers, it renews the
// record of the same person (or the one record of a stage whose answer
// names nobody), and the oldest goes when the kind holds its most.
void write(App& app, Stage stage, Named named, Kept kept) {
  auto& records = records_of(app);
  if (info(stage).kind == kPerPerson) {
    const bool one = one_at_a_time(stage);
    std::erase_if(records, [&](const ServerWait& w) {
      return w.stage == stage && (one || same_person(w.named, named));
    });
    const auto of_stage = [stage](const ServerWait& w) { return w.stage == stage; };
    if (static_cast<std::size_t>(std::ranges::count_if(records, of_stage)) >=
        kMostAwaitedOfPlayers) {
      const auto oldest = std::ranges::find_if(records, of_stage);
      tell_dropped(app, *oldest);
      records.erase(oldest);
    }
  }
  records.push_back(ServerWait{stage, app.now_ms(), std::move(named), std::move(kept)});
}

// Logs `line` the first time `name` is refused so in a run.
void report_unsent(App& app, std::string_view name, std::string_view line) {
  auto& reported = waits_of(app).unsent_reported;
  const auto key = fmt::format("{}\n{}", line, name);
  if (reported.contains(key)) return;
  reported.insert(key);
  waits_log()->error("{} is not sent: {}", name, line);
}

// The one way a request reaches the network: not without a connection in
// game, nor while a switch is on its way (it would go out on the
// connection the switch closes).
bool transmit(App& app, RequestBytes bytes, std::string_view name) {
  // A builder that refused its request has said why.
  if (bytes.empty()) return false;
  auto& waits = waits_of(app);
  const auto shown = name.empty() ? std::string_view("a request") : name;
  if (app.game.game_state.session.disconnected) {
    report_unsent(app, shown, "the connection was lost");
    return false;
  }
  if (!Link::unsent_switch(waits).empty()) {
    waits_log()->warn("{} is not sent: the client is switching to another server", shown);
    return false;
  }
  app.network.game_channel.send_packet(std::move(bytes));
  return true;
}

std::string_view name_of(const App& app, std::span<const std::uint8_t> bytes) {
  return network::sender::request_name(bytes, app.network.packet_version);
}

// Whether `bytes` are a request of `stage`; a request of another is a
// sender's fault, logged and not sent.
bool sends_stage(App& app, Stage stage, std::span<const std::uint8_t> bytes,
                 std::string_view name) {
  // An id the server does not know at this version is the builder's to
  // refuse; it names no stage.
  if (name.empty()) return true;
  const auto& sends = info(stage).sends;
  if (std::ranges::any_of(sends, [&](const Sent& s) { return s.is(name, bytes); })) return true;
  report_unsent(app, name, fmt::format("it is no request of the {}", info(stage).request));
  return false;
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
  ++Link::connection(waits);
  Link::heard(waits) = false;
  waits.records.clear();
}

// Whether a request left unanswered so long is no longer awaited.
bool lapses(const ServerWait& wait, std::uint32_t now) {
  // Unsigned, so a clock that wrapped still counts on.
  const auto lifetime = info(wait.stage).lifetime;
  return (lifetime == kDeadline || lifetime == kDeadlineOnTheMap) &&
         now - wait.since_ms >= ServerWait::kAnswerDeadlineMs;
}

// The whispers that lapsed, told in the chat with one line.
void tell_lapsed_whispers(App& app, const std::vector<std::string>& receivers) {
  if (receivers.empty()) return;
  auto& chat = app.world.windows.chat;
  if (receivers.size() == 1) {
    chat.add_error(fmt::format("({}) The server did not answer the whisper.", receivers.front()));
  } else {
    chat.add_error(fmt::format("The server did not answer {} whispers.", receivers.size()));
  }
}

}  // namespace

bool request(App& app, Stage stage, RequestBytes bytes, Named named, Kept kept) {
  if (bytes.empty()) return false;
  const auto name = name_of(app, bytes);
  if (!sends_stage(app, stage, bytes, name) || !may_ask(app, stage)) return false;
  if (!transmit(app, std::move(bytes), name)) return false;
  write(app, stage, std::move(named), std::move(kept));
  return true;
}

bool reply(App& app, Stage stage, RequestBytes bytes, Named named, bool accepted) {
  if (bytes.empty()) return false;
  const auto name = name_of(app, bytes);
  if (!sends_stage(app, stage, bytes, name) || !transmit(app, std::move(bytes), name)) {
    return false;
  }
  // The server's word on the acceptance replaces what was awaited of that
  // person (of a trade, any request of the player's own).
  if (accepted) write(app, stage, std::move(named), {});
  return true;
}

bool awaits(const App& app, Stage stage) { return app.game.game_state.session.waits.awaits(stage); }

bool send_unawaited(App& app, RequestBytes bytes) {
  const auto name = name_of(app, bytes);
  if (const auto* row = sending(name, bytes)) {
    report_unsent(app, name,
                  fmt::format("the {} goes out only with its wait for the {}'s answer",
                              row->request, row->server));
    return false;
  }
  return transmit(app, std::move(bytes), name);
}

Switch switch_connection(App& app, Connection to, std::optional<Stage> awaited, Named named) {
  auto& waits = waits_of(app);
  // The rest of a write of moves, read after the connect went out: the
  // connection being made stands, with its wait and its opening.
  if (!Link::heard(waits) && Link::replaced(waits) && Link::unsent_switch(waits).empty() &&
      Link::address(waits) == to.address) {
    return Switch::kAlreadyConnecting;
  }
  Link::address(waits) = to.address;
  // A connection that was heard from is the one the switch closes; one
  // never heard from was replaced before it stood, and the connection it
  // replaced stays the one whose moves still count.
  if (Link::heard(waits)) Link::replaced(waits) = Link::connection(waits);
  next_connection(waits);
  // An earlier switch not yet sent is replaced whole.
  auto& commands = Link::unsent_switch(waits);
  commands.clear();
  commands.emplace_back(command::Disconnect{});
  commands.emplace_back(command::Connect{std::move(to.address), to.expect_bare_aid, to.account_id,
                                         Link::connection(waits)});
  if (!to.opening.empty()) commands.emplace_back(command::Send{std::move(to.opening)});
  if (to.keepalive) commands.emplace_back(*to.keepalive);
  if (awaited) write(app, *awaited, std::move(named), {});
  return Switch::kAsked;
}

bool ask_on_new_connection(App& app, Connection to, Stage stage, Named named) {
  if (!may_ask(app, stage)) return false;
  (void)switch_connection(app, std::move(to), stage, std::move(named));
  return true;
}

void send_switch(App& app) {
  auto& commands = Link::unsent_switch(waits_of(app));
  if (commands.empty()) return;
  auto sent = std::exchange(commands, {});
  for (auto& command : sent) app.network.game_channel.send_command(std::move(command));
}

void end_connection(App& app) {
  auto& waits = waits_of(app);
  // A switch not yet sent is not made; the network drops every connect
  // queued before this.
  Link::unsent_switch(waits).clear();
  app.network.game_channel.send_command(command::Disconnect{});
  next_connection(waits);
  Link::replaced(waits).reset();
  Link::address(waits).clear();
}

bool from_asked_connection(App& app, const GameEvent& event) {
  auto& waits = waits_of(app);
  const auto from = event.connection();
  if (from == Link::connection(waits)) {
    // The new connection stands: the one it replaced can name no later one.
    if (!std::exchange(Link::heard(waits), true)) Link::replaced(waits).reset();
    return true;
  }
  if (event.kind() == AnswerKind::ZoneServerChanged && Link::replaced(waits) == from) return true;
  auto& reported = Link::stale_reported(waits);
  if (std::exchange(reported, from) != std::optional(from)) {
    waits_log()->warn(
        "Ignoring {} and what else connection {} still sends: the client has switched to "
        "connection {}",
        event.kind(), from, Link::connection(waits));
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
  // A request answered in parts stays awaited until its last.
  if (best->kept.answers > 1) {
    --best->kept.answers;
    return *best;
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

bool move_on(App& app, Stage from, Stage to, RequestBytes bytes) {
  auto& records = records_of(app);
  const auto found =
      std::ranges::find_if(records, [from](const ServerWait& w) { return w.stage == from; });
  if (found == records.end() || bytes.empty()) return false;
  const auto name = name_of(app, bytes);
  if (!sends_stage(app, to, bytes, name) || !transmit(app, std::move(bytes), name)) return false;
  found->stage = to;
  // The request of its own has the whole deadline.
  found->since_ms = app.now_ms();
  return true;
}

void ignore(App& app, AnswerKind answer, std::string_view why) {
  report_unawaited(app, answer, why);
}

void drop(App& app, Stage stage) {
  std::erase_if(records_of(app), [stage](const ServerWait& w) { return w.stage == stage; });
}

void settle(App& app, Stage stage, const Named& named) {
  auto& records = records_of(app);
  const auto found = std::ranges::find_if(records, [&](const ServerWait& w) {
    return w.stage == stage && named_alike(w.named, named).has_value();
  });
  if (found != records.end()) records.erase(found);
}

void leave_map(App& app) {
  std::erase_if(records_of(app), [](const ServerWait& w) {
    const auto lifetime = info(w.stage).lifetime;
    return lifetime == kWhileOnTheMap || lifetime == kDeadlineOnTheMap;
  });
}

void begin_session(App& app) { waits_of(app).unawaited_reported.clear(); }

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
  auto& records = records_of(app);
  std::vector<std::string> whispers;
  std::erase_if(records, [&](const ServerWait& w) {
    const auto& row = info(w.stage);
    if (row.kind == kWayIn || !lapses(w, now)) return false;
    waits_log()->warn("The {} was not answered within {} s: its answer is no longer awaited",
                      row.request, kDeadlineSeconds);
    if (w.stage == Stage::Whisper) whispers.push_back(w.named.name.value_or(""));
    return true;
  });
  tell_lapsed_whispers(app, whispers);
  const auto way_in = std::ranges::find_if(
      records, [&](const ServerWait& w) { return info(w.stage).kind == kWayIn && lapses(w, now); });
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
