// The path rules of effect textures and the asset lists effects preload.
//
// Threads: pure functions; any thread.
// Failure: nothing here fails.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

// Whether an effect texture repeats (true) or is clamped at its edges: every
// texture repeats except the one ending in "magic_target.tga".
[[nodiscard]] bool texture_wraps(std::string_view path);

// The archive path of an effect texture name: a name holding "/" lies under
// "data/texture/", any other under "data/texture/effect/".
[[nodiscard]] std::string effect_texture_path(std::string_view name);

// The archive paths of the effect textures loaded with every map, so that
// drawing finds them without loading: sorted by bytes, without repeats.
[[nodiscard]] std::vector<std::string> effect_texture_paths();

// The sprites (archive paths without extension) that effect kinds draw
// themselves, sorted by bytes, without repeats.
[[nodiscard]] std::vector<std::string_view> custom_effect_sprite_paths();

// Every sprite path of the identifiers' sprite and emitter entries, sorted
// by bytes, without repeats.
[[nodiscard]] std::vector<std::string_view> effect_spr_paths();

// The effect-animation names of every identifier drawn as one, by
// identifier value: each list holds the name to load first and the names to
// try after it, and no two lists share a first name.
[[nodiscard]] std::vector<std::span<const std::string_view>> effect_str_names();

}  // namespace kelvanor::effects
