// The messages that describe the player's guild: the window's menu flags,
// the guild's information, members, their state, look and place, the
// position table with its names, the guild skills, the expulsion list, the
// notice, the other guilds and the emblem image.
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/packets/messages/guild_info.hpp>
#include <kelvanor/packets/messages/guild_membership.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/status.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

// The bits of a signed 16-bit field, unchanged.
std::uint16_t bits16(std::int16_t value) { return static_cast<std::uint16_t>(value); }

void menu_flags(const pk::PacketZcAckGuildMenuinterface& m, PacketVer, Events& out) {
  push(out, ev::GuildMenuInterfaceReceived{m.guild_memu_flag});
}

// Both forms carry the same fields; the newer one adds the guild's money,
// which the client does not show.
template <class M>
void guild_info(const M& m, PacketVer, Events& out) {
  push(out,
       ev::GuildInfoReceived{cstr(m.guildname), cstr(m.master_name), cstr(m.manage_land), m.gdid,
                             m.level, m.exp, m.max_exp, m.user_num, m.max_user_num,
                             m.user_average_level, m.point, m.honor, m.virtue, m.emblem_version});
}

// The position name is filled later from the guild's position table.
game::GuildMember member_of(const pk::GuildMembermgrInfo& r) {
  game::GuildMember member;
  member.name = cstr(r.char_name);
  member.memo = cstr(r.memo);
  member.account_id = r.aid;
  member.char_id = r.gid;
  member.position_id = r.gposition_id;
  member.exp = r.member_exp;
  member.class_ = bits16(r.job);
  member.level = bits16(r.level);
  member.head = bits16(r.head_type);
  member.head_palette = bits16(r.head_palette);
  member.sex = bits16(r.sex);
  member.online = r.current_state != 0;
  return member;
}

void member_list(const pk::PacketZcMembermgrInfo& m, PacketVer, Events& out) {
  ev::GuildMembersReceived event;
  event.members.reserve(m.member_info.size());
  for (const auto& record : m.member_info) event.members.push_back(member_of(record));
  push(out, std::move(event));
}

void member_status(const pk::PacketZcUpdateCharstat& m, PacketVer, Events& out) {
  push(out, ev::GuildMemberStatusChanged{std::nullopt, m.aid, m.gid, m.status != 0});
}

void member_status2(const pk::PacketZcUpdateCharstat2& m, PacketVer, Events& out) {
  push(out, ev::GuildMemberStatusChanged{
                ev::GuildMemberLook{bits16(m.sex), bits16(m.head), bits16(m.head_palette)}, m.aid,
                m.gid, m.status != 0});
}

void member_moved(const pk::PacketZcNotifyPositionToGuildm& m, PacketVer, Events& out) {
  push(out, ev::GuildMemberMoved{m.aid, bits16(m.x_pos), bits16(m.y_pos)});
}

// A position's numbers; its name comes with the names message.
template <class R>
game::GuildPosition position_of(const R& r) {
  return game::GuildPosition{{},
                             r.position_id,
                             static_cast<std::uint32_t>(r.right),
                             static_cast<std::uint32_t>(r.ranking),
                             r.pay_rate};
}

void position_list(const pk::PacketZcPositionInfo& m, PacketVer, Events& out) {
  ev::GuildPositionsReceived event;
  event.positions.reserve(m.member_info.size());
  for (const auto& record : m.member_info) event.positions.push_back(position_of(record));
  push(out, std::move(event));
}

template <class R>
ev::GuildPositionNamesReceived position_names(const std::vector<R>& records) {
  ev::GuildPositionNamesReceived event;
  event.names.reserve(records.size());
  for (const auto& record : records)
    event.names.push_back(ev::GuildPositionName{record.position_id, cstr(record.pos_name)});
  return event;
}

// The changed table: its numbers first, then its names, from the same
// records.
void positions_changed(const pk::PacketZcAckChangeGuildPositioninfo& m, PacketVer, Events& out) {
  ev::GuildPositionsReceived positions;
  positions.positions.reserve(m.member_list.size());
  for (const auto& record : m.member_list) positions.positions.push_back(position_of(record));
  push(out, std::move(positions));
  push(out, position_names(m.member_list));
}

void names(const pk::PacketZcPositionIdNameInfo& m, PacketVer, Events& out) {
  push(out, position_names(m.member_list));
}

void member_positions(const pk::PacketZcAckReqChangeMembers& m, PacketVer, Events& out) {
  ev::GuildMemberPositionsChanged event;
  event.changes.reserve(m.member_info.size());
  for (const auto& record : m.member_info)
    event.changes.push_back(ev::GuildMemberPositionChange{static_cast<std::uint32_t>(record.aid),
                                                          static_cast<std::uint32_t>(record.gid),
                                                          record.position_id});
  push(out, std::move(event));
}

void guild_skills(const pk::PacketZcGuildSkillinfo& m, PacketVer, Events& out) {
  push(out, ev::GuildSkillsReceived{parse_skill_info_list(m.skill_list), bits16(m.skill_point)});
}

// The names and reasons are taken from their bytes: a server's stored text
// that is not UTF-8 shows as U+FFFD, never as another text.
void ban_list(const pk::PacketZcBanList& m, PacketVer, Events& out) {
  ev::GuildBanListReceived event;
  event.entries.reserve(m.ban_list.size());
  for (const auto& record : m.ban_list)
    event.entries.push_back(
        game::GuildBanEntry{raw_cstr(record.charname_raw), {}, raw_cstr(record.reason_raw)});
  push(out, std::move(event));
}

void notice(const pk::PacketZcGuildNotice& m, PacketVer, Events& out) {
  push(out, ev::GuildNoticeReceived{cstr(m.subject), cstr(m.notice)});
}

void other_guilds(const pk::PacketZcOtherGuildList& m, PacketVer, Events& out) {
  ev::OtherGuildsReceived event;
  event.guilds.reserve(m.guild_list.size());
  for (const auto& record : m.guild_list)
    event.guilds.push_back(game::OtherGuild{cstr(record.guildname), record.guild_level,
                                            record.guild_member_size, record.guild_ranking});
  push(out, std::move(event));
}

// The image as sent: it is checked where it is decoded.
void emblem(const pk::PacketZcGuildEmblemImg& m, PacketVer, Events& out) {
  push(out, ev::GuildEmblemReceived{m.img_raw, m.gdid, m.emblem_version});
}

}  // namespace

std::vector<game::event::SkillInfo> parse_skill_info_list(
    std::span<const packets::SKILLINFO> records) {
  std::vector<game::event::SkillRow> rows;
  rows.reserve(records.size());
  for (const auto& record : records)
    rows.push_back(game::event::SkillRow{bits16(record.skid), bits16(record.level),
                                         bits16(record.spcost), bits16(record.attack_range),
                                         static_cast<std::uint8_t>(record.upgradable),
                                         static_cast<std::uint32_t>(record.atype)});
  return game::event::skill_list_from_rows(rows);
}

void register_guild_info_translations(TranslationTable& table) {
  table.on<pk::PacketZcAckGuildMenuinterface, menu_flags>();
  table.on<pk::PacketZcGuildInfo, guild_info<pk::PacketZcGuildInfo>>();
  table.on<pk::PacketZcGuildInfo2, guild_info<pk::PacketZcGuildInfo2>>();
  table.on<pk::PacketZcMembermgrInfo, member_list>();
  table.on<pk::PacketZcUpdateCharstat, member_status>();
  table.on<pk::PacketZcUpdateCharstat2, member_status2>();
  table.on<pk::PacketZcNotifyPositionToGuildm, member_moved>();
  table.on<pk::PacketZcPositionInfo, position_list>();
  table.on<pk::PacketZcAckChangeGuildPositioninfo, positions_changed>();
  table.on<pk::PacketZcPositionIdNameInfo, names>();
  table.on<pk::PacketZcAckReqChangeMembers, member_positions>();
  table.on<pk::PacketZcGuildSkillinfo, guild_skills>();
  table.on<pk::PacketZcBanList, ban_list>();
  table.on<pk::PacketZcGuildNotice, notice>();
  table.on<pk::PacketZcOtherGuildList, other_guilds>();
  table.on<pk::PacketZcGuildEmblemImg, emblem>();
}

}  // namespace kelvanor::network::handler
