// The messages about joining, leaving and relating guilds: the player's
// guild identity, founding, members leaving or expelled, a unit's guild
// changing, disbanding, invitations and alliance requests with their
// answers, and the allied and hostile guilds.
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/packets/messages/guild_info.hpp>
#include <kelvanor/packets/messages/guild_membership.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

// One related guild, from either record form (the list's and the added
// one's lay the same fields out in another order, under another name).
game::GuildRelation relation_of(std::span<const char32_t> name, std::int32_t relation,
                                std::int32_t gdid) {
  return game::GuildRelation{cstr(name), relation, gdid};
}

void relations(const pk::PacketZcMyguildBasicInfo& m, PacketVer, Events& out) {
  ev::GuildRelationsReceived event;
  event.relations.reserve(m.related_guild_list.size());
  for (const auto& record : m.related_guild_list)
    event.relations.push_back(relation_of(record.guild_name, record.relation, record.gdid));
  push(out, std::move(event));
}

void relation_added(const pk::PacketZcAddRelatedGuild& m, PacketVer, Events& out) {
  push(out, ev::GuildRelationAdded{relation_of(m.info.guildname, m.info.relation, m.info.gdid)});
}

void relation_removed(const pk::PacketZcDeleteRelatedGuild& m, PacketVer, Events& out) {
  push(out, ev::GuildRelationRemoved{m.opponent_gdid, m.relation});
}

void own_guild(const pk::PacketZcUpdateGdid& m, PacketVer, Events& out) {
  push(out, ev::OwnGuildChanged{cstr(m.gname), m.gdid, m.emblem_version, m.right, m.is_master});
}

void create_result(const pk::PacketZcResultMakeGuild& m, PacketVer, Events& out) {
  push(out, ev::GuildCreateResult{m.result});
}

void member_left(const pk::PacketZcAckLeaveGuild& m, PacketVer, Events& out) {
  push(out, ev::GuildMemberLeft{cstr(m.char_name), cstr(m.reason_desc)});
}

// Both expulsion forms give the same event; the older one's account name
// is not passed on.
template <class M>
void member_expelled(const M& m, PacketVer, Events& out) {
  push(out, ev::GuildMemberExpelled{cstr(m.char_name), cstr(m.reason_desc)});
}

void unit_guild(const pk::PacketZcChangeGuild& m, PacketVer, Events& out) {
  push(out, ev::UnitGuildChanged{m.aid, m.gdid, static_cast<std::int32_t>(m.emblem_version)});
}

void disband_result(const pk::PacketZcAckDisorganizeGuildResult& m, PacketVer, Events& out) {
  push(out, ev::GuildDisbandResult{m.reason});
}

void invited(const pk::PacketZcReqJoinGuild& m, PacketVer, Events& out) {
  push(out, ev::GuildInviteReceived{cstr(m.guild_name), m.gdid});
}

void ally_requested(const pk::PacketZcReqAllyGuild& m, PacketVer, Events& out) {
  push(out, ev::GuildAllianceRequested{cstr(m.guild_name), m.other_aid});
}

void ally_answer(const pk::PacketZcAckReqAllyGuild& m, PacketVer, Events& out) {
  push(out, ev::GuildAllianceResult{m.answer});
}

void hostility_result(const pk::PacketZcAckReqHostileGuild& m, PacketVer, Events& out) {
  push(out, ev::GuildAntagonistResult{m.result});
}

void invite_answer(const pk::PacketZcAckReqJoinGuild& m, PacketVer, Events& out) {
  push(out, ev::GuildInviteResult{m.answer});
}

}  // namespace

void register_guild_membership_translations(TranslationTable& table) {
  table.on<pk::PacketZcMyguildBasicInfo, relations>();
  table.on<pk::PacketZcAddRelatedGuild, relation_added>();
  table.on<pk::PacketZcDeleteRelatedGuild, relation_removed>();
  table.on<pk::PacketZcUpdateGdid, own_guild>();
  table.on<pk::PacketZcResultMakeGuild, create_result>();
  table.on<pk::PacketZcAckLeaveGuild, member_left>();
  table.on<pk::PacketZcAckBanGuild, member_expelled<pk::PacketZcAckBanGuild>>();
  table.on<pk::PacketZcAckBanGuildSso, member_expelled<pk::PacketZcAckBanGuildSso>>();
  table.on<pk::PacketZcChangeGuild, unit_guild>();
  table.on<pk::PacketZcAckDisorganizeGuildResult, disband_result>();
  table.on<pk::PacketZcReqJoinGuild, invited>();
  table.on<pk::PacketZcReqAllyGuild, ally_requested>();
  table.on<pk::PacketZcAckReqAllyGuild, ally_answer>();
  table.on<pk::PacketZcAckReqHostileGuild, hostility_result>();
  table.on<pk::PacketZcAckReqJoinGuild, invite_answer>();
}

}  // namespace kelvanor::network::handler
