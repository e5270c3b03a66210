// A unit's layered sprite and the upload of sprite images as textures.
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/renderer/sprite_atlas.hpp>
#include <kelvanor/renderer/texture.hpp>

#include <fmt/format.h>

#include <string>
#include <utility>

namespace kelvanor::renderer {

using formats::spr::RgbaImageData;
using formats::spr::SpriteData;

EntitySprite EntitySprite::with_layer_order(std::optional<formats::imf::ImfLayerOrder> order) && {
  layer_order = std::move(order);
  return std::move(*this);
}

namespace sprite {
namespace {

SpriteTextures upload(std::span<const RgbaImageData> images, std::uint64_t indexed_count,
                      RenderDevice& device, const gpu::BindGroupLayout& layout,
                      gpu::FilterMode filter) {
  SpriteTextures out;
  out.indexed_count = indexed_count;
  out.bind_groups.reserve(images.size());
  out.sizes.reserve(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const auto& image = images[i];
    const auto label = i < indexed_count ? fmt::format("spr_idx_{}", i)
                                         : fmt::format("spr_rgba_{}", i - indexed_count);
    out.bind_groups.push_back(texture::create_texture_bind_group_from_rgba(
        device, image.pixels, image.width, image.height, layout, label, filter,
        gpu::TextureFormat::Rgba8UnormSrgb, gpu::AddressMode::ClampToEdge));
    out.sizes.push_back({image.width, image.height});
  }
  return out;
}

gpu::FilterMode filter_of(bool linear) {
  return linear ? gpu::FilterMode::Linear : gpu::FilterMode::Nearest;
}

}  // namespace

void set_filtering(RenderDevice& device, bool linear) { device.set_sprite_filtering(linear); }
bool filtering(const RenderDevice& device) { return device.sprite_filtering(); }

SpriteTextures upload_sprite_textures(std::span<const RgbaImageData> images,
                                      std::uint64_t indexed_count, RenderDevice& device,
                                      const gpu::BindGroupLayout& layout) {
  return upload(images, indexed_count, device, layout, filter_of(filtering(device)));
}

SpriteTextures upload_sprite_textures_filtered(std::span<const RgbaImageData> images,
                                               std::uint64_t indexed_count, RenderDevice& device,
                                               const gpu::BindGroupLayout& layout, bool linear) {
  return upload(images, indexed_count, device, layout, filter_of(linear));
}

SpriteTextures upload_glyph_textures(std::span<const RgbaImageData> images,
                                     std::uint64_t indexed_count, RenderDevice& device,
                                     const gpu::BindGroupLayout& layout) {
  return upload(images, indexed_count, device, layout, gpu::FilterMode::Nearest);
}

SpriteTextures upload_packed_sprite_textures(std::span<const RgbaImageData> images,
                                             std::uint64_t indexed_count, RenderDevice& device,
                                             const gpu::BindGroupLayout& layout) {
  return device.sprite_atlas().pack(images, indexed_count, device, layout,
                                    filter_of(filtering(device)));
}

std::optional<SpriteLayer> upload_optional(std::optional<SpriteData> data, RenderDevice& device,
                                           const gpu::BindGroupLayout& layout) {
  if (!data) return std::nullopt;
  SpriteLayer layer{
      upload_packed_sprite_textures(data->images, data->indexed_image_count, device, layout),
      std::move(data->act)};
  // The pixels live on the GPU now.
  data->images = {};
  return layer;
}

EntitySprite build_entity_sprite(
    RenderDevice& device, const gpu::BindGroupLayout& layout, SpriteData body,
    std::optional<SpriteData> head, std::optional<SpriteData> weapon,
    std::optional<SpriteData> weapon_trail, std::optional<SpriteData> head_top,
    std::optional<SpriteData> head_mid, std::optional<SpriteData> head_bottom,
    std::optional<SpriteData> shield, std::optional<SpriteData> shadow) {
  EntitySprite out;
  out.body_textures =
      upload_packed_sprite_textures(body.images, body.indexed_image_count, device, layout);
  out.body_animation = std::move(body.act);
  body.images = {};
  out.head = upload_optional(std::move(head), device, layout);
  out.weapon = upload_optional(std::move(weapon), device, layout);
  out.weapon_trail = upload_optional(std::move(weapon_trail), device, layout);
  out.head_top = upload_optional(std::move(head_top), device, layout);
  out.head_mid = upload_optional(std::move(head_mid), device, layout);
  out.head_bottom = upload_optional(std::move(head_bottom), device, layout);
  out.shield = upload_optional(std::move(shield), device, layout);
  out.shadow = upload_optional(std::move(shadow), device, layout);
  return out;
}

}  // namespace sprite
}  // namespace kelvanor::renderer
