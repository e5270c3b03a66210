// The path rules of effect textures and the asset lists effects preload.
//
// Threads: pure functions; any thread.
// Failure: nothing here fails.
#pragma once

#include <string_view>

namespace kelvanor::effects {

// Whether an effect texture repeats (true) or is clamped at its edges: every
// texture repeats except the one ending in "magic_target.tga".
[[nodiscard]] bool texture_wraps(std::string_view path);

}  // namespace kelvanor::effects
