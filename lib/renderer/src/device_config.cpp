#include <kelvanor/renderer/device.hpp>

#include <algorithm>

namespace kelvanor::renderer {
namespace {

using gpu::TextureFormat;

struct SrgbPair {
  TextureFormat srgb;
  TextureFormat plain;
};

constexpr SrgbPair kSrgbPairs[] = {
    {TextureFormat::Rgba8UnormSrgb, TextureFormat::Rgba8Unorm},
    {TextureFormat::Bgra8UnormSrgb, TextureFormat::Bgra8Unorm},
    {TextureFormat::Bc1RgbaUnormSrgb, TextureFormat::Bc1RgbaUnorm},
    {TextureFormat::Bc2RgbaUnormSrgb, TextureFormat::Bc2RgbaUnorm},
    {TextureFormat::Bc3RgbaUnormSrgb, TextureFormat::Bc3RgbaUnorm},
    {TextureFormat::Bc7RgbaUnormSrgb, TextureFormat::Bc7RgbaUnorm},
    {TextureFormat::Etc2Rgb8UnormSrgb, TextureFormat::Etc2Rgb8Unorm},
    {TextureFormat::Etc2Rgb8A1UnormSrgb, TextureFormat::Etc2Rgb8A1Unorm},
    {TextureFormat::Etc2Rgba8UnormSrgb, TextureFormat::Etc2Rgba8Unorm},
};

bool is_srgb(TextureFormat format) {
  return std::any_of(std::begin(kSrgbPairs), std::end(kSrgbPairs),
                     [&](const SrgbPair& p) { return p.srgb == format; });
}

}  // namespace

const char* gpu::to_string(TextureFormat format) {
  switch (format) {
    case TextureFormat::Rgba8Unorm:
      return "Rgba8Unorm";
    case TextureFormat::Rgba8UnormSrgb:
      return "Rgba8UnormSrgb";
    case TextureFormat::Bgra8Unorm:
      return "Bgra8Unorm";
    case TextureFormat::Bgra8UnormSrgb:
      return "Bgra8UnormSrgb";
    case TextureFormat::Depth16Unorm:
      return "Depth16Unorm";
    case TextureFormat::R8Unorm:
      return "R8Unorm";
    case TextureFormat::Bc1RgbaUnorm:
      return "Bc1RgbaUnorm";
    case TextureFormat::Bc1RgbaUnormSrgb:
      return "Bc1RgbaUnormSrgb";
    case TextureFormat::Bc2RgbaUnorm:
      return "Bc2RgbaUnorm";
    case TextureFormat::Bc2RgbaUnormSrgb:
      return "Bc2RgbaUnormSrgb";
    case TextureFormat::Bc3RgbaUnorm:
      return "Bc3RgbaUnorm";
    case TextureFormat::Bc3RgbaUnormSrgb:
      return "Bc3RgbaUnormSrgb";
    case TextureFormat::Bc7RgbaUnorm:
      return "Bc7RgbaUnorm";
    case TextureFormat::Bc7RgbaUnormSrgb:
      return "Bc7RgbaUnormSrgb";
    case TextureFormat::Etc2Rgb8Unorm:
      return "Etc2Rgb8Unorm";
    case TextureFormat::Etc2Rgb8UnormSrgb:
      return "Etc2Rgb8UnormSrgb";
    case TextureFormat::Etc2Rgb8A1Unorm:
      return "Etc2Rgb8A1Unorm";
    case TextureFormat::Etc2Rgb8A1UnormSrgb:
      return "Etc2Rgb8A1UnormSrgb";
    case TextureFormat::Etc2Rgba8Unorm:
      return "Etc2Rgba8Unorm";
    case TextureFormat::Etc2Rgba8UnormSrgb:
      return "Etc2Rgba8UnormSrgb";
  }
  return "?";
}

TextureFormat device::choose_surface_format(std::span<const TextureFormat> formats) {
  if (formats.empty()) return TextureFormat::Bgra8UnormSrgb;
  const auto srgb = std::find_if(formats.begin(), formats.end(), is_srgb);
  return srgb != formats.end() ? *srgb : formats.front();
}

TextureFormat device::view_format_of(TextureFormat format) {
  for (const auto& pair : kSrgbPairs) {
    if (pair.srgb == format) return pair.plain;
  }
  return format;
}

PresentMode device::choose_present_mode(std::span<const PresentMode> modes) {
  return std::find(modes.begin(), modes.end(), PresentMode::Mailbox) != modes.end()
             ? PresentMode::Mailbox
             : PresentMode::Fifo;
}

SurfaceConfiguration device::configure_surface(std::span<const TextureFormat> formats,
                                               std::span<const PresentMode> modes, int width,
                                               int height) {
  SurfaceConfiguration config;
  config.format = choose_surface_format(formats);
  const auto view = view_format_of(config.format);
  if (view != config.format) config.view_formats.push_back(view);
  config.width = static_cast<std::uint32_t>(std::max(width, 1));
  config.height = static_cast<std::uint32_t>(std::max(height, 1));
  config.present_mode = choose_present_mode(modes);
  return config;
}

}  // namespace kelvanor::renderer
