#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/renderer/texture.hpp>

#include <fmt/format.h>

namespace kelvanor::renderer::sprite {

namespace {

// Only touched from the main thread.
bool g_filtering = true;

}  // namespace

void set_filtering(bool linear) { g_filtering = linear; }

bool filtering() { return g_filtering; }

SpriteTextures upload_sprite_textures_filtered(std::span<const formats::spr::RgbaImageData> images,
                                               std::uint64_t indexed_count, RenderDevice& device,
                                               const gpu::BindGroupLayout& layout, bool linear) {
  SpriteTextures out;
  out.indexed_count = indexed_count;
  out.bind_groups.reserve(images.size());
  out.sizes.reserve(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const auto& image = images[i];
    const auto label = i < indexed_count ? fmt::format("spr_idx_{}", i)
                                         : fmt::format("spr_rgba_{}", i - indexed_count);
    out.bind_groups.push_back(texture::create_texture_bind_group_from_rgba(
        device, image.pixels, image.width, image.height, layout, label,
        linear ? gpu::FilterMode::Linear : gpu::FilterMode::Nearest,
        gpu::TextureFormat::Rgba8UnormSrgb, gpu::AddressMode::ClampToEdge));
    out.sizes.push_back({image.width, image.height});
  }
  return out;
}

SpriteTextures upload_sprite_textures(std::span<const formats::spr::RgbaImageData> images,
                                      std::uint64_t indexed_count, RenderDevice& device,
                                      const gpu::BindGroupLayout& layout) {
  return upload_sprite_textures_filtered(images, indexed_count, device, layout, g_filtering);
}

SpriteTextures upload_glyph_textures(std::span<const formats::spr::RgbaImageData> images,
                                     std::uint64_t indexed_count, RenderDevice& device,
                                     const gpu::BindGroupLayout& layout) {
  return upload_sprite_textures_filtered(images, indexed_count, device, layout, false);
}

}  // namespace kelvanor::renderer::sprite
