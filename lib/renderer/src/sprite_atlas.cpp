#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/sprite_atlas.hpp>
#include <kelvanor/renderer/texture.hpp>

#include "shelf_packer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::renderer {

// ---- ShelfPacker

namespace sprite_atlas {

std::uint32_t ShelfPacker::shelf_height(std::uint32_t height) {
  // Steps of 4 up to 32 rows, then of 8, then of 16 past 128.
  const std::uint32_t step = height <= 32 ? 4 : height <= 128 ? 8 : 16;
  return (height + step - 1) / step * step;
}

std::optional<PackedRect> ShelfPacker::take(Shelf& shelf, std::uint32_t width,
                                            std::uint32_t height) {
  for (auto it = shelf.free.begin(); it != shelf.free.end(); ++it) {
    if (it->width < width) continue;
    const PackedRect rect{it->x, shelf.y, width, height};
    it->x += width;
    it->width -= width;
    if (it->width == 0) shelf.free.erase(it);
    ++shelf.live;
    ++live_;
    return rect;
  }
  return std::nullopt;
}

std::optional<PackedRect> ShelfPacker::allocate(std::uint32_t width, std::uint32_t height) {
  if (width == 0 || height == 0 || width > size_ || height > size_) return std::nullopt;
  const std::uint32_t wanted = std::min(shelf_height(height), size_);
  // A shelf in use of the same height step first, then the smallest
  // emptied shelf that is tall enough (cut to the height step).
  Shelf* empty = nullptr;
  for (auto& shelf : shelves_) {
    if (shelf.live > 0) {
      if (shelf.height == wanted) {
        if (auto rect = take(shelf, width, height)) return rect;
      }
      continue;
    }
    if (shelf.height >= height && (empty == nullptr || shelf.height < empty->height)) {
      empty = &shelf;
    }
  }
  if (empty != nullptr) {
    if (empty->height > wanted) {
      const std::uint32_t rest_y = empty->y + wanted;
      const std::uint32_t rest_height = empty->height - wanted;
      empty->height = wanted;
      const auto at = static_cast<std::size_t>(empty - shelves_.data()) + 1;
      shelves_.insert(shelves_.begin() + static_cast<std::ptrdiff_t>(at),
                      Shelf{rest_y, rest_height, {{0, size_}}, 0});
      empty = &shelves_[at - 1];
    }
    return take(*empty, width, height);
  }
  if (size_ - top_ < height) return std::nullopt;
  const std::uint32_t rows = std::min(wanted, size_ - top_);
  shelves_.push_back(Shelf{top_, rows, {{0, size_}}, 0});
  top_ += rows;
  return take(shelves_.back(), width, height);
}

void ShelfPacker::release(const PackedRect& rect) {
  const auto it =
      std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) { return s.y == rect.y; });
  if (it == shelves_.end() || it->live == 0) return;
  auto& free = it->free;
  const auto next =
      std::find_if(free.begin(), free.end(), [&](const Span& span) { return span.x > rect.x; });
  auto at = free.insert(next, Span{rect.x, rect.width});
  // Join the span after, then the span before.
  if (const auto after = std::next(at); after != free.end() && at->x + at->width == after->x) {
    at->width += after->width;
    free.erase(after);
  }
  if (at != free.begin()) {
    const auto before = std::prev(at);
    if (before->x + before->width == at->x) {
      before->width += at->width;
      free.erase(at);
    }
  }
  --it->live;
  --live_;
  if (it->live == 0) merge_empty_shelves();
}

void ShelfPacker::merge_empty_shelves() {
  std::vector<Shelf> kept;
  kept.reserve(shelves_.size());
  for (auto& shelf : shelves_) {
    if (shelf.live == 0) {
      shelf.free = {{0, size_}};
      if (!kept.empty() && kept.back().live == 0) {
        kept.back().height += shelf.height;
        continue;
      }
    }
    kept.push_back(std::move(shelf));
  }
  if (!kept.empty() && kept.back().live == 0) {
    top_ = kept.back().y;
    kept.pop_back();
  }
  shelves_ = std::move(kept);
}

// ---- Pages and leases

struct Page {
  std::shared_ptr<gpu::Texture> texture;
  std::shared_ptr<gpu::Sampler> sampler;
  std::string label;
  ShelfPacker packer;
  gpu::FilterMode filter = gpu::FilterMode::Linear;
};

struct Placement {
  std::shared_ptr<Page> page;
  PackedRect rect;
};

class Pages {
 public:
  Pages(std::uint32_t page_size, std::size_t spare) : page_size_(page_size), spare_(spare) {}

  // Room for a `width` × `height` rectangle on a page of `filter`: the
  // first page with room, else a new page.
  Placement place(std::uint32_t width, std::uint32_t height, gpu::FilterMode filter) {
    for (const auto& page : pages_) {
      if (page->filter != filter) continue;
      if (const auto rect = page->packer.allocate(width, height)) return {page, *rect};
    }
    auto page = std::make_shared<Page>(Page{
        nullptr, nullptr, fmt::format("sprite_page_{}", made_++), ShelfPacker(page_size_), filter});
    page->texture = std::make_shared<gpu::Texture>(gpu::TextureDesc{
        page->label, gpu::TextureFormat::Rgba8UnormSrgb, page_size_, page_size_, 1});
    gpu::SamplerDesc desc;
    desc.mag_filter = desc.min_filter = filter;
    page->sampler = std::make_shared<gpu::Sampler>(page->label, desc);
    const auto rect = page->packer.allocate(width, height);
    pages_.push_back(page);
    return {std::move(page), rect.value_or(PackedRect{})};
  }

  // After `page` gave its last image back: it stays for reuse while few
  // emptied pages of its filter are kept, else it goes.
  void emptied(const Page& page) {
    const auto spare =
        static_cast<std::size_t>(std::count_if(pages_.begin(), pages_.end(), [&](const auto& p) {
          return p->filter == page.filter && p->packer.empty();
        }));
    if (spare <= spare_) return;
    const auto it =
        std::find_if(pages_.begin(), pages_.end(), [&](const auto& p) { return p.get() == &page; });
    if (it != pages_.end()) pages_.erase(it);
  }

  [[nodiscard]] std::size_t page_count() const { return pages_.size(); }
  [[nodiscard]] std::size_t packed_images() const {
    std::size_t n = 0;
    for (const auto& page : pages_) n += page->packer.live();
    return n;
  }
  [[nodiscard]] std::uint32_t page_size() const { return page_size_; }

 private:
  std::uint32_t page_size_;
  std::size_t spare_;
  std::vector<std::shared_ptr<Page>> pages_;
  std::uint64_t made_ = 0;
};

class Lease {
 public:
  explicit Lease(std::weak_ptr<Pages> pages) : pages_(std::move(pages)) {}
  ~Lease() {
    for (auto& [page, rect] : held_) {
      page->packer.release(rect);
      if (!page->packer.empty()) continue;
      if (const auto pages = pages_.lock()) pages->emptied(*page);
    }
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;

  void hold(Placement placement) { held_.emplace_back(std::move(placement.page), placement.rect); }
  [[nodiscard]] bool empty() const { return held_.empty(); }

 private:
  std::weak_ptr<Pages> pages_;
  std::vector<std::pair<std::shared_ptr<Page>, PackedRect>> held_;
};

namespace {

// The image with its edge texels repeated `border` times on every side.
void frame_with_edges(const formats::spr::RgbaImageData& image, std::uint32_t border,
                      std::vector<std::uint8_t>& out) {
  const std::size_t w = image.width;
  const std::size_t h = image.height;
  const std::size_t row_bytes = (w + 2 * border) * 4;
  out.resize(row_bytes * (h + 2 * border));
  for (std::size_t y = 0; y < h + 2 * border; ++y) {
    const std::size_t source_y = std::min(y < border ? 0 : y - border, h - 1);
    const std::uint8_t* source = image.pixels.data() + source_y * w * 4;
    std::uint8_t* row = out.data() + y * row_bytes;
    for (std::size_t x = 0; x < border; ++x) {
      std::memcpy(row + x * 4, source, 4);
      std::memcpy(row + (border + w + x) * 4, source + (w - 1) * 4, 4);
    }
    std::memcpy(row + border * 4, source, w * 4);
  }
}

}  // namespace
}  // namespace sprite_atlas

// ---- SpriteAtlas

SpriteAtlas::SpriteAtlas(std::uint32_t page_size, std::size_t spare_pages)
    : pages_(std::make_shared<sprite_atlas::Pages>(
          std::clamp(page_size, 2 * kBorder + 1, gpu::max_texture_size()), spare_pages)) {}

SpriteAtlas::~SpriteAtlas() = default;

std::size_t SpriteAtlas::page_count() const { return pages_->page_count(); }
std::size_t SpriteAtlas::packed_images() const { return pages_->packed_images(); }

SpriteTextures SpriteAtlas::pack(std::span<const formats::spr::RgbaImageData> images,
                                 std::uint64_t indexed_count, RenderDevice& device,
                                 const gpu::BindGroupLayout& layout, gpu::FilterMode filter) {
  SpriteTextures out;
  out.indexed_count = indexed_count;
  out.bind_groups.reserve(images.size());
  out.sizes.reserve(images.size());
  out.uv_rects.reserve(images.size());
  auto lease = std::make_shared<sprite_atlas::Lease>(pages_);
  const std::uint32_t page = pages_->page_size();
  const auto scale = 1.0F / static_cast<float>(page);
  std::vector<std::uint8_t> framed;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const auto& image = images[i];
    out.sizes.push_back({image.width, image.height});
    const bool packable = image.width > 0 && image.height > 0 &&
                          image.width <= page - 2 * kBorder && image.height <= page - 2 * kBorder &&
                          image.pixels.size() >= std::size_t{image.width} * image.height * 4;
    if (!packable) {
      const auto label = i < indexed_count ? fmt::format("spr_idx_{}", i)
                                           : fmt::format("spr_rgba_{}", i - indexed_count);
      out.bind_groups.push_back(texture::create_texture_bind_group_from_rgba(
          device, image.pixels, image.width, image.height, layout, label, filter,
          gpu::TextureFormat::Rgba8UnormSrgb, gpu::AddressMode::ClampToEdge));
      out.uv_rects.push_back({0.0F, 0.0F, 1.0F, 1.0F});
      continue;
    }
    auto placement = pages_->place(image.width + 2 * kBorder, image.height + 2 * kBorder, filter);
    const auto& rect = placement.rect;
    sprite_atlas::frame_with_edges(image, kBorder, framed);
    placement.page->texture->write_rgba_rect(rect.x, rect.y, rect.width, rect.height, framed);
    out.bind_groups.emplace_back(
        layout, placement.page->label, std::vector<gpu::BufferBinding>{},
        std::vector<gpu::TextureBinding>{{0, placement.page->texture, placement.page->sampler}});
    const auto x0 = static_cast<float>(rect.x + kBorder);
    const auto y0 = static_cast<float>(rect.y + kBorder);
    out.uv_rects.push_back({x0 * scale, y0 * scale, (x0 + static_cast<float>(image.width)) * scale,
                            (y0 + static_cast<float>(image.height)) * scale});
    lease->hold(std::move(placement));
  }
  if (!lease->empty()) out.page_space = std::move(lease);
  return out;
}

}  // namespace kelvanor::renderer
