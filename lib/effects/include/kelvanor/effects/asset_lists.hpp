// The path rules of effect textures and the asset lists effects preload.
//
// Threads: pure functions; any thread.
// Failure: nothing here fails.
#pragma once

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
// drawing finds them without loading.
[[nodiscard]] std::vector<std::string> effect_texture_paths();

}  // namespace kelvanor::effects
