// The player's guild as the client knows it, and the records the guild
// messages carry: members, positions, the expulsion list, other guilds and
// related (allied or hostile) guilds. Also the texture names of guild emblems
// and the check of an emblem picture before it is uploaded.
//
// The records are plain values built on the network thread and moved with
// their event; `Guild` lives on the main thread. Nothing here fails: lookups
// of absent ids give none or the stated fallback, and `validate_emblem_bmp`
// reports a refused picture as its text.
#pragma once

#include <kelvanor/game/event_records.hpp>
#include <kelvanor/game/keyed_list.hpp>
#include <kelvanor/packets/lengths/guild_info.hpp>
#include <kelvanor/packets/lengths/guild_membership.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvanor::game {

struct GuildMember {
  std::string name;
  std::string position_name;  // filled from the guild's position table
  std::string memo;
  std::uint32_t account_id = 0;
  std::uint32_t char_id = 0;
  std::int32_t position_id = 0;
  std::int32_t exp = 0;
  std::uint16_t class_ = 0;
  std::uint16_t level = 0;
  std::uint16_t head = 0;
  std::uint16_t head_palette = 0;
  std::uint16_t sex = 0;
  std::uint16_t x = 0;  // map position, valid while has_position
  std::uint16_t y = 0;
  bool online = false;
  bool has_position = false;
};

struct GuildPosition {
  std::string name;
  std::int32_t position_id = 0;
  std::uint32_t rights = 0;  // 0x001 invite, 0x010 expel, 0x100 guild storage
  std::uint32_t ranking = 0;
  std::int32_t pay_rate = 0;
};

struct GuildBanEntry {
  std::string name;
  std::string account;
  std::string reason;
};

struct OtherGuild {
  std::string name;
  std::int32_t level = 0;
  std::int32_t member_count = 0;
  std::int32_t ranking = 0;
};

struct GuildRelation {
  std::string name;
  std::int32_t relation = 0;  // the server's relation code as sent
  std::int32_t gdid = 0;
};

}  // namespace kelvanor::game

namespace kelvanor::game::guild {

// Bits of a position's rights word.
inline constexpr std::uint32_t kRightInvite = 0x001;
inline constexpr std::uint32_t kRightExpel = 0x010;
inline constexpr std::uint32_t kRightStorage = 0x100;

// The ranking of a position the guild does not list: after every real one.
inline constexpr std::uint32_t kUnknownRanking = 2147483647;

// One guild skill: the guild's copy of a row of its skill list.
using GuildSkill = event::SkillInfo;

// The lists a guild message adds to one entry at a time: each holds as many
// entries as one full message of its kind carries, so that the server's own
// list always fits; a new entry past it is not kept (one warning for the
// guild's lifetime).
// The positions by id.
struct PositionRows {
  using Row = GuildPosition;
  using Key = std::int32_t;
  static constexpr std::size_t kBound = packets::most_records(
      packets::lengths::PacketZcPositionInfo, packets::lengths::GuildMemberPositionInfo);
  [[nodiscard]] static Key key_of(const GuildPosition& position) { return position.position_id; }
  static void warn_full(const GuildPosition& refused);
};
// The related guilds by guild id and relation.
struct RelationRows {
  using Row = GuildRelation;
  using Key = std::uint64_t;
  static constexpr std::size_t kBound = packets::most_records(
      packets::lengths::PacketZcMyguildBasicInfo, packets::lengths::RelatedGuild);
  [[nodiscard]] static Key key(std::int32_t gdid, std::int32_t relation) {
    return static_cast<Key>(static_cast<std::uint32_t>(gdid)) << 32U |
           static_cast<std::uint32_t>(relation);
  }
  [[nodiscard]] static Key key_of(const GuildRelation& r) { return key(r.gdid, r.relation); }
  static void warn_full(const GuildRelation& refused);
};
// The expelled members by name, a name expelled twice listed twice (as
// many as the shorter of the two record layouts fits).
struct BanRows {
  using Row = GuildBanEntry;
  using Key = std::string;
  static constexpr std::size_t kBound =
      packets::most_records(packets::lengths::PacketZcBanList, packets::lengths::GuildBanInfo);
  [[nodiscard]] static const Key& key_of(const GuildBanEntry& entry) { return entry.name; }
  static void warn_full(const GuildBanEntry& refused);
};

// What the player may do in the guild.
struct GuildRights {
  bool invite = false;
  bool expel = false;
  bool storage = false;

  friend bool operator==(const GuildRights&, const GuildRights&) = default;
};

class Guild {
 public:
  using Clock = std::chrono::steady_clock;

  std::string name;
  std::string master_name;
  std::string castle;  // the land the guild manages
  std::string notice_subject;
  std::string notice;
  std::int32_t guild_id = -1;  // -1: no guild information yet
  std::int32_t emblem_id = 0;
  std::int32_t level = 0;
  std::int32_t exp = 0;
  std::int32_t max_exp = 0;
  std::int32_t member_count = 0;
  std::int32_t max_members = 0;
  std::int32_t average_level = 0;
  std::int32_t points = 0;
  std::int32_t honor = 0;
  std::int32_t virtue = 0;

  std::vector<GuildMember> members;  // in the order the server sent them
  KeyedList<PositionRows> positions;
  std::vector<GuildSkill> skills;
  std::uint16_t skill_points = 0;
  KeyedList<BanRows> ban_list;
  KeyedList<RelationRows> relations;
  std::vector<OtherGuild> other_guilds;
  std::optional<std::vector<std::uint8_t>> own_emblem;  // the emblem picture as received

  // The player's own rights word and master flag as last reported, used when
  // the player is not found in the lists.
  std::uint32_t own_rights = 0;
  bool own_master = false;
  std::optional<Clock::time_point> disband_deadline;

  [[nodiscard]] const GuildMember* member_by_gid(std::uint32_t char_id) const;
  [[nodiscard]] const GuildPosition* position_by_id(std::int32_t position_id) const;
  // The position's ranking; `kUnknownRanking` when the guild has no such position.
  [[nodiscard]] std::uint32_t ranking_of(std::int32_t position_id) const;

  // The map position of the first member with that account id.
  void set_position(std::uint32_t account_id, std::uint16_t x, std::uint16_t y);
  void clear_position_of(std::uint32_t account_id);

  // For a member: whether it holds position 0; otherwise `own_master`.
  [[nodiscard]] bool is_master(std::uint32_t char_id) const;
  // The rights of the member's position; `own_rights` when the character is
  // not a member or its position is not listed.
  [[nodiscard]] GuildRights my_rights(std::uint32_t char_id) const;

  // All members in display order: online before offline, then by the
  // ranking of their position; equal members keep the server's order.
  [[nodiscard]] std::vector<const GuildMember*> sorted_members() const;

  // Time left until the disband deadline, zero once it has passed; none
  // without a deadline.
  [[nodiscard]] std::optional<Clock::duration> disband_remaining(Clock::time_point now) const;
};

// Texture cache keys of a guild's emblem: drawn in the interface and above
// characters ("__guild_emblem_7_-1"), and on 3D models.
[[nodiscard]] std::string emblem_texture_key(std::uint32_t guild_id, std::int32_t emblem_id);
[[nodiscard]] std::string emblem_model_texture_key(std::uint32_t guild_id, std::int32_t emblem_id);

// Checks an emblem file the player chose before it is decoded and uploaded:
// a 24 x 24 BMP no larger than 1782 bytes. Gives the refusal text, or none
// when the picture is acceptable. Only the header's size, offset and
// dimensions are examined.
[[nodiscard]] std::optional<std::string> validate_emblem_bmp(std::span<const std::uint8_t> bytes);

}  // namespace kelvanor::game::guild
