// Sprite images (SPR files): palette-indexed pictures (raw or run-length
// coded), true-colour pictures, and a 256-colour palette; and their
// conversion to RGBA images for the GPU.
//
// Pure values and functions: any thread. `SprFile::parse` returns a
// `FormatError` for damaged input and never a partial file; it refuses,
// before decoding, a picture of more than 4096 x 4096 pixels or a file whose
// pictures exceed eight times that in total. The conversion fails only when
// there is no palette at all.
#pragma once

#include <kelvanor/formats/act.hpp>
#include <kelvanor/formats/error.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kelvanor::formats::spr {

// 256 entries of red, green, blue and an unused fourth byte.
constexpr std::size_t kPaletteSize = 1024;
using Palette = std::array<std::uint8_t, kPaletteSize>;
using PaletteView = std::span<const std::uint8_t, kPaletteSize>;

// The most pixels one picture may have, and all pictures of one file
// together: nothing the game draws comes near either, and they keep a few
// bytes of run-length data (whose uncovered pixels are transparent) from
// claiming gigabytes.
constexpr std::uint64_t kMaxImagePixels = 4096ULL * 4096ULL;
constexpr std::uint64_t kMaxFilePixels = 8 * kMaxImagePixels;

// Pixels in RGBA order, rows from top to bottom.
struct RgbaImageData {
  std::vector<std::uint8_t> pixels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  friend bool operator==(const RgbaImageData&, const RgbaImageData&) = default;
};

// One picture as stored: width x height palette indices (decoded when the
// file codes them), or width x height x 4 true-colour bytes in the file's
// order (alpha, blue, green, red; bottom row first).
struct SprImage {
  std::vector<std::uint8_t> data;
  std::uint16_t width = 0;
  std::uint16_t height = 0;

  // Index 0 and the colour key (red and blue 254 or more, green 1 or less)
  // are transparent; every other index is its palette colour, opaque.
  [[nodiscard]] RgbaImageData apply_palette(PaletteView palette) const;
  // Reorders true-colour bytes to RGBA and flips the rows to top first.
  [[nodiscard]] RgbaImageData swizzle_pixel_bytes() const;

  friend bool operator==(const SprImage&, const SprImage&) = default;
};

// All pictures of a sprite as RGBA: the indexed ones first, then the
// true-colour ones; `indexed_image_count` says where the second list starts.
struct RgbaImages {
  std::vector<RgbaImageData> images;
  std::size_t indexed_image_count = 0;
};

struct SprFile {
  std::vector<SprImage> indexed_images;
  // Empty in files that carry none.
  std::vector<SprImage> rgba_images;
  std::uint8_t version_major = 0;
  std::uint8_t version_minor = 0;
  // Present exactly in files that carry one.
  std::optional<Palette> palette;

  [[nodiscard]] static FormatResult<SprFile> parse(std::span<const std::uint8_t> bytes);

  // Converts with the file's own palette.
  [[nodiscard]] FormatResult<RgbaImages> to_rgba_images() const;
  // Converts with `palette` when given, else the file's own. With neither,
  // fails with `UnsupportedVersion` (the file's version, which predates
  // palettes).
  [[nodiscard]] FormatResult<RgbaImages> to_rgba_images_with_palette(
      std::optional<PaletteView> palette) const;

  friend bool operator==(const SprFile&, const SprFile&) = default;
};

// A converted sprite as the game state keeps it: its pictures and its
// animation.
struct SpriteData {
  std::vector<RgbaImageData> images;
  act::ActFile act;
  // The number of leading images that came from indexed pictures.
  std::size_t indexed_image_count = 0;
};

}  // namespace kelvanor::formats::spr
