#include <kelvanor/formats/byte_cursor.hpp>
#include <kelvanor/formats/spr.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include "format_version.hpp"

namespace kelvanor::formats::spr {
namespace {

using Version = FormatVersion;

tl::unexpected<FormatError> eof() { return tl::make_unexpected(FormatError::unexpected_eof()); }

// Counts the pixels of each picture against the limits before anything is
// reserved for it.
class PixelBudget {
 public:
  FormatResult<void> take(std::uint16_t width, std::uint16_t height) {
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * height;
    if (pixels > kMaxImagePixels) {
      return fail("image of " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels exceeds 4096 x 4096");
    }
    used_ += pixels;
    if (used_ > kMaxFilePixels) {
      return fail("images exceed " + std::to_string(kMaxFilePixels) + " pixels in total");
    }
    return {};
  }

 private:
  static tl::unexpected<FormatError> fail(const std::string& what) {
    return tl::make_unexpected(FormatError::decompression_failed("spr: " + what));
  }

  std::uint64_t used_ = 0;
};

// Non-zero bytes are indices; a zero byte starts a run of transparent
// pixels whose length is the next byte (a length of 0, or no next byte at
// all, counts as 1). Data past the picture's end is ignored and pixels the
// data does not reach stay 0.
std::vector<std::uint8_t> decode_run_length(std::span<const std::uint8_t> encoded,
                                            std::size_t pixel_count) {
  std::vector<std::uint8_t> out(pixel_count, 0);
  std::size_t p = 0;
  std::size_t k = 0;
  const std::size_t n = encoded.size();
  while (k < n && p < pixel_count) {
    const std::uint8_t b = encoded[k];
    if (b != 0) {
      out[p] = b;
      ++p;
    } else {
      std::size_t run = 1;
      if (k + 1 < n) {
        ++k;
        if (encoded[k] != 0) run = encoded[k];
      }
      p += run;
    }
    ++k;
  }
  return out;
}

FormatResult<SprImage> read_indexed_image(ByteCursor& c, bool run_length, PixelBudget& budget) {
  auto width = c.read_u16();
  if (!width) return eof();
  auto height = c.read_u16();
  if (!height) return eof();
  SprImage image;
  image.width = *width;
  image.height = *height;
  const std::uint64_t pixels = static_cast<std::uint64_t>(*width) * *height;
  if (pixels == 0) return image;  // no size field, no data

  std::span<const std::uint8_t> stored;
  if (run_length) {
    auto size = c.read_u16();
    if (!size) return eof();
    auto encoded = c.read_bytes(*size);
    if (!encoded) return eof();
    stored = *encoded;
  } else {
    auto raw = c.read_bytes(static_cast<std::size_t>(pixels));
    if (!raw) return eof();
    stored = *raw;
  }
  if (auto taken = budget.take(image.width, image.height); !taken) {
    return tl::make_unexpected(taken.error());
  }
  if (run_length) {
    image.data = decode_run_length(stored, static_cast<std::size_t>(pixels));
  } else {
    image.data.assign(stored.begin(), stored.end());
  }
  return image;
}

FormatResult<SprImage> read_rgba_image(ByteCursor& c, PixelBudget& budget) {
  auto width = c.read_u16();
  if (!width) return eof();
  auto height = c.read_u16();
  if (!height) return eof();
  SprImage image;
  image.width = *width;
  image.height = *height;
  const std::uint64_t pixels = static_cast<std::uint64_t>(*width) * *height;
  // Checked before the read so the byte count is never truncated.
  if (pixels * 4 > c.remaining()) {
    c.set_position(c.data().size());
    return eof();
  }
  auto stored = c.read_bytes(static_cast<std::size_t>(pixels * 4));
  if (!stored) return eof();
  if (auto taken = budget.take(image.width, image.height); !taken) {
    return tl::make_unexpected(taken.error());
  }
  image.data.assign(stored->begin(), stored->end());
  return image;
}

}  // namespace

RgbaImageData SprImage::apply_palette(PaletteView palette) const {
  // The 256 possible output pixels, worked out once per picture.
  std::array<std::array<std::uint8_t, 4>, 256> colours{};
  for (std::size_t index = 1; index < 256; ++index) {
    const std::uint8_t r = palette[index * 4];
    const std::uint8_t g = palette[index * 4 + 1];
    const std::uint8_t b = palette[index * 4 + 2];
    // This sprite format's own colour key: narrower than the magenta key
    // applied to other textures. Index 0 is always transparent.
    if (r >= 254 && g <= 1 && b >= 254) continue;
    colours[index] = {r, g, b, 255};
  }

  RgbaImageData out;
  out.width = width;
  out.height = height;
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  out.pixels.resize(pixels * 4);
  const std::size_t present = std::min(pixels, data.size());
  std::uint8_t* dst = out.pixels.data();
  for (std::size_t i = 0; i < present; ++i) std::memcpy(dst + i * 4, colours[data[i]].data(), 4);
  // Only a hand-built image can be short; its missing pixels are transparent.
  std::fill(out.pixels.begin() + static_cast<std::ptrdiff_t>(present * 4), out.pixels.end(), 0);
  return out;
}

RgbaImageData SprImage::swizzle_pixel_bytes() const {
  RgbaImageData out;
  out.width = width;
  out.height = height;
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  out.pixels.assign(row_bytes * height, 0);
  for (std::size_t y = 0; y < height; ++y) {
    const std::size_t src_row = y * row_bytes;
    if (src_row + row_bytes > data.size()) break;  // only a hand-built image can be short
    std::uint8_t* dst = out.pixels.data() + (height - 1 - y) * row_bytes;
    const std::uint8_t* src = data.data() + src_row;
    for (std::size_t x = 0; x < row_bytes; x += 4) {
      dst[x] = src[x + 3];
      dst[x + 1] = src[x + 2];
      dst[x + 2] = src[x + 1];
      dst[x + 3] = src[x];
    }
  }
  return out;
}

FormatResult<SprFile> SprFile::parse(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2) return eof();
  if (bytes[0] != 'S' || bytes[1] != 'P') return tl::make_unexpected(FormatError::invalid_magic());
  if (bytes.size() < 6) return eof();

  ByteCursor c(bytes);
  c.set_position(2);
  SprFile file;
  file.version_minor = *c.read_u8();
  file.version_major = *c.read_u8();
  const Version v{file.version_major, file.version_minor};
  const std::uint16_t indexed_count = *c.read_u16();
  std::uint16_t rgba_count = 0;
  if (v.at_least(1, 2)) {
    auto count = c.read_u16();
    if (!count) return eof();
    rgba_count = *count;
  }

  // Every record holds at least its width and height.
  if (indexed_count > c.remaining() / 4) return eof();
  file.indexed_images.reserve(indexed_count);
  const bool run_length = v.at_least(2, 1);
  PixelBudget budget;
  for (std::uint16_t i = 0; i < indexed_count; ++i) {
    auto image = read_indexed_image(c, run_length, budget);
    if (!image) return tl::make_unexpected(image.error());
    file.indexed_images.push_back(std::move(*image));
  }

  if (rgba_count > c.remaining() / 4) return eof();
  file.rgba_images.reserve(rgba_count);
  for (std::uint16_t i = 0; i < rgba_count; ++i) {
    auto image = read_rgba_image(c, budget);
    if (!image) return tl::make_unexpected(image.error());
    file.rgba_images.push_back(std::move(*image));
  }

  // The palette follows the last picture directly; bytes after it are
  // ignored.
  if (v.at_least(1, 1)) {
    Palette palette;
    if (!c.read_into(palette)) return eof();
    file.palette = palette;
  }
  return file;
}

FormatResult<RgbaImages> SprFile::to_rgba_images() const {
  return to_rgba_images_with_palette(std::nullopt);
}

FormatResult<RgbaImages> SprFile::to_rgba_images_with_palette(
    std::optional<PaletteView> given) const {
  std::optional<PaletteView> chosen = given;
  if (!chosen && palette) chosen.emplace(*palette);
  if (!chosen) {
    return tl::make_unexpected(FormatError::unsupported_version(version_major, version_minor));
  }
  RgbaImages out;
  out.images.reserve(indexed_images.size() + rgba_images.size());
  for (const auto& image : indexed_images) out.images.push_back(image.apply_palette(*chosen));
  for (const auto& image : rgba_images) out.images.push_back(image.swizzle_pixel_bytes());
  out.indexed_image_count = indexed_images.size();
  return out;
}

}  // namespace kelvanor::formats::spr
