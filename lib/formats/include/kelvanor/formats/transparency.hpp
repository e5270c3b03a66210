// The magenta colour key of the game's images: near-magenta pixels become
// fully transparent black before a texture is uploaded.
//
// Pure, in place, no allocation: any thread. Cannot fail.
#pragma once

#include <cstdint>
#include <span>

namespace kelvanor::formats {

// RGBA pixels, 4 bytes each; a pixel with red >= 248, green <= 7 and
// blue >= 248 becomes (0, 0, 0, 0). Trailing bytes of an incomplete pixel
// are left alone.
void apply_magenta_transparency(std::span<std::uint8_t> pixels);

}  // namespace kelvanor::formats
