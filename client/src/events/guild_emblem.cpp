// Guild emblems: the pictures the server sends, decoded once per guild and
// emblem version into an interface texture and a model texture, and put on
// the skinned models of the units that wear them.
#include "events/guild.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/guild.hpp>
#include <kelvanor/renderer/gr2_model.hpp>
#include <kelvanor/renderer/texture.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {

void App::apply_guild_emblem_to_model(std::uint32_t unit) {
  const auto* entity = game.game_state.world.entities.get(unit);
  if (entity == nullptr || !view.renderer) return;
  auto& renderer = *view.renderer;
  const auto key = game::guild::emblem_model_texture_key(
      entity->guild_id, static_cast<std::int32_t>(entity->emblem_id));
  const auto* emblem = renderer.texture_cache().get(key);
  if (emblem == nullptr) return;
  const auto draw = renderer.skinned_instances().find(unit);
  if (draw == renderer.skinned_instances().end()) return;
  (void)draw->second.set_emblem_texture(*emblem);
}

void App::apply_guild_emblem_to_models(std::uint32_t guild_id, std::uint32_t emblem_id) {
  std::vector<std::uint32_t> wearers;
  for (const auto& unit : game.game_state.world.entities.iter()) {
    const auto id = unit.id;
    if (unit.guild_id == guild_id && unit.emblem_id == emblem_id) wearers.push_back(id);
  }
  for (const auto id : wearers) apply_guild_emblem_to_model(id);
}

namespace events::guild {

namespace {

auto& emblem_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::guild");
  return logger;
}

// Holds at most the newest emblems' textures: the oldest pair, other than
// the one the player's guild shows, gives its two textures up first.
void make_room_for_emblem(App& app) {
  auto& stored = app.event_handling.stored_emblems;
  auto& cache = app.view.renderer->texture_cache();
  const auto& guild = app.game.game_state.guild;
  for (auto it = stored.begin(); stored.size() >= kMaxEmblemTextures && it != stored.end();) {
    const auto [guild_id, version] = *it;
    if (guild && guild->guild_id == static_cast<std::int32_t>(guild_id) &&
        guild->emblem_id == static_cast<std::int32_t>(version)) {
      ++it;
      continue;
    }
    const auto emblem = static_cast<std::int32_t>(version);
    cache.remove(game::guild::emblem_texture_key(guild_id, emblem));
    cache.remove(game::guild::emblem_model_texture_key(guild_id, emblem));
    it = stored.erase(it);
  }
}

// Decodes and stores both textures of the pair; a picture that cannot be
// decoded (or is far larger than an emblem) stores nothing and answers false.
bool store_emblem(App& app, const std::vector<std::uint8_t>& bytes, std::int32_t guild_id,
                  std::int32_t version, const std::string& key, std::string model_key) {
  auto& view = *app.view.renderer;
  auto& cache = view.texture_cache();
  const auto image = renderer::texture::decode_emblem(bytes);
  if (!image) {
    emblem_log()->warn("Failed to decode guild emblem for guild {}", guild_id);
    return false;
  }
  make_room_for_emblem(app);
  insert_interface_texture(view, key, *image);
  auto model = renderer::gr2_model::create_emblem_bind_group(
      view.device(), image->pixels, image->width, image->height, cache, model_key);
  cache.insert(std::move(model_key), std::move(model), image->width, image->height);
  app.event_handling.stored_emblems.emplace_back(static_cast<std::uint32_t>(guild_id),
                                                 static_cast<std::uint32_t>(version));
  return true;
}

}  // namespace

void insert_interface_texture(renderer::Renderer& view, const std::string& key,
                              const renderer::RgbaImage& image) {
  auto& cache = view.texture_cache();
  auto texture = renderer::texture::create_texture_bind_group_from_rgba(
      view.device(), image.pixels, image.width, image.height, cache.layout(), key,
      renderer::gpu::FilterMode::Linear, renderer::gpu::TextureFormat::Rgba8UnormSrgb,
      renderer::gpu::AddressMode::ClampToEdge);
  cache.insert(key, std::move(texture), image.width, image.height);
}

void on_emblem(App& app, EventLoop& /*loop*/, ev::GuildEmblemReceived& p) {
  const auto guild_id = static_cast<std::uint32_t>(p.gdid);
  const auto version = static_cast<std::uint32_t>(p.emblem_version);
  auto& guild = app.game.game_state.guild;
  const bool own = guild && guild->guild_id == p.gdid;
  // Each emblem costs two textures: only one asked for, or the player's own
  // guild's (asked for with the guild's information), is taken.
  auto& requested = app.event_handling.requested_emblems;
  const auto asked = requested.find({guild_id, version});
  const bool waiting = asked != requested.end() && !asked->second;
  if (!waiting && !own) {
    emblem_log()->debug("Ignoring the emblem {} of guild {} nobody asked for", version, guild_id);
    return;
  }
  const auto key = game::guild::emblem_texture_key(guild_id, p.emblem_version);
  auto model_key = game::guild::emblem_model_texture_key(guild_id, p.emblem_version);
  bool refused = false;
  if (app.view.renderer && !app.view.renderer->texture_cache().texture_size(key)) {
    refused = !store_emblem(app, p.image, p.gdid, p.emblem_version, key, std::move(model_key));
  }
  if (waiting) {
    if (refused) {
      asked->second = true;
    } else {
      requested.erase(asked);
    }
  }
  app.apply_guild_emblem_to_models(guild_id, version);
  if (own) {
    guild->emblem_id = p.emblem_version;
    guild->own_emblem = std::move(p.image);
  }
}

}  // namespace events::guild

}  // namespace kelvanor::client_core
