// Which sprite files a unit needs, loading them and keeping the built
// sprites: players from their look, mercenaries from their class, NPCs,
// monsters and homunculi shared per class (or as a skinned model), pets with
// their accessory, and the guild members shown in the guild window.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/game/gr2_model.hpp>
#include <kelvanor/game/sprite_loader.hpp>
#include <kelvanor/game/sprite_path.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace kelvanor::client_core {

namespace {

auto sprite_loading_log() { return common::logger("kelvanor_client::sprites"); }

namespace loader = game::sprite_loader;

// Units of these classes have no sprite of their own.
constexpr std::array<std::uint16_t, 4> kSpritelessClasses{45, 104, 111, 139};

constexpr std::uint32_t kOrcFace = 0x800;
constexpr std::uint32_t kRiding = 0x20;
constexpr std::uint32_t kWeddingBody = 0x1000;
constexpr std::uint32_t kXmasBody = 0x10000;
constexpr std::uint32_t kSummerBody = 0x40000;

// A name table that was never read (no archive) counts as absent.
const game::data_table::NameTable* job_names(const GameState& state) {
  return state.tables.names.names.empty() ? nullptr : &state.tables.names;
}

// A sprite of the body alone.
renderer::EntitySprite body_only(renderer::Renderer& r, formats::spr::SpriteData body) {
  return renderer::sprite::build_entity_sprite(
      r.device(), r.texture_cache().layout(), std::move(body), std::nullopt, std::nullopt,
      std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

// A player's or mercenary's set of sprite files, uploaded as one sprite.
renderer::EntitySprite upload_sprite_set(renderer::Renderer& r, loader::PlayerSpriteSet set) {
  auto& headgears = set.headgears;
  auto sprite = renderer::sprite::build_entity_sprite(
      r.device(), r.texture_cache().layout(), std::move(set.body), std::move(set.head),
      std::move(set.weapon), std::move(set.weapon_trail), std::move(headgears[0]),
      std::move(headgears[1]), std::move(headgears[2]), std::move(set.shield),
      std::move(set.shadow));
  return std::move(sprite).with_layer_order(std::move(set.layer_order));
}

// A player's sprite of that look, read and uploaded afresh.
SharedSprite read_player_sprite(App& app, const loader::PlayerLook& look) {
  auto& state = app.game.game_state;
  auto data = loader::load_player_sprite_data(*app.assets.archive, state.tables.accessories, look,
                                              state.sprites.failed_files);
  if (!data) return nullptr;
  auto built =
      std::make_shared<UnitSprite>(upload_sprite_set(*app.view.renderer, std::move(*data)));
  built->taekwon_pose = game::is_taekwon_job(look.job) ? 1 : 0;
  built->male = look.male ? 1 : 0;
  return built;
}

// The live sprite built for the look; a look whose units have all gone is
// forgotten.
SharedSprite built_look(std::map<loader::PlayerLook, std::weak_ptr<UnitSprite>>& by_look,
                        const loader::PlayerLook& look) {
  const auto it = by_look.find(look);
  if (it == by_look.end()) return nullptr;
  if (auto shared = it->second.lock()) return shared;
  by_look.erase(it);
  return nullptr;
}

// The look the sprite loader builds from a player's parts.
loader::PlayerLook loader_look(std::uint16_t job, std::uint8_t sex, std::uint16_t hair_style,
                               std::uint16_t hair_colour, std::uint16_t clothes_colour,
                               std::uint8_t weapon_type, std::uint16_t weapon,
                               std::uint16_t head_top, std::uint16_t head_mid,
                               std::uint16_t head_bottom, std::uint16_t shield, bool orc_face,
                               bool gm_look) {
  loader::PlayerLook look;
  look.job = job;
  look.male = sex == 1;
  look.hair_style = hair_style;
  look.hair_palette = hair_colour;
  look.body_palette = clothes_colour;
  look.weapon_type = weapon_type;
  look.weapon_view_id = weapon;
  look.headgear_view_ids = {head_top, head_mid, head_bottom};
  look.shield_view_id = shield;
  look.orc_face = orc_face;
  look.game_master = gm_look;
  return look;
}

// The class's body alone: no hair, colours, weapon, headgear or shield.
loader::PlayerLook plain_look(const loader::PlayerLook& look) {
  loader::PlayerLook plain;
  plain.job = look.job;
  plain.male = look.male;
  plain.game_master = look.game_master;
  return plain;
}

}  // namespace

std::uint16_t body_job_for(std::uint16_t job, std::uint32_t option) {
  if ((option & kWeddingBody) != 0) return 22;
  if ((option & kXmasBody) != 0) return 26;
  if ((option & kSummerBody) != 0) return 27;
  if ((option & kRiding) == 0) return job;
  constexpr std::array<std::pair<std::uint16_t, std::uint16_t>, 6> kMounted{
      {{7, 13}, {14, 21}, {4008, 4014}, {4015, 4022}, {4030, 4036}, {4037, 4044}}};
  for (const auto& [walking, mounted] : kMounted) {
    if (job == walking) return mounted;
  }
  return job;
}

void App::attach_sprite(std::uint32_t id, renderer::EntitySprite sprite,
                        std::optional<std::string> cache_key) {
  auto shared = std::make_shared<UnitSprite>(std::move(sprite));
  auto& caches = game.game_state.sprites;
  if (cache_key) caches.by_name[*cache_key] = shared;
  caches.unit_sprites[id] = std::move(shared);
}

void App::load_entity_sprite(std::uint32_t id, game::EntityType type, std::uint16_t class_id,
                             std::uint8_t sex, std::uint16_t hair_style, std::uint16_t weapon,
                             std::uint16_t shield, std::uint16_t head_top, std::uint16_t head_mid,
                             std::uint16_t head_bottom, std::uint16_t hair_colour) {
  if (!assets.archive || !view.renderer) return;
  auto& state = game.game_state;
  const auto& archive = *assets.archive;

  switch (type) {
    case game::EntityType::Player:
      load_player_sprite(id, class_id, sex, hair_style, hair_colour, 0,
                         game::sprite_path::weapon_view_id_to_type(weapon), weapon, head_top,
                         head_mid, head_bottom, shield);
      return;
    case game::EntityType::Mercenary: {
      const auto* names = job_names(state);
      if (names == nullptr) return;
      // Mercenaries of one class look alike: they share one sprite.
      const auto cache_key = "mercenary " + std::to_string(class_id);
      if (const auto it = state.sprites.by_name.find(cache_key);
          it != state.sprites.by_name.end()) {
        state.sprites.unit_sprites[id] = it->second;
        return;
      }
      auto data =
          loader::load_mercenary_sprite_data(archive, *names, class_id, state.sprites.failed_files);
      if (!data) {
        if (state.sprites.mercenaries_without_sprite.first(class_id)) {
          sprite_loading_log()->warn("load_mercenary_sprite: no sprite data for gid={} job={}", id,
                                     class_id);
        }
        return;
      }
      attach_sprite(id, upload_sprite_set(*view.renderer, std::move(*data)), cache_key);
      return;
    }
    case game::EntityType::Npc:
    case game::EntityType::Monster:
    case game::EntityType::Homunculus:
      break;
  }

  const auto* names = job_names(state);
  if (names == nullptr) {
    if (state.sprites.classes_without_names.first(class_id)) {
      sprite_loading_log()->warn("No name table for job {}", class_id);
    }
    return;
  }
  if (const auto name = names->get_name(class_id); name && game::gr2_model::is_gr2_name(*name)) {
    const auto path = game::gr2_model::gr2_model_path(*name);
    if (state.sprites.gr2_assets.contains(path)) {
      spawn_gr2_instance(id, path);
    } else if (assets.model_loader) {
      assets.model_loader->request(id, std::string(*name), path);
    }
    return;
  }
  const auto base = game::sprite_path::entity_sprite_base_path(*names, class_id);
  if (!base) {
    if (std::find(kSpritelessClasses.begin(), kSpritelessClasses.end(), class_id) ==
            kSpritelessClasses.end() &&
        state.sprites.classes_without_sprite.first(class_id)) {
      sprite_loading_log()->warn("No sprite path for id {}", class_id);
    }
    return;
  }
  if (const auto it = state.sprites.by_name.find(*base); it != state.sprites.by_name.end()) {
    state.sprites.unit_sprites[id] = it->second;
    return;
  }
  // A class whose files failed fails again: it is not read twice.
  auto& failed = state.sprites.failed_classes;
  if (failed.contains(class_id)) return;
  auto data =
      loader::load_entity_sprite_data(archive, *names, class_id, state.sprites.failed_files);
  if (!data) {
    (void)failed.first(class_id);
    return;
  }
  attach_sprite(id, body_only(*view.renderer, std::move(data->body)), *base);
}

void App::load_player_sprite(std::uint32_t id, std::uint16_t body_job, std::uint8_t sex,
                             std::uint16_t hair_style, std::uint16_t hair_colour,
                             std::uint16_t clothes_colour, std::uint8_t weapon_type,
                             std::uint16_t weapon, std::uint16_t head_top, std::uint16_t head_mid,
                             std::uint16_t head_bottom, std::uint16_t shield) {
  if (!assets.archive || !view.renderer) return;
  const auto* unit = game.game_state.world.entities.get(id);
  const bool orc_face = unit != nullptr && (unit->effect_state & kOrcFace) != 0;
  const bool gm_look = unit != nullptr && unit->gm_look;
  auto& sprites = game.game_state.sprites;
  const auto look = loader_look(body_job, sex, hair_style, hair_colour, clothes_colour, weapon_type,
                                weapon, head_top, head_mid, head_bottom, shield, orc_face, gm_look);
  // A look that failed fails again: it is neither built nor reported twice.
  if (sprites.failed_looks.contains(look)) return;
  auto sprite = build_player_entity_sprite(body_job, sex, hair_style, hair_colour, clothes_colour,
                                           weapon_type, weapon, head_top, head_mid, head_bottom,
                                           shield, orc_face, gm_look);
  if (!sprite) {
    if (sprites.failed_looks.first(look)) {
      sprite_loading_log()->warn("load_player_sprite: failed to load sprite data for gid={} job={}",
                                 id, body_job);
    }
    return;
  }
  sprites.unit_sprites[id] = std::move(sprite);
}

PlayerLook player_look_of(const game::event::CharacterInfo& character) {
  PlayerLook look;
  look.body = character.class_;
  look.sex = character.sex;
  look.hair_style = character.head;
  look.hair_colour = character.hair_color;
  look.weapon_type = game::sprite_path::weapon_view_id_to_type(character.weapon);
  look.weapon = character.weapon;
  look.head_top = character.head_top;
  look.head_mid = character.head_mid;
  look.head_bottom = character.head_bottom;
  look.shield = character.shield;
  return look;
}

void App::load_player_sprite(std::uint32_t unit_id, const PlayerLook& look) {
  load_player_sprite(unit_id, look.body, look.sex, look.hair_style, look.hair_colour,
                     look.clothes_colour, look.weapon_type, look.weapon, look.head_top,
                     look.head_mid, look.head_bottom, look.shield);
}

SharedSprite App::build_player_entity_sprite(std::uint16_t job, std::uint8_t sex,
                                             std::uint16_t hair_style, std::uint16_t hair_colour,
                                             std::uint16_t clothes_colour, std::uint8_t weapon_type,
                                             std::uint16_t weapon, std::uint16_t head_top,
                                             std::uint16_t head_mid, std::uint16_t head_bottom,
                                             std::uint16_t shield, bool orc_face, bool gm_look) {
  if (!assets.archive || !view.renderer) return nullptr;
  auto look = loader_look(job, sex, hair_style, hair_colour, clothes_colour, weapon_type, weapon,
                          head_top, head_mid, head_bottom, shield, orc_face, gm_look);
  auto& sprites = game.game_state.sprites;
  auto& by_look = sprites.by_look;
  if (auto shared = built_look(by_look, look)) return shared;
  if (by_look.size() >= SpriteCaches::kMaxBuiltLooks) {
    std::erase_if(by_look, [](const auto& entry) { return entry.second.expired(); });
    if (by_look.size() >= SpriteCaches::kMaxBuiltLooks) {
      if (!std::exchange(sprites.look_bound_reported, true)) {
        sprite_loading_log()->warn(
            "{} player looks built: further looks show their class's plain sprite", by_look.size());
      }
      look = plain_look(look);
      if (auto shared = built_look(by_look, look)) return shared;
    }
  }
  auto built = read_player_sprite(*this, look);
  if (!built) return nullptr;
  by_look.insert_or_assign(look, built);
  return built;
}

void App::reload_player_sprite(std::uint32_t id) {
  const auto* unit = game.game_state.world.entities.get(id);
  if (unit == nullptr) return;
  const auto u = *unit;
  // The unit's own weapon type: an equip answer changes it alone, and the
  // hand look of two weapons is a type no single view id gives.
  load_player_sprite(id, body_job_for(u.class_, u.effect_state), u.sex, u.hair, u.hair_colour,
                     u.clothes_colour, u.weapon_type, u.weapon, u.head_top, u.head_mid,
                     u.head_bottom, u.shield);
}

void App::load_pet_sprite(std::uint32_t id, std::uint16_t class_id, std::uint16_t accessory) {
  auto as_monster = [&] {
    load_entity_sprite(id, game::EntityType::Monster, class_id, 0, 0, 0, 0, 0, 0, 0, 0);
  };
  const auto act = pet_accessory_act_path(accessory);
  if (!act) {
    as_monster();
    return;
  }
  auto& state = game.game_state;
  const std::string act_path(*act);
  if (const auto it = state.sprites.by_name.find(act_path); it != state.sprites.by_name.end()) {
    state.sprites.unit_sprites[id] = it->second;
    return;
  }
  if (!assets.archive || !view.renderer) return;
  const auto* names = job_names(state);
  const auto base = names != nullptr ? game::sprite_path::entity_sprite_base_path(*names, class_id)
                                     : std::nullopt;
  if (!base) {
    as_monster();
    return;
  }
  auto data = loader::load_sprite_data(*assets.archive, *base + ".spr", act_path,
                                       state.sprites.failed_files);
  if (!data) {
    as_monster();
    return;
  }
  attach_sprite(id, body_only(*view.renderer, std::move(*data)), act_path);
}

void App::load_guild_member_sprites() {
  auto& state = game.game_state;
  auto& held = state.sprites.guild_member_sprites;
  if (!state.guild) {
    held.clear();
    return;
  }
  // The old set stays until the new one is built: a look it holds is shared
  // by the new set, not read and uploaded again.
  common::ServerKeyedMap<std::uint32_t, std::shared_ptr<UnitSprite>> built;
  const auto& units = state.world.entities;
  for (const auto& member : state.guild->members) {
    const auto* unit = units.get(member.char_id);
    if (unit == nullptr) unit = units.get(units.resolve_key(member.account_id));
    // The member list carries its look as the raw bits of signed fields: a
    // negative one counts as 0.
    const auto look = [](std::uint16_t bits) {
      return static_cast<std::uint16_t>(std::max<std::int16_t>(static_cast<std::int16_t>(bits), 0));
    };
    const auto sex = unit != nullptr ? unit->sex : static_cast<std::uint8_t>(look(member.sex));
    auto sprite = build_player_entity_sprite(
        look(member.class_), sex, look(member.head), look(member.head_palette), 0,
        game::sprite_path::kNoWeapon, 0, 0, 0, 0, 0, false, false);
    if (sprite) built[member.char_id] = std::move(sprite);
  }
  held = std::move(built);
}

std::vector<std::uint32_t> App::units_missing_sprites() const {
  const auto& state = game.game_state;
  const auto player = state.world.entities.player_id();
  std::vector<std::uint32_t> out;
  for (const auto& unit : state.world.entities.iter()) {
    const auto id = unit.id;
    if (player && *player == id) continue;
    if (state.sprites.unit_sprites.contains(id) || state.sprites.gr2_instances.contains(id) ||
        state.sprites.no_model.contains(id)) {
      continue;
    }
    if (assets.model_loader && assets.model_loader->is_waiting(id)) continue;
    out.push_back(id);
  }
  return out;
}

void App::load_missing_entity_sprites() {
  for (const auto id : units_missing_sprites()) {
    const auto* unit = game.game_state.world.entities.get(id);
    if (unit == nullptr) continue;
    const auto u = *unit;
    sprite_loading_log()->info("Retrying sprite load for entity gid={} job={} type={}", id,
                               u.class_, u.type);
    load_entity_sprite(id, u.type, u.class_, u.sex, u.hair, u.weapon, u.shield, u.head_top,
                       u.head_mid, u.head_bottom, u.hair_colour);
  }
}

void App::spawn_gr2_instance(std::uint32_t unit, std::string_view path) {
  auto& sprites = game.game_state.sprites;
  const std::string key(path);
  const auto asset = sprites.gr2_assets.find(key);
  if (asset == sprites.gr2_assets.end() || !view.renderer) return;
  auto& renderer = *view.renderer;
  const auto model = renderer.skinned_assets().find(key);
  if (model == renderer.skinned_assets().end()) return;
  renderer.skinned_instances().insert_or_assign(
      unit, renderer::Gr2ModelDraw(renderer.device(), renderer.skinned_pipeline(), model->second));
  sprites.gr2_instances.insert_or_assign(unit, game::gr2_model::Gr2ModelInstance(asset->second));
  apply_guild_emblem_to_model(unit);
}

}  // namespace kelvanor::client_core
