// The guild records that the guild messages carry: members, positions, the
// expulsion list, other guilds and related (allied or hostile) guilds.
//
// Plain values: built on the network thread, moved with their event, read on
// the main thread. Nothing here fails.
#pragma once

#include <cstdint>
#include <string>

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
