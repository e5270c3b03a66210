#include <kelvanor/common/log.hpp>
#include <kelvanor/common/reported_once.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/game/data_table/message_tables.hpp>
#include <kelvanor/game/sprite_loader.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/profiling/debug.hpp>

#include <string>
#include <utility>
#include <vector>

namespace kelvanor::game::sprite_loader {
namespace {

using formats::FormatError;
using Palette = std::array<std::uint8_t, formats::spr::kPaletteSize>;

constexpr std::string_view kShadowBase = "data/sprite/shadow";
constexpr std::string_view kOrcFace = "data/sprite/이팩트/orcface";
constexpr std::string_view kTrailSuffix = "_검광";

std::shared_ptr<spdlog::logger> log() { return common::logger("kelvanor_game::sprite_loader"); }

// A sprite file that is missing or broken stays so for the run: every look
// that names it again would log it again, so each path is warned about once
// in the caller's set (every time without one).
template <class... Args>
void warn_once_for(ReportedFiles& reported, std::string_view path, fmt::format_string<Args...> text,
                   Args&&... args) {
  if (!reported.first(path)) return;
  log()->warn(text, std::forward<Args>(args)...);
}

std::string with(std::string_view base, std::string_view extension) {
  std::string path(base);
  path += extension;
  return path;
}

struct SpriteFiles {
  formats::spr::SprFile spr;
  formats::act::ActFile act;
};

// Reads and parses the two files of a sprite; a file that fails is warned
// about once.
std::optional<SpriteFiles> read_files(const GrfArchive& archive, std::string_view spr_path,
                                      std::string_view act_path, ReportedFiles& reported) {
  // What failed this frame fails again: it is not read for every unit.
  if (reported.failing(spr_path) || reported.failing(act_path)) return std::nullopt;
  auto spr_bytes = archive.read_file(spr_path);
  if (!spr_bytes) {
    warn_once_for(reported, spr_path, "Failed to read SPR {}: {}", spr_path,
                  spr_bytes.error().to_string());
    return std::nullopt;
  }
  auto spr = formats::spr::SprFile::parse(*spr_bytes);
  if (!spr) {
    warn_once_for(reported, spr_path, "Failed to parse SPR {}: {}", spr_path,
                  spr.error().to_string());
    return std::nullopt;
  }
  auto act_bytes = archive.read_file(act_path);
  if (!act_bytes) {
    warn_once_for(reported, act_path, "Failed to read ACT {}: {}", act_path,
                  act_bytes.error().to_string());
    return std::nullopt;
  }
  auto act = formats::act::ActFile::parse(*act_bytes);
  if (!act) {
    warn_once_for(reported, act_path, "Failed to parse ACT {}: {}", act_path,
                  act.error().to_string());
    return std::nullopt;
  }
  return SpriteFiles{std::move(*spr), std::move(*act)};
}

// Converts the pictures, with `palette` in place of the file's own when
// given.
std::optional<SpriteData> convert(std::string_view spr_path, SpriteFiles files,
                                  const std::optional<Palette>& palette, ReportedFiles& reported) {
  // Indexed pictures with no palette at all cannot be converted: the file
  // is as unusable as one that does not parse.
  auto images = palette ? files.spr.to_rgba_images_with_palette(formats::spr::PaletteView(*palette))
                        : files.spr.to_rgba_images();
  if (!images) {
    warn_once_for(reported, spr_path, "Failed to parse SPR {}: {}", spr_path,
                  images.error().to_string());
    return std::nullopt;
  }
  SpriteData data{std::move(images->images), std::move(files.act), images->indexed_image_count};
  if (profiling::debug::trace_texture_load()) {
    log()->info("Loaded sprite: {} ({} indexed + {} rgba, {} actions)", spr_path,
                data.indexed_image_count, data.images.size() - data.indexed_image_count,
                data.act.actions.size());
  }
  return data;
}

// The first 1024 bytes of a palette file; none (with a warning) when it is
// missing or short.
enum class PaletteOf { Body, Head };

std::optional<Palette> read_palette(const GrfArchive& archive, const std::string& path,
                                    PaletteOf of, ReportedFiles& reported) {
  if (reported.failing(path)) return std::nullopt;
  const auto bytes = archive.read_file(path);
  if (!bytes) {
    if (of == PaletteOf::Body) {
      warn_once_for(reported, path, "Body palette not found: {}", path);
    } else {
      warn_once_for(reported, path, "Head palette not found: {}", path);
    }
    return std::nullopt;
  }
  if (bytes->size() < formats::spr::kPaletteSize) {
    warn_once_for(reported, path, "Failed to parse palette {}: {}", path,
                  FormatError::unexpected_eof().to_string());
    return std::nullopt;
  }
  Palette palette;
  std::copy_n(bytes->begin(), palette.size(), palette.begin());
  return palette;
}

bool is_dual_weapon(std::uint8_t type) { return type >= 26 && type <= 31; }

// View ids above 1099 are item ids with a file of their own.
bool has_item_sprite(std::uint8_t type, std::uint16_t view_id) {
  return !is_dual_weapon(type) && view_id > 1099;
}

std::optional<SpriteData> load_base(const GrfArchive& archive, std::string_view base,
                                    ReportedFiles& reported) {
  return load_sprite_data(archive, with(base, ".spr"), with(base, ".act"), reported);
}

std::optional<SpriteData> load_headgears(const GrfArchive& archive,
                                         const data_table::AccessoryTable& accessories,
                                         std::uint16_t view_id, bool male,
                                         ReportedFiles& reported) {
  if (view_id == 0) return std::nullopt;
  const auto found = accessories.names.find(view_id);
  if (found == accessories.names.end()) return std::nullopt;
  return load_headgear_sprite(archive, found->second, male, reported);
}

}  // namespace

std::optional<std::uint16_t> unmounted_job(std::uint16_t job) {
  switch (job) {
    case 13:
      return 7;
    case 21:
      return 14;
    case 4014:
      return 4008;
    case 4022:
      return 4015;
    case 4036:
      return 4030;
    case 4044:
      return 4037;
    default:
      return std::nullopt;
  }
}

std::optional<SpriteData> load_sprite_data(const GrfArchive& archive, std::string_view spr_path,
                                           std::string_view act_path, ReportedFiles& reported) {
  auto files = read_files(archive, spr_path, act_path, reported);
  if (!files) return std::nullopt;
  return convert(spr_path, std::move(*files), std::nullopt, reported);
}

std::optional<SpriteData> load_sprite_data_from_spr(const GrfArchive& archive,
                                                    std::string_view spr_path,
                                                    ReportedFiles& reported) {
  std::string act_path(spr_path);
  if (act_path.ends_with(".spr")) act_path.resize(act_path.size() - 4);
  act_path += ".act";
  return load_sprite_data(archive, spr_path, act_path, reported);
}

std::optional<SpriteData> load_if_present(const GrfArchive& archive, std::string_view base_path,
                                          ReportedFiles& reported) {
  const auto act_path = with(base_path, ".act");
  if (!archive.file_exists(act_path)) return std::nullopt;
  return load_sprite_data(archive, with(base_path, ".spr"), act_path, reported);
}

std::optional<SpriteData> load_body_sprite(const GrfArchive& archive, std::uint16_t job, bool male,
                                           std::uint16_t body_palette, ReportedFiles& reported) {
  const auto base = sprite_path::body_sprite_path(job, male);
  const auto spr_path = with(base, ".spr");
  auto files = read_files(archive, spr_path, with(base, ".act"), reported);
  if (!files) return std::nullopt;
  std::optional<Palette> palette;
  if (body_palette != 0) {
    palette = read_palette(archive, sprite_path::body_palette_path(job, male, body_palette),
                           PaletteOf::Body, reported);
  }
  return convert(spr_path, std::move(*files), palette, reported);
}

std::optional<SpriteData> load_head_sprite(const GrfArchive& archive, std::uint16_t hair_style,
                                           std::uint16_t job, bool male, std::uint16_t hair_palette,
                                           bool orc_face, ReportedFiles& reported) {
  const auto base =
      orc_face ? std::string(kOrcFace) : sprite_path::head_sprite_path(hair_style, male);
  if (orc_face) hair_palette = 0;
  const auto spr_path = with(base, ".spr");
  auto files = read_files(archive, spr_path, with(base, ".act"), reported);
  if (!files) return std::nullopt;
  std::optional<Palette> palette;
  if (hair_palette != 0) {
    palette =
        read_palette(archive, sprite_path::head_palette_path(hair_style, job, male, hair_palette),
                     PaletteOf::Head, reported);
  }
  return convert(spr_path, std::move(*files), palette, reported);
}

std::optional<SpriteData> load_weapon_sprite(const GrfArchive& archive, std::uint16_t job,
                                             bool male, std::uint8_t weapon_type,
                                             std::uint16_t weapon_view_id,
                                             ReportedFiles& reported) {
  if (has_item_sprite(weapon_type, weapon_view_id)) {
    if (auto sprite = load_if_present(
            archive, sprite_path::weapon_item_sprite_path(job, male, weapon_view_id), reported)) {
      return sprite;
    }
  }
  if (auto sprite =
          load_base(archive, sprite_path::weapon_sprite_path(job, male, weapon_type), reported)) {
    return sprite;
  }
  if (const auto unmounted = unmounted_job(job)) {
    return load_weapon_sprite(archive, *unmounted, male, weapon_type, weapon_view_id, reported);
  }
  if (const auto base_job = sprite_path::transcendent_to_base_class(job)) {
    return load_base(archive,
                     sprite_path::weapon_sprite_path(static_cast<std::uint16_t>(base_job->value()),
                                                     male, weapon_type),
                     reported);
  }
  return std::nullopt;
}

std::optional<SpriteData> load_weapon_trail_sprite(const GrfArchive& archive, std::uint16_t job,
                                                   bool male, std::uint8_t weapon_type,
                                                   std::uint16_t weapon_view_id,
                                                   ReportedFiles& reported) {
  if (has_item_sprite(weapon_type, weapon_view_id)) {
    if (const auto item_path =
            sprite_path::weapon_item_trail_sprite_path(job, male, weapon_view_id, weapon_type)) {
      if (auto sprite = load_if_present(archive, *item_path, reported)) return sprite;
    }
  }
  const auto path = sprite_path::weapon_trail_sprite_path(job, male, weapon_type);
  if (!path) return std::nullopt;
  if (auto sprite = load_base(archive, *path, reported)) return sprite;
  if (const auto unmounted = unmounted_job(job)) {
    return load_weapon_trail_sprite(archive, *unmounted, male, weapon_type, weapon_view_id,
                                    reported);
  }
  if (const auto base_job = sprite_path::transcendent_to_base_class(job)) {
    const auto base_path = sprite_path::weapon_trail_sprite_path(
        static_cast<std::uint16_t>(base_job->value()), male, weapon_type);
    if (base_path) return load_base(archive, *base_path, reported);
  }
  return std::nullopt;
}

std::optional<SpriteData> load_shield_sprite(const GrfArchive& archive,
                                             std::uint16_t shield_view_id, std::uint16_t job,
                                             bool male, ReportedFiles& reported) {
  if (const auto path = sprite_path::shield_sprite_path(shield_view_id, job, male)) {
    if (auto sprite = load_base(archive, *path, reported)) {
      log()->debug("load_shield_sprite: view_id={} path={}", shield_view_id, *path);
      return sprite;
    }
  }
  const auto numeric = sprite_path::shield_sprite_path_numeric(shield_view_id, job, male);
  if (auto sprite = load_base(archive, numeric, reported)) {
    log()->debug("load_shield_sprite: view_id={} numeric_path={} loaded={}", shield_view_id,
                 numeric, true);
    return sprite;
  }
  if (const auto unmounted = unmounted_job(job)) {
    return load_shield_sprite(archive, shield_view_id, *unmounted, male, reported);
  }
  return std::nullopt;
}

std::optional<SpriteData> load_headgear_sprite(const GrfArchive& archive,
                                               std::string_view accessory_name, bool male,
                                               ReportedFiles& reported) {
  return load_base(archive, sprite_path::headgear_sprite_path(accessory_name, male), reported);
}

std::optional<ImfLayerOrder> read_layer_order(const GrfArchive& archive, std::string_view imf_path,
                                              ReportedFiles& reported) {
  const auto bytes = archive.read_file(imf_path);
  if (!bytes) return std::nullopt;
  const auto file = formats::imf::ImfFile::parse(*bytes);
  if (!file) {
    warn_once_for(reported, imf_path, "Failed to parse IMF {}: {}", imf_path,
                  file.error().to_string());
    return std::nullopt;
  }
  return ImfLayerOrder::from_file(*file);
}

std::optional<ImfLayerOrder> load_layer_order(const GrfArchive& archive, std::uint16_t job,
                                              bool male, ReportedFiles& reported) {
  // Each retry moves to a job outside the retried range, so this ends.
  while (true) {
    if (auto order = read_layer_order(archive, sprite_path::imf_path(job, male), reported))
      return order;
    const std::uint32_t base = job == 4045 ? 23 : job >= 4023 && job <= 4044 ? job - 4023u : job;
    if (base >= 4001 && base - 4001 <= 21) {
      job = static_cast<std::uint16_t>(base - 4001);
    } else if (base == 4047 || base == 4048) {
      job = 4046;
    } else if (base == 26 || base == 27) {
      job = 22;
    } else {
      return std::nullopt;
    }
  }
}

std::optional<PlayerSpriteSet> load_player_sprite_data(
    const GrfArchive& archive, const data_table::AccessoryTable& accessories,
    const PlayerLook& look, ReportedFiles& reported) {
  auto head = load_head_sprite(archive, look.hair_style, look.job, look.male, look.hair_palette,
                               look.orc_face, reported);
  std::optional<PlayerSpriteSet> set;
  if (!look.game_master) {
    auto body = load_body_sprite(archive, look.job, look.male, look.body_palette, reported);
    if (!body) return std::nullopt;
    set.emplace(PlayerSpriteSet{std::move(*body), std::move(head), {}, {}, {}, {}, {}, {}});
    auto weapon_type = look.weapon_type;
    // Wedding and seasonal outfits carry no weapon.
    if (look.job == 22 || look.job == 26 || look.job == 27) weapon_type = sprite_path::kNoWeapon;
    if (is_taekwon_job(look.job)) {
      set->weapon_trail = load_if_present(
          archive, sprite_path::kick_glow_sprite_path(look.job, look.male), reported);
    } else if (weapon_type != sprite_path::kNoWeapon) {
      set->weapon = load_weapon_sprite(archive, look.job, look.male, weapon_type,
                                       look.weapon_view_id, reported);
      if (set->weapon) {
        set->weapon_trail = load_weapon_trail_sprite(archive, look.job, look.male, weapon_type,
                                                     look.weapon_view_id, reported);
      }
    }
  } else {
    auto body = load_sprite_data_from_spr(
        archive, with(sprite_path::gm_body_sprite_path(look.male), ".spr"), reported);
    if (!body) return std::nullopt;
    set.emplace(PlayerSpriteSet{std::move(*body), std::move(head), {}, {}, {}, {}, {}, {}});
    set->weapon = load_sprite_data_from_spr(
        archive, with(sprite_path::gm_weapon_sprite_path(look.male), ".spr"), reported);
  }
  for (std::size_t i = 0; i < set->headgears.size(); ++i) {
    set->headgears[i] =
        load_headgears(archive, accessories, look.headgear_view_ids[i], look.male, reported);
  }
  if (!look.game_master) {
    if (look.shield_view_id != 0) {
      set->shield = load_shield_sprite(archive, look.shield_view_id, look.job, look.male, reported);
    }
    set->shadow = load_shadow_sprite(archive, reported);
    set->layer_order = load_layer_order(archive, look.job, look.male, reported);
  } else {
    set->shadow = load_shadow_sprite(archive, reported);
  }
  return set;
}

std::optional<PlayerSpriteSet> load_mercenary_sprite_data(const GrfArchive& archive,
                                                          const data_table::NameTable& names,
                                                          std::uint16_t class_id,
                                                          ReportedFiles& reported) {
  const auto name = names.get_name(class_id);
  if (!name) return std::nullopt;
  const bool male = !(name->size() > 2 && name->starts_with("여"));
  auto body = load_base(archive, sprite_path::mercenary_sprite_path(*name), reported);
  if (!body) return std::nullopt;
  PlayerSpriteSet set{std::move(*body), {}, {}, {}, {}, {}, {}, {}};
  set.head = load_head_sprite(archive, static_cast<std::uint16_t>(class_id % 23 + 1), class_id,
                              male, 0, false, reported);
  set.shadow = load_shadow_sprite(archive, reported);
  if (const auto weapon_path = sprite_path::mercenary_weapon_sprite_path(*name)) {
    set.weapon = load_base(archive, *weapon_path, reported);
    if (set.weapon)
      set.weapon_trail = load_base(archive, *weapon_path + std::string(kTrailSuffix), reported);
  }
  if (const auto imf = sprite_path::mercenary_imf_path(*name)) {
    set.layer_order = read_layer_order(archive, *imf, reported);
  }
  return set;
}

std::optional<EntitySpriteSet> load_entity_sprite_data(const GrfArchive& archive,
                                                       const data_table::NameTable& names,
                                                       std::uint16_t class_id,
                                                       ReportedFiles& reported) {
  const auto base = sprite_path::entity_sprite_base_path(names, class_id);
  if (!base) return std::nullopt;
  auto body = load_base(archive, *base, reported);
  if (!body) return std::nullopt;
  return EntitySpriteSet{std::move(*body), load_shadow_sprite(archive, reported)};
}

std::optional<SpriteData> load_cursor_sprite(const GrfArchive& archive, ReportedFiles& reported) {
  return load_base(archive, "data/sprite/cursors", reported);
}

std::optional<SpriteData> load_shadow_sprite(const GrfArchive& archive, ReportedFiles& reported) {
  return load_base(archive, kShadowBase, reported);
}

std::optional<SpriteData> load_emotion_sprite(const GrfArchive& archive, ReportedFiles& reported) {
  return load_base(archive, "data/sprite/이팩트/emotion", reported);
}

std::optional<SpriteData> load_rank_font_sprite(const GrfArchive& archive,
                                                ReportedFiles& reported) {
  return load_base(archive, "data/sprite/이팩트/rankfont", reported);
}

std::optional<SpriteData> load_time_font_sprite(const GrfArchive& archive,
                                                ReportedFiles& reported) {
  return load_base(archive, "data/sprite/이팩트/timefont", reported);
}

std::optional<SpriteData> load_damage_number_sprite(const GrfArchive& archive,
                                                    ReportedFiles& reported) {
  return load_base(archive, "data/sprite/이팩트/숫자", reported);
}

std::optional<SpriteData> load_damage_miss_msg_sprite(const GrfArchive& archive,
                                                      ReportedFiles& reported) {
  return load_base(archive, "data/sprite/이팩트/msg", reported);
}

std::optional<SpriteData> load_status_overlay_sprite(const GrfArchive& archive, std::uint8_t kind,
                                                     ReportedFiles& reported) {
  constexpr std::string_view kOverlays[] = {
      "data/sprite/이팩트/status-stun",
      "data/sprite/이팩트/status-sleep",
      "data/sprite/이팩트/status-curse",
      "data/sprite/이팩트/얼음땡",
  };
  if (kind >= std::size(kOverlays)) return std::nullopt;
  return load_base(archive, kOverlays[kind], reported);
}

}  // namespace kelvanor::game::sprite_loader
