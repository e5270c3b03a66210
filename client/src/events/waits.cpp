#include "events/waits.hpp"

#include "events/connection_switch.hpp"
#include "events/waits_link.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/network/sender/request_name.hpp>
#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/administration.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/companion.hpp>
#include <kelvanor/packets/messages/floor_item.hpp>
#include <kelvanor/packets/messages/friend_family.hpp>
#include <kelvanor/packets/messages/guild_membership.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/mail_auction_quest.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/party.hpp>
#include <kelvanor/packets/messages/storage_cart.hpp>
#include <kelvanor/packets/messages/trade_vending.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace kelvanor::client_core::events::waits {

// The one maker of the key a send takes, used by `transmit` alone: every
// request and every command of a switch of connection passes that one
// function.
struct SendDoor {
  static void open(const GameChannel& channel, NetworkCommand command) {
    channel.send_command(SendKey{}, std::move(command));
  }
};

namespace {

namespace msg = packets;
using Link = LinkAccess;

spdlog::logger* waits_log() { return &Link::log(); }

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

// How a stage is awaited beside the others, and how long its record lasts:
// each value's rule is written out once, in waits.hpp.
enum class Kind : std::uint8_t {
  kWayIn,
  kOnce,
  kSeveral,
  kPerPerson,
  kOnePerson,
};
enum class Lifetime : std::uint8_t {
  kDeadline,
  kUntilAnswered,
  kWhileOnTheMap,
  kDeadlineOnTheMap,
};

// A request a stage sends, by its message's generated type. Where one
// message asks for several things, `asks` reads the bytes through the
// type's decoder to tell this one from the others; bytes it cannot decode
// ask for none of them.
struct Sent {
  std::string_view (*type_name)();
  bool (*asks)(std::span<const std::uint8_t> bytes) = nullptr;
};

// How the player hears of a request held back.
enum class Refusal : std::uint8_t {
  // "Aguarde a resposta do servidor.": the player asked and may ask again.
  kTold,
  // Nothing said: a click that only repeats one already answered for (a
  // roulette clicked again while its capture is on its way).
  kQuiet,
};

struct StageInfo {
  Stage stage;
  Kind kind;
  Lifetime lifetime;
  std::string_view request;
  std::string_view server;
  // The requests that await this stage's answer, and only it.
  std::span<const Sent> sends;
  Refusal refusal = Refusal::kTold;
  // The screen or window that asked, when its closing ends the wait too.
  std::optional<Asker> asker = std::nullopt;
  // Whom the request is for around a move to another zone server: the
  // player's own asking, held back, or the player's answer to what the
  // zone asked (its storage password question), which goes out to it.
  Origin origin = Origin::kPlayer;
};

constexpr std::string_view kZoneServer = "zone server";
constexpr std::string_view kCharacterServer = "character server";

// The return to character select shares its message with the return to the
// save point, which awaits nothing.
bool asks_for_character_select(std::span<const std::uint8_t> bytes) {
  constexpr std::uint8_t kToCharacterSelect = 1;
  const auto restart = msg::PacketCzRestart::from(bytes);
  return restart && restart->atype == kToCharacterSelect;
}
// The opening of the player's shop shares its message with the cancel of
// its set-up, which awaits nothing.
bool opens_the_shop(std::span<const std::uint8_t> bytes) {
  const auto opening = msg::PacketCzReqOpenstore2::from(bytes);
  return opening && opening->result;
}
// An empty purchase or sale, which closes the shop, awaits nothing.
template <class Message>
bool names_an_item(std::span<const std::uint8_t> bytes) {
  const auto list = Message::from(bytes);
  return list && !list->item_list.empty();
}

constexpr Sent kLogin[] = {{&msg::PacketCaLogin::type_name}};
constexpr Sent kCharacterList[] = {{&msg::PacketChEnter::type_name}};
constexpr Sent kCharacterChoice[] = {{&msg::PacketChSelectChar::type_name}};
constexpr Sent kAccessibleMap[] = {{&msg::PacketChSelectAccessibleMapname::type_name}};
constexpr Sent kZoneEntry[] = {{&msg::PacketCzEnter2::type_name}};
constexpr Sent kRestart[] = {{&msg::PacketCzRestart::type_name, asks_for_character_select}};
constexpr Sent kQuit[] = {{&msg::PacketCzReqDisconnect::type_name}};
constexpr Sent kCharacterCreation[] = {{&msg::PacketChMakeChar2::type_name},
                                       {&msg::PacketChMakeChar::type_name}};
constexpr Sent kDeletionReservation[] = {{&msg::PacketChDeleteChar3Reserved::type_name}};
constexpr Sent kDeletion[] = {{&msg::PacketChDeleteChar3::type_name}};
constexpr Sent kDeletionCancel[] = {{&msg::PacketChDeleteChar3Cancel::type_name}};
constexpr Sent kShopOpening[] = {{&msg::PacketCzReqOpenstore2::type_name, opens_the_shop}};
constexpr Sent kPartyCreation[] = {{&msg::PacketCzMakeGroup::type_name},
                                   {&msg::PacketCzMakeGroup2::type_name}};
constexpr Sent kPartyInvitation[] = {{&msg::PacketCzReqJoinGroup::type_name},
                                     {&msg::PacketCzPartyJoinReq::type_name}};
constexpr Sent kWhisper[] = {{&msg::PacketCzWhisper::type_name}};
constexpr Sent kWhisperBlock[] = {{&msg::PacketCzSettingWhisperPc::type_name}};
constexpr Sent kWhisperBlockAll[] = {{&msg::PacketCzSettingWhisperState::type_name}};
constexpr Sent kStatusCheck[] = {{&msg::PacketCzReqStatusGm::type_name}};
constexpr Sent kChatRoomCreation[] = {{&msg::PacketCzCreateChatroom::type_name}};
constexpr Sent kChatRoomEntry[] = {{&msg::PacketCzReqEnterRoom::type_name}};
constexpr Sent kTradeRequest[] = {{&msg::PacketCzReqExchangeItem::type_name},
                                  {&msg::PacketCzAckExchangeItem::type_name}};
constexpr Sent kFriendRequest[] = {{&msg::PacketCzAddFriends::type_name},
                                   {&msg::PacketCzAckReqAddFriends::type_name}};
constexpr Sent kGuildCreation[] = {{&msg::PacketCzReqMakeGuild::type_name}};
constexpr Sent kGuildInvitation[] = {{&msg::PacketCzReqJoinGuild::type_name}};
constexpr Sent kGuildAlliance[] = {{&msg::PacketCzReqAllyGuild::type_name}};
constexpr Sent kGuildAntagonist[] = {{&msg::PacketCzReqHostileGuild::type_name}};
constexpr Sent kMailSending[] = {{&msg::PacketCzMailSend::type_name}};
constexpr Sent kMailDeletion[] = {{&msg::PacketCzMailDelete::type_name}};
constexpr Sent kMailReturn[] = {{&msg::PacketCzReqMailReturn::type_name}};
constexpr Sent kStoragePassword[] = {{&msg::PacketCzAckStorePassword::type_name}};
constexpr Sent kAccountName[] = {{&msg::PacketCzReqAccountname::type_name}};
constexpr Sent kNpcPurchase[] = {
    {&msg::PacketCzPcPurchaseItemlist::type_name, names_an_item<msg::PacketCzPcPurchaseItemlist>}};
constexpr Sent kNpcSale[] = {
    {&msg::PacketCzPcSellItemlist::type_name, names_an_item<msg::PacketCzPcSellItemlist>}};
constexpr Sent kShopList[] = {{&msg::PacketCzReqBuyFrommc::type_name}};
constexpr Sent kShopPurchase[] = {{&msg::PacketCzPcPurchaseItemlistFrommc::type_name},
                                  {&msg::PacketCzPcPurchaseItemlistFrommc2::type_name}};
constexpr Sent kCardInsertList[] = {{&msg::PacketCzReqItemcompositionList::type_name}};
constexpr Sent kItemDrop[] = {{&msg::PacketCzItemThrow::type_name}};
constexpr Sent kCapture[] = {{&msg::PacketCzTrycaptureMonster::type_name}};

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
    // The creation acts on its screen alone: nobody waits for it once the
    // player has left.
    {Stage::CharacterCreation, kWayIn, kDeadline, "character creation", kCharacterServer,
     kCharacterCreation, Refusal::kTold, Asker::kCharacterCreationScreen},
    {Stage::DeletionReservation, kWayIn, kDeadline, "deletion reservation", kCharacterServer,
     kDeletionReservation},
    {Stage::Deletion, kWayIn, kDeadline, "deletion", kCharacterServer, kDeletion},
    {Stage::DeletionCancel, kWayIn, kDeadline, "deletion cancel", kCharacterServer,
     kDeletionCancel},
    // The player's own shop window shows the answer; once the player closed
    // the shop, an opening still on its way changes nothing.
    {Stage::ShopOpening, kOnce, kDeadline, "shop opening", kZoneServer, kShopOpening,
     Refusal::kTold, Asker::kOwnShopWindow},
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
    {Stage::GuildInvitation, kOnePerson, kUntilAnswered, "guild invitation", kZoneServer,
     kGuildInvitation},
    {Stage::GuildAlliance, kOnePerson, kUntilAnswered, "guild alliance", kZoneServer,
     kGuildAlliance},
    {Stage::GuildAntagonist, kOnce, kDeadline, "guild antagonist", kZoneServer, kGuildAntagonist},
    {Stage::MailSending, kOnce, kDeadline, "mail", kZoneServer, kMailSending},
    {Stage::MailDeletion, kOnce, kDeadline, "mail deletion", kZoneServer, kMailDeletion},
    {Stage::MailReturn, kOnce, kDeadline, "mail return", kZoneServer, kMailReturn},
    {Stage::StoragePassword, kOnce, kDeadline, "storage password", kZoneServer, kStoragePassword,
     Refusal::kTold, std::nullopt, Origin::kAnswer},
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
    // The roulette's click asks once; a click again while it is on its way
    // repeats it.
    {Stage::Capture, kOnce, kDeadline, "capture", kZoneServer, kCapture, Refusal::kQuiet},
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

// One request a row sends, by its message's name.
struct NamedSend {
  std::string_view name;
  const Sent* sent;
  const StageInfo* row;
};

// Every request of the table by name, sorted, its names looked up once:
// the generated names are not constants.
const std::vector<NamedSend>& sends_by_name() {
  static const auto table = [] {
    std::vector<NamedSend> sends;
    for (const auto& row : kStages) {
      for (const auto& sent : row.sends) sends.push_back({sent.type_name(), &sent, &row});
    }
    std::ranges::stable_sort(sends, {}, &NamedSend::name);
    return sends;
  }();
  return table;
}

// The row whose stage sends `bytes` (named `name`), if any.
const StageInfo* sending(std::string_view name, std::span<const std::uint8_t> bytes) {
  if (name.empty()) return nullptr;
  const auto& sends = sends_by_name();
  auto it = std::ranges::lower_bound(sends, name, {}, &NamedSend::name);
  for (; it != sends.end() && it->name == name; ++it) {
    if (it->sent->asks == nullptr || it->sent->asks(bytes)) return it->row;
  }
  return nullptr;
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

bool names_nothing(const Named& named) { return named_alike(named, named) == std::optional(0); }

// Takes the record at `at`: a request answered in parts stays awaited
// until its last.
ServerWait take_record(std::vector<ServerWait>& records, std::vector<ServerWait>::iterator at) {
  if (at->kept.answers > 1) {
    --at->kept.answers;
    return *at;
  }
  ServerWait taken = std::move(*at);
  records.erase(at);
  return taken;
}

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
      case kOnePerson:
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
  if (info(stage).refusal == Refusal::kTold) tell_still_awaited(app);
  return false;
}

// Who a record names, as the player reads it: the name, else the account,
// else the character.
std::string person(const Named& named) {
  if (named.name && !named.name->empty()) return *named.name;
  if (named.account_id) return fmt::format("account {}", *named.account_id);
  if (named.character_id) return fmt::format("character {}", *named.character_id);
  return "unknown";
}

// The player is told whose request is no longer awaited because too many
// of its kind are: its answer will change nothing.
void tell_dropped(App& app, const ServerWait& wait) {
  const auto line =
      fmt::format("({}) The {} is no longer awaited: at most {} are awaited at once.",
                  person(wait.named), info(wait.stage).request, kMostAwaitedOfPlayers);
  waits_log()->info("{}", line);
  app.world.windows.chat.add_error(line);
}

// Writes the record. Of a kind another player answers, it renews the
// record of the same person (or the one record of a stage whose answer
// names nobody), and the oldest goes when the kind holds its most.
void write(App& app, Stage stage, Named named, Kept kept) {
  auto& records = records_of(app);
  if (const auto kind = info(stage).kind; kind == kPerPerson || kind == kOnePerson) {
    const bool one = kind == kOnePerson;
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
void report_unsent(App& app, std::string_view name, std::string_view line,
                   spdlog::level::level_enum level = spdlog::level::err) {
  auto& reported = waits_of(app).unsent_reported;
  const auto key = fmt::format("{}\n{}", line, name);
  if (reported.contains(key)) return;
  reported.insert(key);
  waits_log()->log(level, "{} is not sent: {}", name, line);
}

// What a send is, for the one function they all pass: who it is for, and
// how the player hears of it held back.
struct Outgoing {
  std::string_view name;
  Origin origin;
  // What the log calls it ("the whisper"); its name when it awaits nothing.
  std::string_view what = {};
  Refusal refusal = Refusal::kTold;
  // A command of a switch of connection (the old one closed, the new one
  // asked for and opened with its request, its keepalive): judged when the
  // switch was asked (connection_switch.inc), and itself what ends the
  // connection a request would go out on, so nothing here holds it back.
  bool switches_connection = false;
};

// The one way anything reaches the network, and the one use of the key a
// send takes. A request goes out not without a connection in game, nor
// while a switch is on its way (it would go out on the connection the
// switch closes), nor, but for the player's answer to what that zone
// asked, before a zone moved to accepts the entry. A switch's commands go
// out as they are.
bool transmit(App& app, NetworkCommand command, const Outgoing& out) {
  if (!out.switches_connection) {
    const auto* request = std::get_if<network::command::Send>(&command);
    // A builder that refused its request has said why.
    if (request == nullptr || request->bytes.empty()) return false;
    auto& waits = waits_of(app);
    const auto shown = out.name.empty() ? std::string_view("a request") : out.name;
    if (app.game.game_state.session.disconnected) {
      report_unsent(app, shown, "the connection was lost");
      return false;
    }
    if (!Link::unsent_switch(waits).empty()) {
      waits_log()->warn("{} is not sent: the client is switching to another server", shown);
      return false;
    }
    if (out.origin != Origin::kAnswer && entry_on_its_way(app)) {
      if (out.origin == Origin::kClient) {
        // For the map left; nobody asked.
        report_unsent(app, shown, "the zone server has not accepted the entry yet",
                      spdlog::level::warn);
        return false;
      }
      waits_log()->info("The {} is not sent: the zone server has not accepted the entry yet",
                        out.what.empty() ? shown : out.what);
      if (out.refusal == Refusal::kTold) tell_still_awaited(app);
      return false;
    }
  }
  SendDoor::open(app.network.game_channel, std::move(command));
  return true;
}

// A request's bytes as the command that sends them.
NetworkCommand sending_of(RequestBytes bytes) { return network::command::Send{std::move(bytes)}; }

std::string_view name_of(const App& app, std::span<const std::uint8_t> bytes) {
  return network::sender::request_name(bytes, app.network.packet_version);
}

// The row of the request `bytes` (named `name`) awaits; a request no row
// sends is a sender's fault here, logged and not sent.
const StageInfo* awaited_row(App& app, std::span<const std::uint8_t> bytes, std::string_view name) {
  if (const auto* row = sending(name, bytes)) return row;
  report_unsent(app, name.empty() ? std::string_view("a request") : name,
                "it is no request whose answer the client awaits");
  return nullptr;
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

bool request(App& app, RequestBytes bytes, Named named, Kept kept) {
  if (bytes.empty()) return false;
  const auto name = name_of(app, bytes);
  const auto* row = awaited_row(app, bytes, name);
  if (row == nullptr || !may_ask(app, row->stage)) return false;
  if (!transmit(app, sending_of(std::move(bytes)),
                {name, row->origin, row->request, row->refusal})) {
    return false;
  }
  write(app, row->stage, std::move(named), std::move(kept));
  return true;
}

bool reply(App& app, RequestBytes bytes, Named named, bool accepted) {
  if (bytes.empty()) return false;
  const auto name = name_of(app, bytes);
  const auto* row = awaited_row(app, bytes, name);
  if (row == nullptr ||
      !transmit(app, sending_of(std::move(bytes)), {name, Origin::kAnswer, row->request})) {
    return false;
  }
  // The server's word on the acceptance replaces what was awaited of that
  // person.
  if (accepted) write(app, row->stage, std::move(named), {});
  return true;
}

bool awaits(const App& app, Stage stage) { return app.game.game_state.session.waits.awaits(stage); }

bool send_unawaited(App& app, RequestBytes bytes, Origin origin) {
  const auto name = name_of(app, bytes);
  if (const auto* row = sending(name, bytes)) {
    report_unsent(app, name,
                  fmt::format("the {} goes out only with its wait for the {}'s answer",
                              row->request, row->server));
    return false;
  }
  return transmit(app, sending_of(std::move(bytes)), {name, origin});
}

// What is sent meanwhile would reach that zone before the entry stood, and
// what it names (an NPC, a room, a shop) was on the map left.
bool entry_on_its_way(const App& app) {
  return app.game.game_state.session.screen == screen::kInGame &&
         app.game.game_state.session.waits.awaits(Stage::ZoneEntry);
}

std::optional<ServerWait> take(App& app, AnswerKind answer, std::initializer_list<Stage> stages,
                               Named named) {
  auto& records = records_of(app);
  // Of the people another player's answer could be from, one naming nobody
  // is from the last one asked.
  const bool last_asked = names_nothing(named) && std::ranges::all_of(stages, [](Stage stage) {
                            return info(stage).kind == kPerPerson;
                          });
  auto best = records.end();
  int best_named = -1;
  for (auto it = records.begin(); it != records.end(); ++it) {
    if (std::ranges::find(stages, it->stage) == stages.end()) continue;
    const auto alike = named_alike(it->named, named);
    if (alike && (*alike > best_named || (last_asked && *alike == best_named))) {
      best = it;
      best_named = *alike;
    }
  }
  if (best == records.end()) {
    report_unawaited(app, answer);
    return std::nullopt;
  }
  return take_record(records, best);
}

std::optional<ServerWait> take(App& app, AnswerKind answer, Stage stage, Named named) {
  return take(app, answer, {stage}, std::move(named));
}

std::optional<ServerWait> take_naming(App& app, Stage stage, const Named& named) {
  auto& records = records_of(app);
  const auto wanted = named_alike(named, named).value_or(0);
  const auto found = std::ranges::find_if(records, [&](const ServerWait& w) {
    return w.stage == stage && named_alike(w.named, named) == std::optional(wanted);
  });
  if (found == records.end()) return std::nullopt;
  return take_record(records, found);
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

bool move_on(App& app, Stage from, RequestBytes bytes) {
  auto& records = records_of(app);
  const auto found =
      std::ranges::find_if(records, [from](const ServerWait& w) { return w.stage == from; });
  if (found == records.end() || bytes.empty()) return false;
  const auto name = name_of(app, bytes);
  const auto* row = awaited_row(app, bytes, name);
  // The client answers the server's question itself.
  if (row == nullptr ||
      !transmit(app, sending_of(std::move(bytes)), {name, Origin::kClient, row->request})) {
    return false;
  }
  found->stage = row->stage;
  // The request of its own has the whole deadline.
  found->since_ms = app.now_ms();
  return true;
}

void ignore(App& app, AnswerKind answer, std::string_view why) {
  report_unawaited(app, answer, why);
}

void asker_closed(App& app, Asker asker) {
  std::erase_if(records_of(app),
                [asker](const ServerWait& w) { return info(w.stage).asker == asker; });
}

bool settle(App& app, Stage stage, const Named& named) {
  auto& records = records_of(app);
  const auto found = std::ranges::find_if(records, [&](const ServerWait& w) {
    return w.stage == stage && named_alike(w.named, named).has_value();
  });
  if (found == records.end()) return false;
  records.erase(found);
  return true;
}

void end_stage(App& app, Stage stage) {
  std::erase_if(records_of(app), [stage](const ServerWait& w) { return w.stage == stage; });
}

void leave_map(App& app) {
  std::erase_if(records_of(app), [](const ServerWait& w) {
    const auto lifetime = info(w.stage).lifetime;
    return lifetime == kWhileOnTheMap || lifetime == kDeadlineOnTheMap;
  });
}

void begin_session(App& app) { waits_of(app).unawaited_reported.clear(); }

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
  Link::close_connection(app, stage);
  waits_log()->warn("The {} did not answer within {} s: the connection is closed",
                    info(stage).server, kDeadlineSeconds);
  show_connection_end(
      app, Link::lost_notice(
               app, fmt::format("the server did not answer within {} seconds", kDeadlineSeconds)));
}

spdlog::logger& LinkAccess::log() {
  static const auto logger = common::logger("kelvanor_client_core::events::waits");
  return *logger;
}

std::optional<Stage> LinkAccess::opening_stage(App& app, std::span<const std::uint8_t> bytes) {
  const auto name = name_of(app, bytes);
  const auto* row = sending(name, bytes);
  if (row != nullptr && row->kind == kWayIn) return row->stage;
  report_unsent(app, name.empty() ? std::string_view("a request") : name,
                "a new connection opens only with a request of the way into the game");
  return std::nullopt;
}

bool LinkAccess::may_ask(App& app, Stage stage) { return waits::may_ask(app, stage); }

void LinkAccess::write(App& app, Stage stage, Named named, Kept kept) {
  waits::write(app, stage, std::move(named), std::move(kept));
}

void LinkAccess::tell_lapsed_whispers(App& app, const std::vector<std::string>& receivers) {
  waits::tell_lapsed_whispers(app, receivers);
}

void LinkAccess::switch_out(App& app, NetworkCommand command) {
  (void)transmit(app, std::move(command),
                 {"the connection switch", Origin::kClient, {}, Refusal::kQuiet, true});
}

}  // namespace kelvanor::client_core::events::waits

// The connection switch's half, in this translation unit: see
// events/waits_link.hpp.
#include "events/connection_switch.inc"  // NOLINT(bugprone-suspicious-include)
