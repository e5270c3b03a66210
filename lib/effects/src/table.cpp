#include <kelvanor/effects/table.hpp>
#include "effect_kinds.hpp"

#include "kinds/chemical.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <tuple>

namespace kelvanor::effects::table {
namespace {

using models::enums::EffectId;

// Row types of the generated tables (data/*.tsv), fields in column order.
using kinds::kFixedProcedural;
using kinds::kHybrid;
using kinds::kNoVisual;
using kinds::kSecondProcedural;
struct DurationRow {
  EffectId id;
  std::uint32_t ms;
};
struct AliasRow {
  EffectId id;
  std::span<const std::string_view> names;
};
struct SpriteRow {
  EffectId id;
  std::string_view sprite;
  std::uint64_t action;
  float scale;
  float frame_ticks;
  float y_offset;
  bool looping;
  bool additive;
  // Bytes over 255.
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  std::uint8_t alpha;
};
enum class AlphaKeys : std::uint8_t { None, Firefly };
struct AlphaKeyRow {
  std::uint32_t frame;
  // Bytes over 255.
  std::uint32_t alpha;
  std::uint32_t peak;
};
struct EmitterRow {
  EffectId id;
  // 0: a single burst.
  std::uint32_t repeat_frames;
  std::uint32_t first_turn_min;
  std::uint32_t first_turn_max;
  std::uint32_t turn_every_min;
  std::uint32_t turn_every_max;
  float turn_degrees;
  std::uint8_t wander;
  AlphaKeys alpha_keys;
  std::uint32_t count_min;
  std::uint32_t count_max;
  float speed_min;
  float speed_max;
  bool spread;
  float elevation_min;
  float elevation_max;
  float life_ms;
  float size;
  float alpha;
  float frame_delay;
  float y_offset;
  float radius;
  float gravity;
  bool follow;
  bool shrink;
  bool twinkle;
  bool body_flash;
  std::uint32_t flash_first;
  std::uint32_t flash_last;
  std::string_view sprite;
};

#include "effect_durations_table.inc"
#include "particle_emitters_table.inc"
#include "sprite_effects_table.inc"
#include "str_aliases_table.inc"

constexpr std::uint8_t kFullByte = 255;

constexpr auto kFireflyKeyframes = [] {
  std::array<entry::AlphaKeyframe, std::size(kFireflyAlphaKeys)> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto& row = kFireflyAlphaKeys[i];
    keys[i] = {row.frame, static_cast<float>(row.alpha) / 255.0f,
               static_cast<float>(row.peak) / 255.0f};
  }
  return keys;
}();

constexpr entry::Particle to_particle(const EmitterRow& row, std::uint32_t duration_ms) {
  entry::Particle p;
  if (row.repeat_frames != 0) p.repeat_period = row.repeat_frames;
  p.first_wander_delay = {row.first_turn_min, row.first_turn_max};
  p.wander_period = {row.turn_every_min, row.turn_every_max};
  p.wander_jitter = row.turn_degrees;
  p.wander_mode = row.wander;
  if (row.alpha_keys == AlphaKeys::Firefly) p.alpha_keyframes = kFireflyKeyframes;
  p.count = {row.count_min, row.count_max};
  p.speed = {row.speed_min, row.speed_max};
  p.random_direction = row.spread;
  p.elevation = {row.elevation_min, row.elevation_max};
  p.particle_life = row.life_ms;
  p.size = row.size;
  p.base_alpha = row.alpha;
  p.frame_delay = row.frame_delay;
  p.vertical_offset = row.y_offset;
  p.spawn_radius = row.radius;
  p.gravity = row.gravity;
  p.use_anchor = row.follow;
  p.shrink = row.shrink;
  p.twinkle = row.twinkle;
  p.body_flash = row.body_flash;
  p.flash_frame_range = {row.flash_first, row.flash_last};
  p.flash_color = {kFullByte, kFullByte, kFullByte};
  p.sprite = row.sprite;
  p.duration_ms = duration_ms;
  return p;
}

constexpr entry::SprDef to_spr_def(const SpriteRow& row) {
  const auto unit = [](std::uint8_t byte) { return static_cast<float>(byte) / 255.0f; };
  return {{unit(row.red), unit(row.green), unit(row.blue), unit(row.alpha)},
          row.sprite,
          row.action,
          row.scale,
          row.frame_ticks,
          row.y_offset,
          row.looping,
          row.additive};
}

// Everything the tables say of one identifier, so that each lookup is one
// access by discriminant.
struct Slot {
  bool fixed_procedural = false;
  bool second_procedural = false;
  bool no_visual = false;
  bool hybrid = false;
  std::int16_t sprite = -1;
  std::int16_t emitter = -1;
  std::int16_t aliases = -1;
  std::uint32_t default_ms = 0;
  std::uint32_t custom_ms = 0;
};

constexpr auto kSlots = [] {
  std::array<Slot, EffectId::kCount> slots{};
  for (const auto& row : kFixedProcedural) slots[row.id.index()].fixed_procedural = true;
  for (const auto& row : kSecondProcedural) slots[row.id.index()].second_procedural = true;
  for (const auto& row : kNoVisual) slots[row.id.index()].no_visual = true;
  for (const auto& row : kHybrid) slots[row.id.index()].hybrid = true;
  for (std::size_t i = 0; i < std::size(kSpriteEffects); ++i) {
    slots[kSpriteEffects[i].id.index()].sprite = static_cast<std::int16_t>(i);
  }
  for (std::size_t i = 0; i < std::size(kEmitters); ++i) {
    slots[kEmitters[i].id.index()].emitter = static_cast<std::int16_t>(i);
  }
  for (std::size_t i = 0; i < std::size(kStrAliases); ++i) {
    slots[kStrAliases[i].id.index()].aliases = static_cast<std::int16_t>(i);
  }
  for (const auto& row : kDefaultDurations) slots[row.id.index()].default_ms = row.ms;
  for (const auto& row : kCustomDurations) slots[row.id.index()].custom_ms = row.ms;
  return slots;
}();

// Identifiers with a fixed answer before their own tables are asked.
constexpr bool has_fixed_str(EffectId id) {
  return id == EffectId::Firewall || id == EffectId::Springtrap;
}

// Paths the runtime completes with its own extensions.
constexpr bool has_extension(std::string_view path) {
  const auto dot = path.rfind('.');
  return dot != std::string_view::npos &&
         (path.rfind('/') == std::string_view::npos || dot > path.rfind('/'));
}

// The tables agree with one another: a data slip fails the build here.
constexpr bool paths_have_no_extension() {
  for (const auto& row : kSpriteEffects) {
    if (has_extension(row.sprite)) return false;
  }
  for (const auto& row : kEmitters) {
    if (has_extension(row.sprite)) return false;
  }
  return true;
}
static_assert(paths_have_no_extension(), "a sprite path carries an extension");

// The second procedural list is asked last: an identifier on it that another
// table answers for would never be procedural.
constexpr bool second_list_is_reached() {
  for (const auto& s : kSlots) {
    if (s.second_procedural &&
        (s.fixed_procedural || s.sprite >= 0 || s.emitter >= 0 || s.aliases >= 0)) {
      return false;
    }
  }
  return true;
}
static_assert(second_list_is_reached(),
              "an identifier of the second procedural list is "
              "answered by another table");

constexpr bool sprites_and_emitters_have_lifetimes() {
  for (const auto& s : kSlots) {
    if ((s.sprite >= 0 || s.emitter >= 0) && s.default_ms == 0) return false;
  }
  return true;
}
static_assert(sprites_and_emitters_have_lifetimes(),
              "a sprite effect or emitter has no default lifetime");

constexpr bool no_visual_list_is_what_no_table_answers() {
  for (std::size_t i = 0; i < kSlots.size(); ++i) {
    const auto& s = kSlots[i];
    const bool answered = s.fixed_procedural || s.second_procedural || s.sprite >= 0 ||
                          s.emitter >= 0 || s.aliases >= 0 ||
                          has_fixed_str(static_cast<EffectId::Member>(i));
    if (answered == s.no_visual) return false;
  }
  return true;
}
static_assert(no_visual_list_is_what_no_table_answers(),
              "the list of identifiers without a visual differs from those no table answers");

}  // namespace

namespace entry {
bool operator==(const Particle& a, const Particle& b) {
  const auto fields = [](const Particle& p) {
    return std::tie(p.repeat_period, p.first_wander_delay, p.wander_period, p.wander_jitter,
                    p.wander_mode, p.count, p.speed, p.random_direction, p.elevation,
                    p.particle_life, p.size, p.base_alpha, p.frame_delay, p.vertical_offset,
                    p.spawn_radius, p.gravity, p.use_anchor, p.shrink, p.twinkle, p.body_flash,
                    p.flash_frame_range, p.flash_color, p.sprite, p.duration_ms);
  };
  return std::equal(a.alpha_keyframes.begin(), a.alpha_keyframes.end(), b.alpha_keyframes.begin(),
                    b.alpha_keyframes.end()) &&
         fields(a) == fields(b);
}
}  // namespace entry

std::optional<EffectEntry> effect_entry(EffectId id) {
  if (kSlots[id.index()].fixed_procedural) return entry::Procedural{};
  if (id == EffectId::Firewall) return entry::Str{"newfirewall", 99990, true};
  if (id == EffectId::Springtrap) return entry::Str{"spring", 99990, false};
  return bucket_default(id);
}

std::optional<EffectEntry> bucket_default(EffectId id) {
  const Slot& slot = kSlots[id.index()];
  if (auto def = spr_def(id)) return entry::Spr{std::move(*def), default_duration_ms(id)};
  if (slot.emitter >= 0) return to_particle(kEmitters[slot.emitter], default_duration_ms(id));
  if (const auto names = str_aliases(id); !names.empty()) {
    return entry::Str{names.front(), default_duration_ms(id), false};
  }
  if (slot.second_procedural) return entry::Procedural{};
  return std::nullopt;
}

std::uint32_t default_duration_ms(EffectId id) { return kSlots[id.index()].default_ms; }

std::uint32_t custom_duration_ms(EffectId id) {
  if (const auto* chemical = chemical_params(id)) return chemical->total_duration_ms();
  return kSlots[id.index()].custom_ms;
}

std::span<const std::string_view> str_aliases(EffectId id) {
  const auto row = kSlots[id.index()].aliases;
  if (row < 0) return {};
  return kStrAliases[row].names;
}

std::string_view str_variant(EffectId id, std::uint64_t counter) {
  const auto names = str_aliases(id);
  if (names.empty()) return {};
  const bool varies = id == EffectId::Firehit || id == EffectId::Windhit ||
                      id == EffectId::Pneuma || id == EffectId::Pong || id == EffectId::Firehit2;
  if (names.size() == 1 || !varies) return names.front();
  // A golden-ratio multiplicative hash spreads consecutive counters over the
  // names; the wrap of the product is part of the pick.
  std::uint64_t pick = (counter * 0x9E3779B97F4A7C15ull) >> 32;
  if (pick >= names.size()) {
    pick = static_cast<std::uint32_t>(pick) % static_cast<std::uint32_t>(names.size());
  }
  return names[pick];
}

std::optional<entry::SprDef> spr_def(EffectId id) {
  const auto row = kSlots[id.index()].sprite;
  if (row < 0) return std::nullopt;
  return to_spr_def(kSpriteEffects[row]);
}

bool is_hybrid(EffectId id) { return kSlots[id.index()].hybrid; }

}  // namespace kelvanor::effects::table
