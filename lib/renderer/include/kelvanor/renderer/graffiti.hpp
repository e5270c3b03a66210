// Graffiti: a short text shown in the world as a 384 × 384 picture, drawn
// letter by letter from the letter sheet (32 × 32 cells, 8 to a row), and
// the texture-cache name it is kept under. Uploading is the facade's
// (`Renderer::build_graffiti_texture`).
//
// Pure: any thread. Nothing fails; texels that fall outside the sheet or
// the picture are skipped.
#pragma once

#include <kelvanor/renderer/texture.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelvanor::renderer::graffiti {

inline constexpr std::uint32_t kPictureSize = 384;
// The archive file the letters are drawn from.
inline constexpr std::string_view kLetterSheet = "data/texture/effect/alpabet.bmp";

// "graffiti/" and the id in decimal.
[[nodiscard]] std::string texture_key(std::uint32_t id);

// The text (UTF-8) over a transparent picture, character by character: a
// letter beyond ASCII ("ç") is one character, as is an invalid byte run.
// Short texts start lower; lines break at a pen position of 512, so the end
// of a long line falls outside the picture.
[[nodiscard]] RgbaImage compose(const RgbaImage& sheet, std::span<const std::uint8_t> text);

}  // namespace kelvanor::renderer::graffiti
