#include <kelvanor/common/log.hpp>
#include <kelvanor/formats/transparency.hpp>
#include <kelvanor/formats/zlib.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/texture.hpp>

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace kelvanor::renderer::texture {
namespace {

auto texture_log() { return common::logger("kelvanor_renderer::texture"); }

// Texels at or above this alpha pass the world shaders' 0.81 alpha cut.
constexpr std::uint8_t kAlphaCut = 206;

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() &&
         std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

// The formats recognised by their own first bytes. The image library would
// probe on its own and take other formats (TGA among them) by content; only
// these three are trusted to name themselves.
std::optional<ImageFormat> format_from_content(std::span<const std::uint8_t> bytes) {
  if (starts_with(bytes, "\x89PNG\r\n\x1a\n")) return ImageFormat::Png;
  if (starts_with(bytes, "\xff\xd8\xff")) return ImageFormat::Jpeg;
  if (starts_with(bytes, "BM")) return ImageFormat::Bmp;
  return std::nullopt;
}

// Content the image library would take for a format that comes before TGA
// in its own probing order; such bytes are not decoded as TGA.
bool looks_like_other_than_tga(std::span<const std::uint8_t> bytes) {
  static constexpr std::string_view kSignatures[] = {
      "\x89PNG",          "\xff\xd8", "BM", "GIF8",         "8BPS",
      "\x53\x80\xf6\x34", "P5",       "P6", "#?RADIANCE\n", "#?RGBE\n"};
  return std::any_of(std::begin(kSignatures), std::end(kSignatures),
                     [&](std::string_view s) { return starts_with(bytes, s); });
}

const char* format_name(ImageFormat format) {
  switch (format) {
    case ImageFormat::Tga:
      return "TGA";
    case ImageFormat::Bmp:
      return "BMP";
    case ImageFormat::Png:
      return "PNG";
    case ImageFormat::Jpeg:
      return "JPEG";
  }
  return "?";
}

struct StbFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

tl::expected<DecodedImage, std::string> stb_decode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return tl::make_unexpected(std::string("file too large"));
  }
  const int length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  // The size first, so that no allocation follows a header's word alone.
  if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) {
    const char* reason = stbi_failure_reason();
    return tl::make_unexpected(std::string(reason != nullptr ? reason : "not an image"));
  }
  if (width <= 0 || height <= 0 || std::size_t(width) * std::size_t(height) > kMaxImageBytes / 4) {
    return tl::make_unexpected("image too large (" + std::to_string(width) + " × " +
                               std::to_string(height) + ")");
  }
  std::unique_ptr<stbi_uc, StbFree> pixels(
      stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4));
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    return tl::make_unexpected(std::string(reason != nullptr ? reason : "decoding failed"));
  }
  DecodedImage out;
  out.image.width = static_cast<std::uint32_t>(width);
  out.image.height = static_cast<std::uint32_t>(height);
  out.image.pixels.assign(pixels.get(),
                          pixels.get() + std::size_t(width) * std::size_t(height) * 4);
  out.opaque_source = channels == 1 || channels == 3;
  return out;
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::uint8_t scaled_alpha(std::uint8_t alpha, float scale) {
  const float v = std::round(std::min(static_cast<float>(alpha) * scale, 255.0F));
  return static_cast<std::uint8_t>(std::clamp(v, 0.0F, 255.0F));
}

// How many texels have each alpha value: coverage at any scale is then a
// walk over 256 counts instead of over the texels.
using AlphaHistogram = std::array<std::size_t, 256>;

AlphaHistogram alpha_histogram(const RgbaImage& image) {
  AlphaHistogram histogram{};
  const std::size_t texels = std::size_t{image.width} * image.height;
  for (std::size_t i = 0; i < texels; ++i) ++histogram[image.pixels[i * 4 + 3]];
  return histogram;
}

float alpha_coverage(const AlphaHistogram& histogram, std::size_t texels, float scale) {
  std::size_t passing = 0;
  for (std::size_t a = 0; a < histogram.size(); ++a) {
    if (histogram[a] != 0 && scaled_alpha(static_cast<std::uint8_t>(a), scale) > kAlphaCut) {
      passing += histogram[a];
    }
  }
  return static_cast<float>(passing) / static_cast<float>(std::max<std::size_t>(texels, 1));
}

// The factor that brings the level's coverage up to the reference: 64 when
// even that falls short, else the upper end of 16 halvings of [1, 64].
float alpha_scale_for(const RgbaImage& level, float reference) {
  const auto histogram = alpha_histogram(level);
  const std::size_t texels = std::size_t{level.width} * level.height;
  if (alpha_coverage(histogram, texels, 64.0F) < reference) return 64.0F;
  float low = 1.0F;
  float high = 64.0F;
  for (int i = 0; i < 16; ++i) {
    const float mid = (low + high) / 2.0F;
    if (alpha_coverage(histogram, texels, mid) < reference) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return high;
}

RgbaImage half_size(const RgbaImage& source) {
  RgbaImage out;
  out.width = std::max<std::uint32_t>(source.width / 2, 1);
  out.height = std::max<std::uint32_t>(source.height / 2, 1);
  if (out.width == source.width && out.height == source.height) return source;
  out.pixels.resize(std::size_t{out.width} * out.height * 4);
  // Every channel on its own, alpha included: no alpha weighting.
  stbir_resize_uint8_generic(source.pixels.data(), static_cast<int>(source.width),
                             static_cast<int>(source.height), 0, out.pixels.data(),
                             static_cast<int>(out.width), static_cast<int>(out.height), 0, 4,
                             STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE,
                             STBIR_COLORSPACE_LINEAR, nullptr);
  return out;
}

std::shared_ptr<gpu::Sampler> make_sampler(std::string_view label, gpu::FilterMode filter,
                                           gpu::FilterMode mipmap, gpu::AddressMode address) {
  gpu::SamplerDesc desc;
  desc.address_u = desc.address_v = address;
  desc.address_w = gpu::AddressMode::ClampToEdge;
  desc.mag_filter = desc.min_filter = filter;
  desc.mipmap_filter = mipmap;
  return std::make_shared<gpu::Sampler>(label, desc);
}

}  // namespace

tl::expected<DecodedImage, std::string> decode_image(std::span<const std::uint8_t> bytes,
                                                     std::string_view name) {
  const auto content = format_from_content(bytes);
  std::string content_error;
  if (content) {
    auto decoded = stb_decode(bytes);
    if (decoded) return decoded;
    content_error = std::move(decoded.error());
  }
  const auto format = format_from_extension(name);
  if (!format) return tl::make_unexpected(std::string("unknown format"));
  if (*format == ImageFormat::Tga) {
    // Decoding as TGA: bytes that another format claims are not TGA.
    if (looks_like_other_than_tga(bytes))
      return tl::make_unexpected(std::string("not a TGA image"));
    return stb_decode(bytes);
  }
  // The other three carry their signature, and their decoder has had its try.
  if (content == format) return tl::make_unexpected(std::move(content_error));
  return tl::make_unexpected(std::string("not a ") + format_name(*format) + " image");
}

std::optional<RgbaImage> decode_texture(std::string_view name, const formats::GrfArchive& archive,
                                        common::ReportedOnce<std::string>& reported) {
  const auto bytes = archive.read_file(name);
  const auto first = [&] { return reported.first(name); };
  if (!bytes) {
    if (first()) {
      texture_log()->warn("Failed to load texture {}: {}", name, bytes.error().to_string());
    }
    return std::nullopt;
  }
  auto decoded = decode_image(*bytes, name);
  if (!decoded) {
    if (!first()) return std::nullopt;
    if (decoded.error() == "unknown format") {
      texture_log()->warn("Failed to decode texture {}: unknown format", name);
    } else {
      texture_log()->warn("Failed to decode texture {}: {}", name, decoded.error());
    }
    return std::nullopt;
  }
  return std::move(decoded->image);
}

std::optional<RgbaImage> decode_emblem(std::span<const std::uint8_t> bytes) {
  // Emblem bytes come from the server: a few kilobytes that inflate to a
  // huge picture would cost far more memory than any emblem needs, so the
  // stream stops at the largest file an emblem fits in, and the picture's
  // size is read from its header before anything is decoded.
  const auto inflated = formats::zlib_decompress(bytes, kMaxEmblemFileBytes);
  const std::span<const std::uint8_t> bmp = inflated ? std::span(*inflated) : bytes;
  if (bmp.size() > kMaxEmblemFileBytes) return std::nullopt;
  if (format_from_content(bmp) != ImageFormat::Bmp) return std::nullopt;
  int width = 0;
  int height = 0;
  int channels = 0;
  if (stbi_info_from_memory(bmp.data(), static_cast<int>(bmp.size()), &width, &height, &channels) ==
          0 ||
      width <= 0 || height <= 0 || width > static_cast<int>(kMaxEmblemSide) ||
      height > static_cast<int>(kMaxEmblemSide)) {
    return std::nullopt;
  }
  auto decoded = stb_decode(bmp);
  if (!decoded) return std::nullopt;
  formats::apply_magenta_transparency(decoded->image.pixels);
  return std::move(decoded->image);
}

std::optional<ImageFormat> format_from_extension(std::string_view name) {
  const auto dot = name.rfind('.');
  const std::string extension = lower(dot == std::string_view::npos ? name : name.substr(dot + 1));
  if (extension == "tga") return ImageFormat::Tga;
  if (extension == "bmp") return ImageFormat::Bmp;
  if (extension == "png") return ImageFormat::Png;
  if (extension == "jpg" || extension == "jpeg") return ImageFormat::Jpeg;
  return std::nullopt;
}

void key_effect_texture(RgbaImage& image, bool opaque_source) {
  formats::apply_magenta_transparency(image.pixels);
  const std::uint32_t w = image.width;
  const std::uint32_t h = image.height;
  if (std::size_t{w} * h * 4 > image.pixels.size()) return;
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      auto* p = &image.pixels[(std::size_t{y} * w + x) * 4];
      if (opaque_source) {
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] & 0xF8) | (p[c] >> 5));
        const bool border = x == 0 || y == 0 || x + 1 == w || y + 1 == h;
        const std::uint8_t limit = border ? 40 : 0;
        if (p[0] <= limit && p[1] <= limit && p[2] <= limit) p[3] = 0;
      } else if (p[0] == 0 && p[1] == 0 && p[2] == 0) {
        p[3] = 0;
      }
    }
  }
}

std::optional<KeyedTexture> load_keyed_texture(std::string_view name,
                                               const formats::GrfArchive& archive,
                                               RenderDevice& device,
                                               const gpu::BindGroupLayout& layout,
                                               gpu::AddressMode address, gpu::FilterMode filter) {
  std::string read_name(name);
  auto bytes = archive.read_file(read_name);
  if (!bytes) {
    const bool tga = ends_with(name, ".tga");
    if (!tga && !ends_with(name, ".bmp")) return std::nullopt;
    read_name = std::string(name.substr(0, name.size() - 4)) + (tga ? ".bmp" : ".tga");
    bytes = archive.read_file(read_name);
    if (!bytes) return std::nullopt;
  }
  auto decoded = decode_image(*bytes, read_name);
  if (!decoded) return std::nullopt;
  key_effect_texture(decoded->image, decoded->opaque_source);
  const auto& image = decoded->image;
  return KeyedTexture{create_texture_bind_group_from_rgba(
                          device, image.pixels, image.width, image.height, layout, name, filter,
                          gpu::TextureFormat::Rgba8UnormSrgb, address),
                      image.width, image.height};
}

gpu::BindGroup create_texture_bind_group_from_rgba(
    RenderDevice& /*device*/, std::span<const std::uint8_t> rgba, std::uint32_t width,
    std::uint32_t height, const gpu::BindGroupLayout& layout, std::string_view label,
    gpu::FilterMode filter, gpu::TextureFormat format, gpu::AddressMode address) {
  auto texture = std::make_shared<gpu::Texture>(gpu::TextureDesc{label, format, width, height, 1});
  texture->write_rgba(0, rgba);
  auto sampler = make_sampler(label, filter, gpu::FilterMode::Nearest, address);
  return gpu::BindGroup(layout, std::string(label), {}, {{0, texture, sampler}});
}

gpu::BindGroup create_texture_bind_group(RenderDevice& device, const RgbaImage& image,
                                         const gpu::BindGroupLayout& layout,
                                         std::string_view label) {
  return create_texture_bind_group_from_rgba(
      device, image.pixels, image.width, image.height, layout, label, gpu::FilterMode::Linear,
      gpu::TextureFormat::Rgba8UnormSrgb, gpu::AddressMode::Repeat);
}

gpu::BindGroup create_font_atlas_bind_group(RenderDevice& /*device*/, const GlyphPicture& picture,
                                            const gpu::BindGroupLayout& layout,
                                            std::string_view label) {
  auto texture = std::make_shared<gpu::Texture>(
      gpu::TextureDesc{label, gpu::TextureFormat::R8Unorm, picture.side, picture.side, 1});
  texture->write_r8(picture.texels, std::min(picture.used_rows, picture.side));
  // The glyph shaders fetch texels and filter them themselves.
  auto sampler = make_sampler(label, gpu::FilterMode::Linear, gpu::FilterMode::Nearest,
                              gpu::AddressMode::ClampToEdge);
  return gpu::BindGroup(layout, std::string(label), {}, {{0, texture, sampler}});
}

gpu::BindGroup create_world_texture_bind_group(RenderDevice& /*device*/, const RgbaImage& image,
                                               const gpu::BindGroupLayout& layout,
                                               std::string_view label, gpu::AddressMode address) {
  const auto levels = build_mip_chain(image);
  auto texture = std::make_shared<gpu::Texture>(
      gpu::TextureDesc{label, gpu::TextureFormat::Rgba8UnormSrgb, image.width, image.height,
                       static_cast<std::uint32_t>(levels.size())});
  for (std::size_t k = 0; k < levels.size(); ++k) {
    texture->write_rgba(static_cast<std::uint32_t>(k), levels[k].pixels);
  }
  auto sampler = make_sampler(label, gpu::FilterMode::Linear, gpu::FilterMode::Linear, address);
  return gpu::BindGroup(layout, std::string(label), {}, {{0, texture, sampler}});
}

std::uint32_t mip_level_count(std::uint32_t width, std::uint32_t height) {
  const std::uint32_t largest = std::max({width, height, 1U});
  return static_cast<std::uint32_t>(std::bit_width(largest));
}

std::vector<RgbaImage> build_mip_chain(const RgbaImage& image) {
  std::vector<RgbaImage> levels;
  const std::uint32_t count = mip_level_count(image.width, image.height);
  levels.reserve(count);
  levels.push_back(image);
  if (std::size_t{image.width} * image.height * 4 > image.pixels.size()) return levels;
  const float reference =
      alpha_coverage(alpha_histogram(image), std::size_t{image.width} * image.height, 1.0F);
  // Each level is made from the unscaled level before it.
  RgbaImage unscaled;
  const RgbaImage* previous = &image;
  for (std::uint32_t k = 1; k < count; ++k) {
    RgbaImage level = half_size(*previous);
    if (reference > 0.0F) {
      RgbaImage uploaded = level;
      const float scale = alpha_scale_for(level, reference);
      for (std::size_t i = 3; i < uploaded.pixels.size(); i += 4) {
        uploaded.pixels[i] = scaled_alpha(uploaded.pixels[i], scale);
      }
      levels.push_back(std::move(uploaded));
      unscaled = std::move(level);
      previous = &unscaled;
    } else {
      // The levels vector never grows past its reserve: the pointer holds.
      levels.push_back(std::move(level));
      previous = &levels.back();
    }
  }
  return levels;
}

}  // namespace kelvanor::renderer::texture
