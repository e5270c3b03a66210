// The player's guild: its information, members, positions, skills, ban
// list, notice and related guilds, the results of guild actions, guild
// invitations and alliance offers, and the guild emblems of the player's
// guild and of every unit in view. Also the scan of the folder the player
// picks an emblem picture from.
//
// Threads: main thread. Failure: none loud; an emblem that cannot be decoded
// is a warning, and members, positions or relations not found change nothing.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/social.hpp>

#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/renderer/texture.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kelvanor::client_core::events::guild {

// Emblem requests waiting for their answer: a server showing units of ever
// new guilds, and never answering, would otherwise grow them without end.
inline constexpr std::size_t kMaxPendingEmblems = 256;
// The emblems whose textures are held; the oldest go first.
inline constexpr std::size_t kMaxEmblemTextures = 256;

void on_menu_flags(App& app, EventLoop& loop, const ev::GuildMenuInterfaceReceived& p);
void on_info(App& app, EventLoop& loop, ev::GuildInfoReceived& p);
void on_members(App& app, EventLoop& loop, ev::GuildMembersReceived& p);
void on_positions(App& app, EventLoop& loop, ev::GuildPositionsReceived& p);
void on_position_names(App& app, EventLoop& loop, ev::GuildPositionNamesReceived& p);
void on_member_positions(App& app, EventLoop& loop, const ev::GuildMemberPositionsChanged& p);
void on_member_moved(App& app, EventLoop& loop, const ev::GuildMemberMoved& p);
void on_member_status(App& app, EventLoop& loop, const ev::GuildMemberStatusChanged& p);
void on_skills(App& app, EventLoop& loop, ev::GuildSkillsReceived& p);
void on_ban_list(App& app, EventLoop& loop, ev::GuildBanListReceived& p);
void on_notice(App& app, EventLoop& loop, const ev::GuildNoticeReceived& p);
void on_other_guilds(App& app, EventLoop& loop, ev::OtherGuildsReceived& p);
void on_relations(App& app, EventLoop& loop, ev::GuildRelationsReceived& p);
void on_emblem(App& app, EventLoop& loop, ev::GuildEmblemReceived& p);
void on_own_guild_changed(App& app, EventLoop& loop, ev::OwnGuildChanged& p);
void on_create_result(App& app, EventLoop& loop, const ev::GuildCreateResult& p);
void on_member_left(App& app, EventLoop& loop, const ev::GuildMemberLeft& p);
void on_member_expelled(App& app, EventLoop& loop, const ev::GuildMemberExpelled& p);
void on_unit_guild_changed(App& app, EventLoop& loop, const ev::UnitGuildChanged& p);
void on_disband_result(App& app, EventLoop& loop, const ev::GuildDisbandResult& p);
void on_invite_received(App& app, EventLoop& loop, const ev::GuildInviteReceived& p);
void on_alliance_requested(App& app, EventLoop& loop, const ev::GuildAllianceRequested& p);
void on_alliance_result(App& app, EventLoop& loop, const ev::GuildAllianceResult& p);
void on_antagonist_result(App& app, EventLoop& loop, const ev::GuildAntagonistResult& p);
void on_invite_result(App& app, EventLoop& loop, const ev::GuildInviteResult& p);
void on_relation_removed(App& app, EventLoop& loop, const ev::GuildRelationRemoved& p);
void on_relation_added(App& app, EventLoop& loop, ev::GuildRelationAdded& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::GuildMenuInterfaceReceived, on_menu_flags>(),
    arm<ev::GuildInfoReceived, on_info>(),
    arm<ev::GuildMembersReceived, on_members>(),
    arm<ev::GuildPositionsReceived, on_positions>(),
    arm<ev::GuildPositionNamesReceived, on_position_names>(),
    arm<ev::GuildMemberPositionsChanged, on_member_positions>(),
    arm<ev::GuildMemberMoved, on_member_moved>(),
    arm<ev::GuildMemberStatusChanged, on_member_status>(),
    arm<ev::GuildSkillsReceived, on_skills>(),
    arm<ev::GuildBanListReceived, on_ban_list>(),
    arm<ev::GuildNoticeReceived, on_notice>(),
    arm<ev::OtherGuildsReceived, on_other_guilds>(),
    arm<ev::GuildRelationsReceived, on_relations>(),
    arm<ev::GuildEmblemReceived, on_emblem>(),
    arm<ev::OwnGuildChanged, on_own_guild_changed>(),
    arm<ev::GuildCreateResult, on_create_result>(),
    arm<ev::GuildMemberLeft, on_member_left>(),
    arm<ev::GuildMemberExpelled, on_member_expelled>(),
    arm<ev::UnitGuildChanged, on_unit_guild_changed>(),
    arm<ev::GuildDisbandResult, on_disband_result>(),
    arm<ev::GuildInviteReceived, on_invite_received>(),
    arm<ev::GuildAllianceRequested, on_alliance_requested>(),
    arm<ev::GuildAllianceResult, on_alliance_result>(),
    arm<ev::GuildAntagonistResult, on_antagonist_result>(),
    arm<ev::GuildInviteResult, on_invite_result>(),
    arm<ev::GuildRelationRemoved, on_relation_removed>(),
    arm<ev::GuildRelationAdded, on_relation_added>(),
};

// Stores the decoded emblem picture in the texture cache under `key` as an
// interface texture.
void insert_interface_texture(renderer::Renderer& view, const std::string& key,
                              const renderer::RgbaImage& image);

// The emblem pictures in a folder: every readable entry whose extension is
// "bmp" in any letter case, in the folder's own order; nothing when the
// folder cannot be read.
[[nodiscard]] std::vector<std::filesystem::path> emblem_files(const std::filesystem::path& folder);

}  // namespace kelvanor::client_core::events::guild
