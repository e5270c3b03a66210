#include <kelvanor/renderer/emotion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvanor::renderer::emotion {
namespace {

constexpr std::string_view kSpritePath = "data/sprite/이팩트/emotion.spr";
constexpr std::string_view kActPath = "data/sprite/이팩트/emotion.act";

std::uint8_t channel(float value) {
  return static_cast<std::uint8_t>(std::trunc(std::clamp(value, 0.0F, 255.0F)));
}

}  // namespace

std::optional<RgbaImage> composite_emote_frame(std::span<const PlacedLayer> layers) {
  if (layers.empty()) return std::nullopt;
  std::int64_t left = std::numeric_limits<std::int64_t>::max();
  std::int64_t top = left;
  std::int64_t right = std::numeric_limits<std::int64_t>::min();
  std::int64_t bottom = right;
  for (const auto& layer : layers) {
    left = std::min(left, layer.left);
    top = std::min(top, layer.top);
    right = std::max(right, layer.left + std::int64_t{layer.image->width});
    bottom = std::max(bottom, layer.top + std::int64_t{layer.image->height});
  }
  const std::int64_t width = right - left;
  const std::int64_t height = bottom - top;
  // Layers far apart would ask for a canvas of any size.
  if (width <= 0 || height <= 0 ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) >
          texture::kMaxImageBytes / 4) {
    return std::nullopt;
  }
  RgbaImage canvas{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                   std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 0)};
  for (const auto& layer : layers) {
    const auto& image = *layer.image;
    const std::size_t w = image.width;
    const std::size_t h = image.height;
    if (image.pixels.size() < w * h * 4) continue;
    for (std::size_t j = 0; j < h; ++j) {
      for (std::size_t i = 0; i < w; ++i) {
        const std::uint8_t* src = &image.pixels[(j * w + i) * 4];
        const float a = static_cast<float>(src[3]) / 255.0F;
        if (a <= 0.0F) continue;
        const auto cx = static_cast<std::size_t>(layer.left - left) + i;
        const auto cy = static_cast<std::size_t>(layer.top - top) + j;
        std::uint8_t* dst = &canvas.pixels[(cy * canvas.width + cx) * 4];
        for (int c = 0; c < 3; ++c) {
          dst[c] =
              channel(static_cast<float>(dst[c]) * (1.0F - a) + static_cast<float>(src[c]) * a);
        }
        dst[3] = channel((a + (1.0F - a) * static_cast<float>(dst[3]) / 255.0F) * 255.0F);
      }
    }
  }
  return canvas;
}

std::vector<EmotionPicture> compose_emotion_pictures(const formats::spr::SprFile& sprite,
                                                     const formats::act::ActFile& act) {
  std::vector<EmotionPicture> out;
  const auto images = sprite.to_rgba_images();
  if (!images) return out;
  for (std::size_t a = 0; a < act.actions.size(); ++a) {
    const auto& frames = act.actions[a].frames;
    if (frames.empty()) continue;
    std::vector<PlacedLayer> placed;
    for (const auto& layer : frames[frames.size() / 5].layers) {
      if (layer.sprite_index < 0) continue;
      std::size_t index = static_cast<std::size_t>(layer.sprite_index);
      if (layer.sprite_type != 0) index += images->indexed_image_count;
      if (index >= images->images.size()) continue;
      const auto& image = images->images[index];
      if (image.width == 0 || image.height == 0) continue;
      // Halves truncate toward zero.
      placed.push_back({&image, std::int64_t{layer.x} - image.width / 2,
                        std::int64_t{layer.y} - image.height / 2});
    }
    if (auto picture = composite_emote_frame(placed)) {
      out.push_back({a, std::move(*picture)});
    }
  }
  return out;
}

std::vector<EmotionIcon> load_emotion_icons(const formats::GrfArchive& archive,
                                            RenderDevice& device,
                                            const gpu::BindGroupLayout& layout) {
  const auto spr_bytes = archive.read_file(kSpritePath);
  const auto act_bytes = archive.read_file(kActPath);
  if (!spr_bytes || !act_bytes) return {};
  const auto sprite = formats::spr::SprFile::parse(*spr_bytes);
  const auto act = formats::act::ActFile::parse(*act_bytes);
  if (!sprite || !act) return {};
  std::vector<EmotionIcon> icons;
  for (auto& [action, image] : compose_emotion_pictures(*sprite, *act)) {
    std::string name = "@emo/" + std::to_string(action);
    auto bind_group = texture::create_texture_bind_group_from_rgba(
        device, image.pixels, image.width, image.height, layout, name, gpu::FilterMode::Nearest,
        gpu::TextureFormat::Rgba8UnormSrgb, gpu::AddressMode::ClampToEdge);
    icons.push_back({std::move(name), std::move(bind_group), image.width, image.height});
  }
  return icons;
}

}  // namespace kelvanor::renderer::emotion
