#include "entry_sprite.hpp"

#include <kelvanor/effects/asset_lists.hpp>
#include <kelvanor/effects/table.hpp>
#include <kelvanor/resources/paths.hpp>

#include <algorithm>
#include <set>

namespace kelvanor::effects {
namespace {

using models::enums::EffectId;

// Row types of the generated tables (data/effect_textures.tsv,
// data/custom_effect_sprites.tsv).
struct EffectTextureRow {
  std::string_view name;
};
struct CustomSpriteRow {
  std::string_view path;
};

#include "custom_effect_sprites_table.inc"
#include "effect_textures_table.inc"

// Identifier values are looked up up to here; no identifier lies beyond.
constexpr std::uint32_t kAssetValueEnd = 3000;

// Calls `visit` with every identifier, by ascending value.
template <typename Visit>
void assets_by_value(Visit&& visit) {
  for (std::uint32_t value = 0; value < kAssetValueEnd; ++value) {
    if (const auto id = EffectId::try_from_value(value)) visit(*id);
  }
}

std::vector<std::string_view> assets_sorted_unique(std::vector<std::string_view> paths) {
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

}  // namespace

bool texture_wraps(std::string_view path) {
  // Byte for byte and case-sensitive: only this texture is drawn clamped.
  return !path.ends_with("magic_target.tga");
}

std::string effect_texture_path(std::string_view name) {
  if (name.find('/') != std::string_view::npos) return resources::texture::named(name);
  return resources::texture::effect::named(name);
}

std::vector<std::string> effect_texture_paths() {
  std::set<std::string> paths;
  for (const auto& row : kEffectTextureEntries) {
    std::string_view rest = row.name;
    while (true) {
      const auto bar = rest.find('|');
      paths.insert(effect_texture_path(rest.substr(0, bar)));
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
  }
  return {paths.begin(), paths.end()};
}

std::vector<std::string_view> custom_effect_sprite_paths() {
  std::vector<std::string_view> paths;
  for (const auto& row : kCustomEffectSprites) paths.push_back(row.path);
  return assets_sorted_unique(std::move(paths));
}

std::vector<std::string_view> effect_spr_paths() {
  std::vector<std::string_view> paths;
  assets_by_value([&paths](EffectId id) {
    const auto entry = table::effect_entry(id);
    if (!entry) return;
    if (const auto path = table::entry_sprite_path(*entry)) paths.push_back(*path);
  });
  return assets_sorted_unique(std::move(paths));
}

std::vector<std::span<const std::string_view>> effect_str_names() {
  std::vector<std::span<const std::string_view>> lists;
  std::set<std::string_view> firsts;
  assets_by_value([&](EffectId id) {
    const auto entry = table::effect_entry(id);
    if (!entry || !std::holds_alternative<table::entry::Str>(*entry)) return;
    // The identifiers whose entry names a file of its own still preload
    // their alias list.
    const auto names = table::str_aliases(id);
    if (names.empty() || !firsts.insert(names.front()).second) return;
    lists.push_back(names);
  });
  return lists;
}

}  // namespace kelvanor::effects
