// Reads the sprites of a unit from the game-data archive and decodes them,
// ready for upload: a player's body, head and optional layers with the
// layer order, a mercenary's similar set, the body and shadow of NPCs,
// monsters and homunculi, and the fixed sprites the client draws (cursors,
// shadow, emotions, digits, the miss message, status overlays).
//
// Every sprite is an SPR image file and an ACT animation file. The loaders
// decide which files are required, which fallbacks are tried and which
// palette recolours a body or a head. Nothing is cached here.
// Threads: the main thread; the archive is read synchronously.
// Failure: loaders never throw. A missing or broken sprite is none, with a
// warning at target "kelvanor_game::sprite_loader" (once per file in the
// caller's `ReportedFiles`, however many looks name it, and the file is not
// read again in the frame it failed); a set whose required
// body fails is none; a missing or short palette leaves the sprite in its own
// colours.
#pragma once

#include <kelvanor/common/reported_once.hpp>
#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/formats/imf.hpp>
#include <kelvanor/formats/spr.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvanor::formats::grf {
class GrfArchive;
}  // namespace kelvanor::formats::grf

namespace kelvanor::game::data_table {
struct AccessoryTable;
struct NameTable;
}  // namespace kelvanor::game::data_table

namespace kelvanor::game::sprite_loader {

using formats::grf::GrfArchive;
using formats::imf::ImfLayerOrder;
using formats::spr::SpriteData;

// The sprite files found missing or broken. Every loader takes it from a
// caller that lives for the run, so that a file however often named is
// warned about once, and read again at most once a frame: however many
// units, items or effects name it in one frame, it fails once, and a mended
// loose file shows the next frame.
class ReportedFiles {
 public:
  // A new frame: the files that failed may be read again.
  void next_frame() { failed_now_.clear(); }
  // Whether `path` failed in this frame (it is then not read again).
  [[nodiscard]] bool failing(std::string_view path) const { return failed_now_.contains(path); }
  // `path` failed: true the first time in the run (the caller warns then).
  [[nodiscard]] bool first(std::string_view path) {
    if (!failed_now_.contains(path)) failed_now_.emplace(path);
    return warned_.first(path);
  }
  // Whether `path` was warned about.
  [[nodiscard]] bool contains(std::string_view path) const { return warned_.contains(path); }

 private:
  common::ReportedOnce<std::string> warned_;
  common::ServerKeyedSet<std::string> failed_now_;
};

// A player's or mercenary's layered sprite.
struct PlayerSpriteSet {
  SpriteData body;
  std::optional<SpriteData> head;
  std::optional<SpriteData> weapon;
  // The weapon's swing trail, or the kick glow of the taekwon jobs.
  std::optional<SpriteData> weapon_trail;
  // In the order the caller passed their view ids.
  std::array<std::optional<SpriteData>, 3> headgears;
  std::optional<SpriteData> shield;
  std::optional<SpriteData> shadow;
  std::optional<ImfLayerOrder> layer_order;
};

// An NPC's, monster's or homunculus's sprite.
struct EntitySpriteSet {
  SpriteData body;
  std::optional<SpriteData> shadow;
};

// The job a mounted body is the rider of (13, 21, 4014, 4022, 4036, 4044
// give 7, 14, 4008, 4015, 4030, 4037); none for any other number.
[[nodiscard]] std::optional<std::uint16_t> unmounted_job(std::uint16_t job);

[[nodiscard]] std::optional<SpriteData> load_sprite_data(const GrfArchive& archive,
                                                         std::string_view spr_path,
                                                         std::string_view act_path,
                                                         ReportedFiles& reported);
// The ACT path is the SPR path with a final ".spr" replaced by ".act" (or
// ".act" appended).
[[nodiscard]] std::optional<SpriteData> load_sprite_data_from_spr(const GrfArchive& archive,
                                                                  std::string_view spr_path,
                                                                  ReportedFiles& reported);
// Loads base + ".spr" and base + ".act" only when the ACT file exists;
// otherwise none without a log line.
[[nodiscard]] std::optional<SpriteData> load_if_present(const GrfArchive& archive,
                                                        std::string_view base_path,
                                                        ReportedFiles& reported);

// Palette 0 keeps the sprite's own colours.
[[nodiscard]] std::optional<SpriteData> load_body_sprite(const GrfArchive& archive,
                                                         std::uint16_t job, bool male,
                                                         std::uint16_t body_palette,
                                                         ReportedFiles& reported);
// With the orc face the hair style and palette are ignored.
[[nodiscard]] std::optional<SpriteData> load_head_sprite(const GrfArchive& archive,
                                                         std::uint16_t hair_style,
                                                         std::uint16_t job, bool male,
                                                         std::uint16_t hair_palette, bool orc_face,
                                                         ReportedFiles& reported);
// The weapon type is `weapon_view_id_to_type` of the view id (255 = none).
[[nodiscard]] std::optional<SpriteData> load_weapon_sprite(const GrfArchive& archive,
                                                           std::uint16_t job, bool male,
                                                           std::uint8_t weapon_type,
                                                           std::uint16_t weapon_view_id,
                                                           ReportedFiles& reported);
[[nodiscard]] std::optional<SpriteData> load_weapon_trail_sprite(const GrfArchive& archive,
                                                                 std::uint16_t job, bool male,
                                                                 std::uint8_t weapon_type,
                                                                 std::uint16_t weapon_view_id,
                                                                 ReportedFiles& reported);
[[nodiscard]] std::optional<SpriteData> load_shield_sprite(const GrfArchive& archive,
                                                           std::uint16_t shield_view_id,
                                                           std::uint16_t job, bool male,
                                                           ReportedFiles& reported);
[[nodiscard]] std::optional<SpriteData> load_headgear_sprite(const GrfArchive& archive,
                                                             std::string_view accessory_name,
                                                             bool male, ReportedFiles& reported);
// A file that cannot be read gives none without a log line.
[[nodiscard]] std::optional<ImfLayerOrder> read_layer_order(const GrfArchive& archive,
                                                            std::string_view imf_path,
                                                            ReportedFiles& reported);
// The job's layer order, falling back to the job it is based on.
[[nodiscard]] std::optional<ImfLayerOrder> load_layer_order(const GrfArchive& archive,
                                                            std::uint16_t job, bool male,
                                                            ReportedFiles& reported);

struct PlayerLook {
  std::uint16_t job = 0;
  bool male = false;
  std::uint16_t hair_style = 0;
  std::uint16_t hair_palette = 0;
  std::uint16_t body_palette = 0;
  std::uint8_t weapon_type = 255;
  std::uint16_t weapon_view_id = 0;
  std::array<std::uint16_t, 3> headgear_view_ids{};
  std::uint16_t shield_view_id = 0;
  bool orc_face = false;
  bool game_master = false;

  friend auto operator<=>(const PlayerLook&, const PlayerLook&) = default;
};

[[nodiscard]] std::optional<PlayerSpriteSet> load_player_sprite_data(
    const GrfArchive& archive, const data_table::AccessoryTable& accessories,
    const PlayerLook& look, ReportedFiles& reported);
[[nodiscard]] std::optional<PlayerSpriteSet> load_mercenary_sprite_data(
    const GrfArchive& archive, const data_table::NameTable& names, std::uint16_t class_id,
    ReportedFiles& reported);
[[nodiscard]] std::optional<EntitySpriteSet> load_entity_sprite_data(
    const GrfArchive& archive, const data_table::NameTable& names, std::uint16_t class_id,
    ReportedFiles& reported);

// --- fixed sprites ---

[[nodiscard]] std::optional<SpriteData> load_cursor_sprite(const GrfArchive& archive,
                                                           ReportedFiles& reported);
[[nodiscard]] std::optional<SpriteData> load_shadow_sprite(const GrfArchive& archive,
                                                           ReportedFiles& reported);
[[nodiscard]] std::optional<SpriteData> load_emotion_sprite(const GrfArchive& archive,
                                                            ReportedFiles& reported);
[[nodiscard]] std::optional<SpriteData> load_rank_font_sprite(const GrfArchive& archive,
                                                              ReportedFiles& reported);
[[nodiscard]] std::optional<SpriteData> load_time_font_sprite(const GrfArchive& archive,
                                                              ReportedFiles& reported);
[[nodiscard]] std::optional<SpriteData> load_damage_number_sprite(const GrfArchive& archive,
                                                                  ReportedFiles& reported);
[[nodiscard]] std::optional<SpriteData> load_damage_miss_msg_sprite(const GrfArchive& archive,
                                                                    ReportedFiles& reported);
// Kinds 0 stun, 1 sleep, 2 curse, 3 frozen; any other kind gives none.
[[nodiscard]] std::optional<SpriteData> load_status_overlay_sprite(const GrfArchive& archive,
                                                                   std::uint8_t kind,
                                                                   ReportedFiles& reported);

}  // namespace kelvanor::game::sprite_loader
