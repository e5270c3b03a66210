// Rectangles packed into a square page in shelves: rows of one height each,
// filled from the left, whose freed spans are merged and taken again. An
// emptied shelf joins its empty neighbours and can be cut to a new height;
// emptied shelves at the top give their rows back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvanor::renderer::sprite_atlas {

struct PackedRect {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  friend bool operator==(const PackedRect&, const PackedRect&) = default;
};

class ShelfPacker {
 public:
  explicit ShelfPacker(std::uint32_t size) : size_(size) {}

  // A free `width` × `height` rectangle, or none when the page has no room.
  [[nodiscard]] std::optional<PackedRect> allocate(std::uint32_t width, std::uint32_t height);
  // Gives back a rectangle `allocate` returned (once).
  void release(const PackedRect& rect);

  [[nodiscard]] std::size_t live() const { return live_; }
  [[nodiscard]] bool empty() const { return live_ == 0; }
  [[nodiscard]] std::uint32_t size() const { return size_; }
  // Rows from the top that shelves take, empty ones included.
  [[nodiscard]] std::uint32_t used_height() const { return top_; }

 private:
  struct Span {
    std::uint32_t x = 0;
    std::uint32_t width = 0;
  };
  struct Shelf {
    std::uint32_t y = 0;
    std::uint32_t height = 0;
    std::vector<Span> free;  // by x, never touching
    std::size_t live = 0;
  };

  // The shelf heights: a few steps, so that shelves are taken again by
  // images of nearly the same height.
  [[nodiscard]] static std::uint32_t shelf_height(std::uint32_t height);
  [[nodiscard]] std::optional<PackedRect> take(Shelf& shelf, std::uint32_t width,
                                               std::uint32_t height);
  void merge_empty_shelves();

  std::uint32_t size_ = 0;
  std::vector<Shelf> shelves_;  // by y, each beginning where the one before ends
  std::uint32_t top_ = 0;       // the first row no shelf takes
  std::size_t live_ = 0;
};

}  // namespace kelvanor::renderer::sprite_atlas
