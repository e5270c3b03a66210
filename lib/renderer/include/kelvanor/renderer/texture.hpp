// Image files into textures: decoding BMP, TGA, PNG and JPEG (by content
// first, then by the name's extension), the game's colour keys, and RGBA
// pixels into texture bind groups with the filter, address mode and mip
// chain each use needs.
//
// Threads: the decoding and keying functions are pure (any thread); the
// bind group makers need the device's context (main thread).
// Failure: `decode_texture` logs a warning with target
// "kelvanor_renderer::texture" and returns nothing; `decode_image` returns
// the text of that warning's reason. A decoded image may not take more than
// 256 MiB.
#pragma once

#include <kelvanor/common/reported_once.hpp>
#include <kelvanor/common/zeroed_allocator.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/renderer/gpu.hpp>

#include <tl/expected.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::renderer {

class RenderDevice;

// Tightly packed RGBA8 pixels, top row first.
struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;

  friend bool operator==(const RgbaImage&, const RgbaImage&) = default;
};

// The interface font's picture: `side` × `side` texels of one byte each,
// standing for white or transparent black texels with an alpha. A 0 lies
// between glyphs and is transparent black; any other byte lies inside a
// glyph's rectangle and is white, with alpha 0 for `kClearWhite` (a texel
// the outline misses) and the byte itself otherwise (the coverage curve
// never gives `kClearWhite` as an alpha). The texels start as zero pages,
// which stay unallocated until a glyph is written there: most of a picture
// is never written.
struct GlyphPicture {
  static constexpr std::uint8_t kClearWhite = 2;

  std::uint32_t side = 0;
  std::vector<std::uint8_t, common::ZeroedAllocator<std::uint8_t>> texels;
  // The rows from the top that may hold glyph texels, with the empty row
  // below them (at most `side`); every row below these is 0.
  std::uint32_t used_rows = 0;

  // The byte of a texel of this alpha inside a glyph.
  [[nodiscard]] static constexpr std::uint8_t inside(std::uint8_t alpha) {
    return alpha == 0 ? kClearWhite : alpha;
  }
  // The RGBA texel a byte stands for.
  [[nodiscard]] static constexpr std::array<std::uint8_t, 4> rgba(std::uint8_t byte) {
    if (byte == 0) return {0, 0, 0, 0};
    return {255, 255, 255, byte == kClearWhite ? std::uint8_t{0} : byte};
  }

  friend bool operator==(const GlyphPicture&, const GlyphPicture&) = default;
};

namespace texture {

enum class ImageFormat : std::uint8_t { Tga, Bmp, Png, Jpeg };

struct DecodedImage {
  RgbaImage image;
  // The file had no alpha channel (grey or colour only).
  bool opaque_source = false;
};

// The largest decoded image, in bytes.
inline constexpr std::size_t kMaxImageBytes = std::size_t{256} << 20;

// The decoding step alone: content first (the PNG, JPEG and BMP signatures),
// then the format of `name`'s extension. The error is the reason text.
[[nodiscard]] tl::expected<DecodedImage, std::string> decode_image(
    std::span<const std::uint8_t> bytes, std::string_view name);

// Reads `name` from the archive and decodes it; logs why when it cannot,
// once per name `reported` has not held yet: the caller keeps the set for
// the run.
[[nodiscard]] std::optional<RgbaImage> decode_texture(std::string_view name,
                                                      const formats::GrfArchive& archive,
                                                      common::ReportedOnce<std::string>& reported);

// The text after the last "." (the whole name without one), lower-cased:
// "tga", "bmp", "png", "jpg" and "jpeg"; anything else is unknown.
[[nodiscard]] std::optional<ImageFormat> format_from_extension(std::string_view name);

// Guild emblems are 24 × 24 pictures; a server's emblem larger than this
// either way is refused.
inline constexpr std::uint32_t kMaxEmblemSide = 64;
// The largest emblem file taken: a 64 × 64 picture of 32-bit texels with the
// largest header and palette fits with room to spare.
inline constexpr std::size_t kMaxEmblemFileBytes = std::size_t{64} << 10;

// A guild emblem as the server sends it: zlib data, or the bytes as they
// are when they do not inflate; read as a BMP (no other format is tried),
// RGBA8 with the magenta key. Nothing, and no log line, when it is no BMP,
// would inflate past kMaxEmblemFileBytes, or its header gives a side past
// kMaxEmblemSide (read before any texel is decoded).
[[nodiscard]] std::optional<RgbaImage> decode_emblem(std::span<const std::uint8_t> bytes);

// The effect colour key, in place: magenta keyed out; then for a source
// without alpha, colours reduced to 5 bits and widened again and dark texels
// cut (at most 40 on the border, 0 inside); for a source with alpha, black
// texels cut.
void key_effect_texture(RgbaImage& image, bool opaque_source);

struct KeyedTexture {
  gpu::BindGroup bind_group;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// An effect texture: read (a failed ".tga" is tried as ".bmp" and the other
// way round, case-sensitive), decoded, keyed for effects and uploaded as
// Rgba8UnormSrgb. Fails silently.
[[nodiscard]] std::optional<KeyedTexture> load_keyed_texture(
    std::string_view name, const formats::GrfArchive& archive, RenderDevice& device,
    const gpu::BindGroupLayout& layout, gpu::AddressMode address, gpu::FilterMode filter);

// One level, the given filter for magnification and minification, the
// address mode for u and v (w clamps).
[[nodiscard]] gpu::BindGroup create_texture_bind_group_from_rgba(
    RenderDevice& device, std::span<const std::uint8_t> rgba, std::uint32_t width,
    std::uint32_t height, const gpu::BindGroupLayout& layout, std::string_view label,
    gpu::FilterMode filter, gpu::TextureFormat format, gpu::AddressMode address);
// Linear, Rgba8UnormSrgb, repeat.
[[nodiscard]] gpu::BindGroup create_texture_bind_group(RenderDevice& device, const RgbaImage& image,
                                                       const gpu::BindGroupLayout& layout,
                                                       std::string_view label);
// One channel (R8Unorm, the interface's glyph shaders read its bytes as
// `GlyphPicture` says), clamp-to-edge. Only the used rows are written: the
// texels below them are never sampled (no glyph lies there).
[[nodiscard]] gpu::BindGroup create_font_atlas_bind_group(RenderDevice& device,
                                                          const GlyphPicture& picture,
                                                          const gpu::BindGroupLayout& layout,
                                                          std::string_view label);
// Rgba8UnormSrgb with the full mip chain of `build_mip_chain`, linear
// filtering within and between levels.
[[nodiscard]] gpu::BindGroup create_world_texture_bind_group(RenderDevice& device,
                                                             const RgbaImage& image,
                                                             const gpu::BindGroupLayout& layout,
                                                             std::string_view label,
                                                             gpu::AddressMode address);

// floor(log2(max(width, height, 1))) + 1.
[[nodiscard]] std::uint32_t mip_level_count(std::uint32_t width, std::uint32_t height);
// Every level of a world texture, level 0 first: each level the
// triangle-filtered half of the unscaled level before it, its alpha scaled so
// that as many texels pass the shaders' alpha cut (alpha > 206) as in level 0.
[[nodiscard]] std::vector<RgbaImage> build_mip_chain(const RgbaImage& image);

}  // namespace texture
}  // namespace kelvanor::renderer
