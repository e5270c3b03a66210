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

void on_menu_flags(App& app, EventLoop& loop, GameEvent& event);
void on_info(App& app, EventLoop& loop, GameEvent& event);
void on_members(App& app, EventLoop& loop, GameEvent& event);
void on_positions(App& app, EventLoop& loop, GameEvent& event);
void on_position_names(App& app, EventLoop& loop, GameEvent& event);
void on_member_positions(App& app, EventLoop& loop, GameEvent& event);
void on_member_moved(App& app, EventLoop& loop, GameEvent& event);
void on_member_status(App& app, EventLoop& loop, GameEvent& event);
void on_skills(App& app, EventLoop& loop, GameEvent& event);
void on_ban_list(App& app, EventLoop& loop, GameEvent& event);
void on_notice(App& app, EventLoop& loop, GameEvent& event);
void on_other_guilds(App& app, EventLoop& loop, GameEvent& event);
void on_relations(App& app, EventLoop& loop, GameEvent& event);
void on_emblem(App& app, EventLoop& loop, GameEvent& event);
void on_own_guild_changed(App& app, EventLoop& loop, GameEvent& event);
void on_create_result(App& app, EventLoop& loop, GameEvent& event);
void on_member_left(App& app, EventLoop& loop, GameEvent& event);
void on_member_expelled(App& app, EventLoop& loop, GameEvent& event);
void on_unit_guild_changed(App& app, EventLoop& loop, GameEvent& event);
void on_disband_result(App& app, EventLoop& loop, GameEvent& event);
void on_invite_received(App& app, EventLoop& loop, GameEvent& event);
void on_alliance_requested(App& app, EventLoop& loop, GameEvent& event);
void on_alliance_result(App& app, EventLoop& loop, GameEvent& event);
void on_antagonist_result(App& app, EventLoop& loop, GameEvent& event);
void on_invite_result(App& app, EventLoop& loop, GameEvent& event);
void on_relation_removed(App& app, EventLoop& loop, GameEvent& event);
void on_relation_added(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {301, on_menu_flags},
    {302, on_info},
    {303, on_members},
    {304, on_positions},
    {305, on_position_names},
    {306, on_member_positions},
    {307, on_member_moved},
    {308, on_member_status},
    {309, on_skills},
    {310, on_ban_list},
    {311, on_notice},
    {312, on_other_guilds},
    {313, on_relations},
    {314, on_emblem},
    {315, on_own_guild_changed},
    {316, on_create_result},
    {317, on_member_left},
    {318, on_member_expelled},
    {319, on_unit_guild_changed},
    {320, on_disband_result},
    {321, on_invite_received},
    {323, on_alliance_requested},
    {325, on_alliance_result},
    {326, on_antagonist_result},
    {327, on_invite_result},
    {328, on_relation_removed},
    {329, on_relation_added},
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
