// The translation of received messages into game events, and the decoding
// helpers the translations share: text fields, packed cell positions,
// broadcast prefixes and the records of the login and character servers.
//
// `dispatch_packet` picks the translation by the message's type; a type no
// translation handles gives no event (and, unless the packet-trace mode is
// `None`, the info line "unhandled packet: <name>", target
// "kelvanor_network::handler").
//
// Threads: the network thread calls `dispatch_packet`; the helpers are pure
// and may run anywhere. Nothing here throws on message contents or fails:
// malformed text becomes U+FFFD, and a code the client has no value for makes
// its message yield `GameEvent::Ignored` with a debug line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <kelvanor/game/event.hpp>
#include <kelvanor/game/event_records.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/quest.hpp>
#include <kelvanor/packets/packet.hpp>

namespace kelvanor::packets {
class ServerAddr;
class CharacterInfoNeoUnion;
class SKILLINFO;
class RepairitemInfo;
class PacketZcMissionHunt;
}  // namespace kelvanor::packets

namespace kelvanor::network::handler {

using game::event::GameEvent;
using Events = std::vector<GameEvent>;

// The events of one received message, in the order they are to be applied.
[[nodiscard]] Events dispatch_packet(const packets::Packet& message, packets::PacketVer packetver);

// The characters of a character field before its first NUL, as UTF-8 (a
// value that is no Unicode scalar becomes U+FFFD).
[[nodiscard]] std::string cstr(std::span<const char32_t> chars);

// The bytes before the first zero byte, decoded as UTF-8.
[[nodiscard]] std::string raw_cstr(std::span<const std::uint8_t> bytes);

// The bytes before the first zero byte: UTF-8 after EF BB BF, UTF-16 after
// FF FE (little-endian) or FE FF (big-endian), otherwise EUC-KR. The mark is
// looked for after the cut, and is not part of the text.
[[nodiscard]] std::string raw_euc_kr(std::span<const std::uint8_t> bytes);

// A cell and a direction packed in 3 bytes: 10-bit x and y, 4-bit dir.
struct CellDir {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t dir = 0;
  friend bool operator==(const CellDir&, const CellDir&) = default;
};
[[nodiscard]] CellDir decode_pos(std::span<const std::uint8_t, 3> bytes);

// A walk's start and destination cells packed in 5 bytes (a 6-byte move
// field passes its first five).
struct CellPair {
  std::uint16_t x0 = 0;
  std::uint16_t y0 = 0;
  std::uint16_t x1 = 0;
  std::uint16_t y1 = 0;
  friend bool operator==(const CellPair&, const CellPair&) = default;
};
[[nodiscard]] CellPair decode_pos2(std::span<const std::uint8_t, 5> bytes);

// Appends the unit's shown effect state (`UnitEffectStateChanged`) when
// `virtue` is not 0.
void push_opt3(Events& events, std::uint32_t id, std::int32_t effect_state, std::int32_t clevel,
               std::int32_t virtue);

// A broadcast text without its colour prefix ("tool" and six hex digits,
// "blue", "ssss"), and its colour (yellow unless the prefix names another).
struct Broadcast {
  std::string text;
  game::event::BroadcastColour colour;
};
[[nodiscard]] Broadcast parse_broadcast(std::string_view text);

// Whether a broadcast is a banner: "@text" once, "$$count$text" repeated;
// anything else a plain line, unchanged.
struct Banner {
  std::string text;
  game::event::BannerKind kind;
};
[[nodiscard]] Banner classify_banner(std::string_view text);

// A top-ten list: ten 24-byte name slots, each cut at its first zero byte
// and decoded as UTF-8, with ten little-endian 32-bit points. A slot that is
// missing, empty or without whole points is left out; the others keep rank
// order.
[[nodiscard]] std::vector<game::event::RankingEntry> parse_ranking(
    std::span<const std::uint8_t> names, std::span<const std::uint8_t> points);

// The skills of a skill list's records, in order. A record whose skill id
// is no known skill is left out silently, one whose target code is no target
// type with a warning; the list is then shorter.
[[nodiscard]] std::vector<game::event::SkillInfo> parse_skill_info_list(
    std::span<const packets::SKILLINFO> records);

// The destination names of a warp list, read from the message's bytes: the
// 16-byte slots at 4, 20, 36 and 52, up to the first that the bytes do not
// hold whole; each slot's bytes before its first zero, one character per
// byte; slots that give no character are left out. At most four names.
[[nodiscard]] std::vector<std::string> warp_destinations(std::span<const std::uint8_t> message);

// An item offered for refining or repair, as the client lists it.
[[nodiscard]] game::event::RefineItemRow refine_row_from(const packets::RepairitemInfo& record);

// A quest's hunting objectives: the first `count` hunt records (none when
// `count` is not above 0, all when there are fewer), in order, each with
// goal 0 (the quest messages do not carry it).
[[nodiscard]] std::vector<game::QuestObjective> mission_objectives(
    std::span<const packets::PacketZcMissionHunt> hunts, std::int16_t count);

// One character server of the login acceptance.
[[nodiscard]] game::event::ServerInfo server_info_from_addr(const packets::ServerAddr& addr);

// One character record, read as the character server's version lays it out.
[[nodiscard]] game::event::CharacterInfo character_info_from_neo_union(
    const packets::CharacterInfoNeoUnion& record, packets::PacketVer packetver);

}  // namespace kelvanor::network::handler
