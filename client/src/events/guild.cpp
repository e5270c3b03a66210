#include "events/guild.hpp"

#include "events/waits.hpp"

#include <kelvanor/common/folder_listing.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/guild.hpp>
#include <kelvanor/game/skill.hpp>
#include <kelvanor/network/sender/guild_requests.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {

namespace {

auto& guild_request_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::guild");
  return logger;
}

}  // namespace

void App::request_guild_data() {
  for (const std::int32_t page : {0, 1, 2, 3}) {
    send_own_request(network::sender::build_req_guild_menu(page));
  }
}

void App::request_entity_guild_emblem(std::uint32_t guild_id, std::uint32_t emblem_version) {
  if (guild_id == 0 || emblem_version == 0) return;
  if (view.renderer) {
    const auto key =
        game::guild::emblem_texture_key(guild_id, static_cast<std::int32_t>(emblem_version));
    if (view.renderer->texture_cache().texture_size(key)) return;
  }
  auto& requested = event_handling.requested_emblems;
  if (requested.size() >= events::guild::kMaxPendingEmblems &&
      !requested.contains({guild_id, emblem_version})) {
    guild_request_log()->debug("{} guild emblems asked for already: guild {} is not asked",
                               requested.size(), guild_id);
    return;
  }
  if (requested.try_emplace({guild_id, emblem_version}, false).second) {
    send_own_request(
        network::sender::build_req_guild_emblem_img(static_cast<std::int32_t>(guild_id)));
  }
}

namespace events::guild {

namespace {

namespace ev = game::event;
namespace sender = network::sender;
using game::guild::Guild;

Guild& ensure_guild(App& app) {
  auto& guild = app.game.game_state.guild;
  if (!guild) guild.emplace();
  return *guild;
}

// Each member's title is the name of the position it holds.
void retitle_members(Guild& guild) {
  for (auto& member : guild.members) {
    const auto* position = guild.position_by_id(member.position_id);
    member.position_name = position != nullptr ? position->name : std::string();
  }
}

// The guild is gone: its member sprites with it.
void leave_guild(App& app) {
  app.game.game_state.guild.reset();
  app.game.game_state.sprites.guild_member_sprites.clear();
}

void set_player_guild(App& app, std::uint32_t guild_id, std::int32_t emblem_id) {
  if (auto* player = app.game.game_state.world.entities.player_mut()) {
    player->guild_id = guild_id;
    player->emblem_id = static_cast<std::uint32_t>(emblem_id);
  }
}

void remove_members_named(Guild& guild, const std::string& name) {
  std::erase_if(guild.members, [&](const auto& member) { return member.name == name; });
}

const char* create_line(std::uint8_t result) {
  switch (result) {
    case 0:
      return "Guild created.";
    case 1:
      return "You are already in a guild.";
    case 2:
      return "That guild name is already taken.";
    case 3:
      return "You need an Emperium to create a guild.";
    default:
      return "Failed to create guild.";
  }
}

const char* alliance_line(std::uint8_t answer) {
  switch (answer) {
    case 0:
      return "Your guild is already allied with this guild.";
    case 1:
      return "The alliance offer was rejected.";
    case 2:
      return "The alliance offer was accepted.";
    case 3:
      return "The other guild has too many alliances.";
    case 4:
      return "Your guild has too many alliances.";
    default:
      return "Alliance requests are currently disabled.";
  }
}

const char* antagonist_line(std::uint8_t result) {
  switch (result) {
    case 0:
      return "The guild has been set as an antagonist.";
    case 1:
      return "Your guild has too many antagonists.";
    case 2:
      return "This guild is already an antagonist.";
    default:
      return "Antagonist declarations are currently disabled.";
  }
}

// Answer 2 (the character joined) is shown by the member list itself.
const char* invite_line(std::uint8_t answer) {
  switch (answer) {
    case 0:
      return "That character is already in a guild.";
    case 1:
      return "The guild invitation was rejected.";
    case 2:
      return nullptr;
    default:
      return "The guild is full.";
  }
}

void system_line(App& app, std::string text) { app.world.windows.chat.add_system(std::move(text)); }

}  // namespace

void on_menu_flags(App& app, EventLoop& /*loop*/, const ev::GuildMenuInterfaceReceived& p) {
  app.event_handling.guild_menu_flags = static_cast<std::uint32_t>(p.menu_flags);
}

void on_info(App& app, EventLoop& /*loop*/, ev::GuildInfoReceived& p) {
  auto& guild = ensure_guild(app);
  const bool unchanged = guild.guild_id == p.gdid && guild.emblem_id == p.emblem_version;
  const bool needs_emblem = !(unchanged && guild.own_emblem.has_value());
  guild.guild_id = p.gdid;
  guild.name = std::move(p.guild_name);
  guild.master_name = std::move(p.master_name);
  guild.castle = std::move(p.manage_land);
  guild.level = p.level;
  guild.exp = p.exp;
  guild.max_exp = p.max_exp;
  guild.member_count = p.user_num;
  guild.max_members = p.max_user_num;
  guild.average_level = p.user_average_level;
  guild.points = p.point;
  guild.honor = p.honor;
  guild.virtue = p.virtue;
  guild.emblem_id = p.emblem_version;
  set_player_guild(app, static_cast<std::uint32_t>(p.gdid), p.emblem_version);
  if (needs_emblem && p.emblem_version != 0) {
    app.send_own_request(sender::build_req_guild_emblem_img(p.gdid));
  }
}

void on_members(App& app, EventLoop& /*loop*/, ev::GuildMembersReceived& p) {
  auto& guild = ensure_guild(app);
  guild.members = std::move(p.members);
  retitle_members(guild);
  app.load_guild_member_sprites();
}

void on_positions(App& app, EventLoop& /*loop*/, ev::GuildPositionsReceived& p) {
  auto& guild = ensure_guild(app);
  for (auto& record : p.positions) {
    const bool known = guild.positions.update(record.position_id, [&record](auto& position) {
      position.rights = record.rights;
      position.ranking = record.ranking;
      position.pay_rate = record.pay_rate;
    });
    if (!known) guild.positions.append(std::move(record));
  }
  retitle_members(guild);
}

void on_position_names(App& app, EventLoop& /*loop*/, ev::GuildPositionNamesReceived& p) {
  auto& guild = ensure_guild(app);
  for (auto& record : p.names) {
    const bool known = guild.positions.update(
        record.position_id, [&record](auto& position) { position.name = std::move(record.name); });
    if (known) continue;
    game::GuildPosition position;
    position.name = std::move(record.name);
    position.position_id = record.position_id;
    guild.positions.append(std::move(position));
  }
  retitle_members(guild);
}

void on_member_positions(App& app, EventLoop& /*loop*/, const ev::GuildMemberPositionsChanged& p) {
  auto& guild = ensure_guild(app);
  // The first member of each (account, character) pair: one message may
  // name every member, each found at once.
  common::ServerKeyedMap<std::uint64_t, game::GuildMember*> by_ids;
  by_ids.reserve(guild.members.size());
  const auto ids = [](std::uint32_t aid, std::uint32_t gid) {
    return static_cast<std::uint64_t>(aid) << 32U | gid;
  };
  for (auto& member : guild.members)
    by_ids.try_emplace(ids(member.account_id, member.char_id), &member);
  for (const auto& change : p.changes) {
    if (const auto member = by_ids.find(ids(change.aid, change.gid)); member != by_ids.end()) {
      member->second->position_id = change.position_id;
    }
  }
  retitle_members(guild);
}

void on_member_moved(App& app, EventLoop& /*loop*/, const ev::GuildMemberMoved& p) {
  auto& guild = app.game.game_state.guild;
  if (!guild) return;
  if (static_cast<std::int16_t>(p.x) < 0 || static_cast<std::int16_t>(p.y) < 0) {
    guild->clear_position_of(p.aid);
  } else {
    guild->set_position(p.aid, p.x, p.y);
  }
}

void on_member_status(App& app, EventLoop& /*loop*/, const ev::GuildMemberStatusChanged& p) {
  auto& guild = app.game.game_state.guild;
  if (!guild) return;
  const auto member = std::ranges::find_if(
      guild->members, [&](const auto& m) { return m.char_id == p.gid || m.account_id == p.aid; });
  if (member == guild->members.end()) return;
  const bool was_online = member->online;
  member->online = p.online;
  if (p.look) {
    member->sex = p.look->sex;
    member->head = p.look->head;
    member->head_palette = p.look->head_palette;
  }
  if (!p.online) guild->clear_position_of(p.aid);
  if (was_online != p.online && !member->name.empty()) {
    system_line(app,
                fmt::format("{} {} is {}.",
                            member->name == guild->master_name ? "Guild master" : "Guild member",
                            member->name, p.online ? "online" : "offline"));
  }
  if (p.look) app.load_guild_member_sprites();
}

void on_skills(App& app, EventLoop& /*loop*/, ev::GuildSkillsReceived& p) {
  std::vector<std::string> icons;
  icons.reserve(p.skills.size());
  for (const auto& skill : p.skills) icons.push_back(game::skill::skill_icon_path(skill.skill));
  auto& guild = ensure_guild(app);
  guild.skill_points = p.skill_point;
  guild.skills = std::move(p.skills);
  app.preload_item_icons(std::move(icons));
}

void on_ban_list(App& app, EventLoop& /*loop*/, ev::GuildBanListReceived& p) {
  ensure_guild(app).ban_list.assign(std::move(p.entries));
}

void on_notice(App& app, EventLoop& /*loop*/, const ev::GuildNoticeReceived& p) {
  auto& guild = ensure_guild(app);
  guild.notice_subject = p.subject;
  guild.notice = p.notice;
  if (p.subject.empty()) return;
  system_line(app, fmt::format("[Guild] {}", p.subject));
  if (!p.notice.empty()) system_line(app, p.notice);
}

void on_other_guilds(App& app, EventLoop& /*loop*/, ev::OtherGuildsReceived& p) {
  ensure_guild(app).other_guilds = std::move(p.guilds);
}

void on_relations(App& app, EventLoop& /*loop*/, ev::GuildRelationsReceived& p) {
  ensure_guild(app).relations.assign(std::move(p.relations));
}

void on_own_guild_changed(App& app, EventLoop& /*loop*/, ev::OwnGuildChanged& p) {
  if (p.gdid == 0) {
    leave_guild(app);
    return;
  }
  auto& guild = ensure_guild(app);
  guild.guild_id = static_cast<std::int32_t>(p.gdid);
  guild.emblem_id = p.emblem_version;
  guild.own_rights = static_cast<std::uint32_t>(p.right);
  guild.own_master = p.is_master;
  if (!p.guild_name.empty()) guild.name = std::move(p.guild_name);
  set_player_guild(app, p.gdid, p.emblem_version);
  app.request_entity_guild_emblem(p.gdid, static_cast<std::uint32_t>(p.emblem_version));
}

void on_create_result(App& app, EventLoop& /*loop*/, const ev::GuildCreateResult& p) {
  if (!waits::take(app, ev::GameEventKind::GuildCreateResult, waits::Stage::GuildCreation)) return;
  system_line(app, create_line(p.result));
  if (p.result == 0) {
    auto& window = app.world.windows.guild;
    window.open = true;
    window.reset_view();
  }
}

void on_member_left(App& app, EventLoop& /*loop*/, const ev::GuildMemberLeft& p) {
  if (p.char_name == app.game.game_state.character.name) {
    leave_guild(app);
    system_line(app, "You have left the guild.");
    return;
  }
  if (auto& guild = app.game.game_state.guild) remove_members_named(*guild, p.char_name);
  system_line(app, p.reason.empty()
                       ? fmt::format("{} has left the guild.", p.char_name)
                       : fmt::format("{} has left the guild. ({})", p.char_name, p.reason));
}

void on_member_expelled(App& app, EventLoop& /*loop*/, const ev::GuildMemberExpelled& p) {
  if (p.char_name == app.game.game_state.character.name) {
    leave_guild(app);
    system_line(app, "You have been expelled from the guild.");
    return;
  }
  if (auto& guild = app.game.game_state.guild) {
    remove_members_named(*guild, p.char_name);
    guild->ban_list.append({p.char_name, std::string(), p.reason});
  }
  system_line(
      app, p.reason.empty()
               ? fmt::format("{} has been expelled from the guild.", p.char_name)
               : fmt::format("{} has been expelled from the guild. ({})", p.char_name, p.reason));
}

void on_unit_guild_changed(App& app, EventLoop& /*loop*/, const ev::UnitGuildChanged& p) {
  const auto emblem = static_cast<std::uint32_t>(p.emblem_version);
  app.game.game_state.world.entities.apply_entity_guild_changed(p.aid, p.gdid, emblem);
  app.request_entity_guild_emblem(p.gdid, emblem);
  app.apply_guild_emblem_to_models(p.gdid, emblem);
}

void on_disband_result(App& app, EventLoop& /*loop*/, const ev::GuildDisbandResult& p) {
  if (p.reason == 0) {
    leave_guild(app);
    system_line(app, "The guild has been disbanded.");
  } else {
    system_line(app, "Failed to disband the guild.");
  }
}

void on_invite_received(App& app, EventLoop& /*loop*/, const ev::GuildInviteReceived& p) {
  app.game.game_state.arm_confirm(app.world.windows,
                                  fmt::format("Join guild \"{}\"?", p.guild_name),
                                  confirm::guild_invitation(p.gdid));
}

void on_alliance_requested(App& app, EventLoop& /*loop*/, const ev::GuildAllianceRequested& p) {
  app.game.game_state.arm_confirm(
      app.world.windows, fmt::format("Guild \"{}\" requests an alliance. Accept?", p.guild_name),
      confirm::guild_alliance(p.other_aid));
}

void on_alliance_result(App& app, EventLoop& /*loop*/, const ev::GuildAllianceResult& p) {
  // The answer names no guild: it takes the one alliance offered.
  if (!waits::take(app, ev::GameEventKind::GuildAllianceResult, waits::Stage::GuildAlliance)) {
    return;
  }
  system_line(app, alliance_line(p.answer));
}

void on_antagonist_result(App& app, EventLoop& /*loop*/, const ev::GuildAntagonistResult& p) {
  if (!waits::take(app, ev::GameEventKind::GuildAntagonistResult, waits::Stage::GuildAntagonist)) {
    return;
  }
  system_line(app, antagonist_line(p.result));
}

void on_invite_result(App& app, EventLoop& /*loop*/, const ev::GuildInviteResult& p) {
  if (!waits::take(app, ev::GameEventKind::GuildInviteResult, waits::Stage::GuildInvitation)) {
    return;
  }
  if (const char* line = invite_line(p.answer)) system_line(app, line);
}

void on_relation_removed(App& app, EventLoop& /*loop*/, const ev::GuildRelationRemoved& p) {
  auto& guild = app.game.game_state.guild;
  if (!guild) return;
  guild->relations.remove(
      game::guild::RelationRows::key(static_cast<std::int32_t>(p.opponent_gdid), p.relation));
}

void on_relation_added(App& app, EventLoop& /*loop*/, ev::GuildRelationAdded& p) {
  auto& guild = app.game.game_state.guild;
  if (!guild) return;
  auto& added = p.guild_relation;
  if (!guild->relations.find(game::guild::RelationRows::key_of(added))) {
    guild->relations.append(std::move(added));
  }
}

std::vector<std::filesystem::path> emblem_files(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  // An entry that cannot be read is passed over and the listing goes on.
  common::folder::Listing listing(common::folder::open_reader(folder));
  while (const auto name = listing.next()) {
    auto path = folder / *name;
    const auto extension = path.extension().string();  // with its dot
    if (extension.size() != 4) continue;
    std::string lower;
    for (const char c : extension.substr(1)) {
      lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (lower == "bmp") out.push_back(std::move(path));
  }
  if (listing.gave_up()) {
    guild_request_log()->warn(
        "Emblem folder {}: reading its listing failed {} times in a row; the rest is not listed",
        folder.string(), common::folder::kMaxFailedReads);
  }
  return out;
}

}  // namespace events::guild

}  // namespace kelvanor::client_core
