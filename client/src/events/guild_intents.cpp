#include "events/guild_intents.hpp"

#include "events/guild.hpp"
#include "events/waits.hpp"

#include <kelvanor/common/file.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/common/text.hpp>
#include <kelvanor/formats/zlib.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/guild.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/network/sender/guild_requests.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/context_menu.hpp>
#include <kelvanor/ui_component/game/emblem_picker_window.hpp>
#include <kelvanor/ui_component/game/guild_expel_dialog.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

namespace kelvanor::client_core {

namespace {

auto& guild_intents_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::guild_intents");
  return logger;
}

// The texture-cache key of an emblem file's picture: the picker lists one
// folder, read once at start-up, so a file name names one picture.
std::string emblem_file_key(const std::string& file_name) { return "__emblem_file_" + file_name; }

std::vector<std::uint8_t> emblem_bytes_of(const std::string& text) {
  return {text.begin(), text.end()};
}

}  // namespace

void App::open_emblem_picker() {
  const std::string& folder = screens.config.emblem_path;
  auto paths = events::guild::emblem_files(folder);
  std::sort(paths.begin(), paths.end());
  if (!view.renderer) return;
  auto& cache = view.renderer->texture_cache();
  std::vector<ui_component::game::EmblemEntry> entries;
  for (const auto& path : paths) {
    const auto read = common::file::read_file(path);
    if (!read) {
      guild_intents_log()->debug("Emblem file '{}' skipped: {}", path.string(), read.error());
      continue;
    }
    const auto bytes = emblem_bytes_of(*read);
    // The name is shown and becomes part of a key: no invalid UTF-8 in it.
    const auto raw_name = path.filename().string();
    std::string file_name = common::text::utf8_lossy(
        std::span(reinterpret_cast<const std::uint8_t*>(raw_name.data()), raw_name.size()));
    const auto error = game::guild::validate_emblem_bmp(bytes);
    auto key = emblem_file_key(file_name);
    if (!cache.texture_size(key)) {
      if (const auto image = renderer::texture::decode_emblem(bytes)) {
        events::guild::insert_interface_texture(*view.renderer, key, *image);
      }
    }
    entries.push_back({std::move(file_name), path.string(), std::move(key), error.value_or(""),
                       !error.has_value()});
  }
  if (entries.empty()) {
    world.windows.chat.add_system(fmt::format("No emblem .bmp found in '{}'.", folder));
  }
  world.windows.emblem_picker.open(std::move(entries));
}

namespace events::guild_intents {

namespace {

namespace ev = game::event;
namespace sender = network::sender;
namespace menu = ui_component::game::context_menu_action;
using ev::GameEventKind;

// What a guild name stands in for when the player's guild is unknown.
constexpr std::string_view kUnnamedGuild = "the guild";

// The login session's account and character ids, 0 each without one.
std::pair<std::uint32_t, std::uint32_t> session_ids_of(const App& app) {
  const auto& session = app.game.game_state.session.login_session;
  if (!session) return {0, 0};
  return {session->account_id, session->char_id};
}

const game::guild::Guild* player_guild_of(const App& app) {
  const auto& guild = app.game.game_state.guild;
  return guild ? &*guild : nullptr;
}

std::uint32_t request_guild_id(const game::guild::Guild& guild) {
  return static_cast<std::uint32_t>(guild.guild_id);
}

}  // namespace

void on_answer_invite(App& app, EventLoop& /*loop*/, const ev::AnswerGuildInvite& p) {
  app.send_answer(sender::build_ans_join_guild(p.guild_id, p.answer));
}

void on_answer_alliance(App& app, EventLoop& /*loop*/, const ev::AnswerGuildAlliance& p) {
  app.send_answer(sender::build_ally_guild(p.account_id, p.answer));
}

void on_request_info(App& app, EventLoop& /*loop*/) {
  app.send_request(sender::build_req_guild_menuinterface());
  for (std::int32_t page = 0; page <= 4; ++page) {
    app.send_request(sender::build_req_guild_menu(page));
  }
}

void on_request_page(App& app, EventLoop& /*loop*/, const ev::RequestGuildPage& p) {
  app.send_request(sender::build_req_guild_menu(p.page_type));
}

void on_member_menu(App& app, EventLoop& /*loop*/, const ev::OpenGuildMemberMenu& p) {
  const auto own_character = session_ids_of(app).second;
  const bool on_self = p.character_id == own_character;
  std::vector<ui_component::game::ContextMenuItem> items;
  if (!on_self) items.push_back({"Whisper", menu::Whisper{p.name}});
  if (const auto* guild = player_guild_of(app)) {
    if (on_self && !guild->is_master(p.character_id)) {
      items.push_back({"Leave Guild", menu::LeaveGuild{}});
    }
    const auto* member = guild->member_by_gid(p.character_id);
    const bool on_master = member != nullptr && member->position_id == 0;
    if (guild->is_master(own_character) && !on_master) {
      for (const auto& position : guild->positions) {
        items.push_back({fmt::format("Set: {}", position.name),
                         menu::SetGuildPosition{p.account_id, p.character_id,
                                                static_cast<std::uint32_t>(position.position_id)}});
      }
      items.push_back({"Expel", menu::ExpelGuildMember{p.name, p.account_id, p.character_id}});
    }
  }
  app.world.windows.context_menu.open_at(p.screen_position[0], p.screen_position[1],
                                         std::move(items));
}

void on_set_notice(App& app, EventLoop& /*loop*/, const ev::SetGuildNotice& p) {
  const auto* guild = player_guild_of(app);
  if (guild == nullptr) return;
  app.send_request(sender::build_guild_notice(request_guild_id(*guild), p.subject, p.notice));
}

void on_ask_leave(App& app, EventLoop& /*loop*/) {
  const auto* guild = player_guild_of(app);
  const std::string name =
      guild != nullptr && !guild->name.empty() ? guild->name : std::string(kUnnamedGuild);
  app.game.game_state.arm_confirm(app.world.windows, fmt::format("Leave {}?", name),
                                  [](bool yes) -> std::optional<GameEvent> {
                                    if (!yes) return std::nullopt;
                                    return GameEvent::from_kind(GameEventKind::LeaveGuild);
                                  });
}

void on_open_expel(App& app, EventLoop& /*loop*/, ev::OpenGuildExpelDialog& p) {
  app.world.windows.guild_expel.emplace(p.account_id, p.character_id, std::move(p.name));
}

void on_change_member_position(App& app, EventLoop& /*loop*/,
                               const ev::ChangeGuildMemberPosition& p) {
  app.send_request(sender::build_req_change_memberpos(p.account_id, p.character_id, p.position_id));
}

void on_set_positions(App& app, EventLoop& /*loop*/, const ev::SetGuildPositions& p) {
  app.send_request(sender::build_reg_change_guild_positioninfo(p.positions));
}

void on_upgrade_skill(App& app, EventLoop& /*loop*/, const ev::UpgradeGuildSkill& p) {
  const auto skill = models::enums::SkillEnum::try_from_value(p.guild_skill_id);
  if (!skill) {
    guild_intents_log()->warn("Guild skill upgrade for unknown skill {}: not sent",
                              p.guild_skill_id);
    return;
  }
  app.send_request(sender::build_upgrade_skill_packet(*skill));
}

void on_invite(App& app, EventLoop& /*loop*/, const ev::InviteToGuild& p) {
  const auto [account, character] = session_ids_of(app);
  waits::request(app, sender::build_req_join_guild(p.account_id, account, character),
                 {.account_id = p.account_id});
}

void on_request_alliance(App& app, EventLoop& /*loop*/, const ev::RequestGuildAlliance& p) {
  const auto [account, character] = session_ids_of(app);
  // The other guild's master answers, as late as they like.
  waits::request(app, sender::build_req_ally_guild(p.account_id, account, character),
                 {.account_id = p.account_id});
}

void on_declare_antagonist(App& app, EventLoop& /*loop*/, const ev::DeclareGuildAntagonist& p) {
  waits::request(app, sender::build_req_hostile_guild(p.account_id));
}

void on_ask_remove_relation(App& app, EventLoop& /*loop*/, const ev::AskRemoveGuildRelation& p) {
  const auto guild_id = p.guild_id;
  const auto relation = p.relation;
  app.game.game_state.arm_confirm(
      app.world.windows,
      relation == 0 ? "Cancel this alliance?" : "Cancel this antagonist declaration?",
      [guild_id, relation](bool yes) -> std::optional<GameEvent> {
        if (!yes) return std::nullopt;
        return GameEvent::make(ev::RemoveGuildRelation{guild_id, relation});
      });
}

void on_expel_member(App& app, EventLoop& /*loop*/, const ev::ExpelGuildMember& p) {
  const auto* guild = player_guild_of(app);
  if (guild == nullptr) return;
  app.send_request(sender::build_req_ban_guild(request_guild_id(*guild), p.account_id,
                                               p.character_id, p.reason));
}

void on_leave(App& app, EventLoop& /*loop*/) {
  const auto* guild = player_guild_of(app);
  if (guild == nullptr) return;
  const auto [account, character] = session_ids_of(app);
  app.send_request(sender::build_req_leave_guild(request_guild_id(*guild), account, character, ""));
}

void on_remove_relation(App& app, EventLoop& /*loop*/, const ev::RemoveGuildRelation& p) {
  app.send_request(sender::build_req_delete_related_guild(p.guild_id, p.relation));
}

void on_open_emblem_picker(App& app, EventLoop& /*loop*/) { app.open_emblem_picker(); }

std::optional<std::vector<std::uint8_t>> emblem_upload_image(std::span<const std::uint8_t> file,
                                                             EmblemCompressor compress) {
  auto image = compress(file);
  if (image.empty()) return std::nullopt;
  return image;
}

void upload_emblem(App& app, std::span<const std::uint8_t> file, EmblemCompressor compress) {
  if (auto error = game::guild::validate_emblem_bmp(file)) {
    app.world.windows.chat.add_system(std::move(*error));
    return;
  }
  auto image = emblem_upload_image(file, compress);
  if (!image) {
    guild_intents_log()->error("Failed to compress the guild emblem: not sent");
    return;
  }
  app.send_request(sender::build_register_guild_emblem(std::move(*image)));
  if (const auto* guild = player_guild_of(app)) {
    app.send_request(sender::build_req_guild_emblem_img(guild->guild_id));
  }
}

void on_import_emblem(App& app, EventLoop& /*loop*/, const ev::ImportGuildEmblem& p) {
  const auto read = common::file::read_file(p.file_path);
  if (!read) {
    app.world.windows.chat.add_system(fmt::format("Failed to read emblem '{}'.", p.file_path));
    return;
  }
  upload_emblem(app, emblem_bytes_of(*read), formats::zlib_compress);
}

}  // namespace events::guild_intents

}  // namespace kelvanor::client_core
