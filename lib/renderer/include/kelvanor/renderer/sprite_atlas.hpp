// Sprite images packed into shared textures, the pages: the layers of many
// units then draw from one texture, and the sprite renderer draws a run of
// them at once instead of one draw per layer.
//
// Each image keeps its own rectangle on a page, framed by a border of its
// own edge texels, so that sampling anywhere in its quad (linear or
// nearest, with or without the sprite shader's sharpening) reads exactly
// what its own clamped texture would, and never a neighbour. Pages are
// sRGB RGBA8 of `page_size` squared texels, one set per filter; a page
// that fills opens the next. Images are given back when the last copy of
// the `SpriteTextures` that packed them goes; an emptied page is taken
// again, and past `spare_pages` emptied pages per filter the page itself is
// let go, so the pages hold what is shown plus a small reserve.
//
// Threads: main thread only, with the device's context current.
// Failure: nothing fails. An image that cannot be packed (larger than a
// page, no texels, fewer bytes than its size needs) gets a texture of its
// own, as `sprite::upload_sprite_textures` makes them.
#pragma once

#include <kelvanor/formats/spr.hpp>
#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace kelvanor::renderer {

class RenderDevice;

namespace sprite_atlas {
class Pages;
}  // namespace sprite_atlas

class SpriteAtlas {
 public:
  static constexpr std::uint32_t kPageSize = 4096;
  // Texels of repeated edge around each image.
  static constexpr std::uint32_t kBorder = 1;
  static constexpr std::size_t kSparePages = 1;

  // Pages of `page_size` squared texels (at most the driver's limit).
  explicit SpriteAtlas(std::uint32_t page_size = kPageSize, std::size_t spare_pages = kSparePages);
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // The images on pages of `filter` (clamped at the edges): per image a
  // bind group of its page in `layout`, its size and its texture
  // rectangle; the page space is held by the result and its copies.
  [[nodiscard]] SpriteTextures pack(std::span<const formats::spr::RgbaImageData> images,
                                    std::uint64_t indexed_count, RenderDevice& device,
                                    const gpu::BindGroupLayout& layout, gpu::FilterMode filter);

  // Pages open now, emptied ones kept for reuse included, and the images
  // held on them: what the pages hold, for tests (the program only packs).
  [[nodiscard]] std::size_t page_count() const;
  [[nodiscard]] std::size_t packed_images() const;

 private:
  std::shared_ptr<sprite_atlas::Pages> pages_;
};

}  // namespace kelvanor::renderer
