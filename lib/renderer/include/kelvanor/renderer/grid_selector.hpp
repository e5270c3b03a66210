// Two small world renderers of the main pass: the cell selector (hovered
// cell, two target markers, the walkable and water cell overlay) and the
// checkerboard ground proxy that stands in for the ground in world mode 1.
//
// Threads: the `grid_selector::` functions are pure (any thread); the
// renderers live on the main thread.
// Failure: a missing "data/texture/grid.tga" is replaced by a drawn frame
// picture; an altitude grid whose cell list is shorter than its size builds
// no overlay.
#pragma once

#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/renderer/texture.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kelvanor::renderer {

class GlobalUniforms;
class RenderDevice;
class TextureCache;

// The vertex of the "grid_selector" pipeline.
struct GridSelectorVertex {
  std::array<float, 3> position{};
  std::array<float, 2> tex_coord{};
  std::array<float, 4> color{};

  friend bool operator==(const GridSelectorVertex&, const GridSelectorVertex&) = default;
};
static_assert(sizeof(GridSelectorVertex) == 36);
static_assert(offsetof(GridSelectorVertex, tex_coord) == 12);
static_assert(offsetof(GridSelectorVertex, color) == 20);

namespace grid_selector {

inline constexpr char kTextureName[] = "data/texture/grid.tga";
inline constexpr std::array<float, 4> kHoverColor{0.196F, 0.941F, 0.627F, 0.6F};
inline constexpr std::array<float, 4> kMarkerColor{1.0F, 0.0F, 0.0F, 0.996F};
inline constexpr std::array<float, 4> kWaterColor{0.2F, 0.4F, 0.9F, 0.4F};
inline constexpr std::array<float, 4> kWalkableColor{0.196F, 0.941F, 0.627F, 0.4F};

// A cell's four corners, in the order (x, z), (x + 1, z), (x, z + 1),
// (x + 1, z + 1).
using Corners = std::array<std::array<float, 3>, 4>;

struct GridMesh {
  std::vector<GridSelectorVertex> vertices;
  std::vector<std::uint32_t> indices;
};

// One quad per water cell (water colour, even when also walkable) and per
// walkable cell, lifted 0.2 towards the viewer, cells spread over the
// ground's width × height tiles of `tile_size`.
[[nodiscard]] GridMesh build_grid_mesh(const formats::gat::GatFile& gat, std::int32_t ground_width,
                                       std::int32_t ground_height, float tile_size);
// The quad of one cell's corners in one colour.
[[nodiscard]] std::array<GridSelectorVertex, 4> quad(const Corners& corners,
                                                     const std::array<float, 4>& color);
// 32 × 32 white, opaque on the two outermost rows and columns, clear inside.
[[nodiscard]] RgbaImage fallback_picture();

}  // namespace grid_selector

class GridSelectorRenderer {
 public:
  // Loads the grid texture (or inserts the fallback frame under its name),
  // takes the device's pipeline and makes the hover buffers; nothing shown.
  [[nodiscard]] static GridSelectorRenderer create(RenderDevice& device,
                                                   gpu::TextureFormat color_format,
                                                   const GlobalUniforms& globals,
                                                   TextureCache& textures,
                                                   const formats::GrfArchive& archive);

  // Rebuilds the overlay from a map's altitude grid.
  void build_grid_mesh(const formats::gat::GatFile& gat, std::int32_t ground_width,
                       std::int32_t ground_height, float tile_size);
  void update_hover(const grid_selector::Corners& corners);
  // `slot` 0 or 1; any other slot is ignored.
  void update_marker(std::size_t slot, const grid_selector::Corners& corners);

  void render(gpu::RenderPass& pass, const GlobalUniforms& globals,
              const TextureCache& textures) const;

  bool hover_shown = false;
  std::array<bool, 2> marker_shown{};
  bool overlay_shown = false;

  [[nodiscard]] std::uint32_t overlay_index_count() const { return overlay_index_count_; }
  [[nodiscard]] bool has_overlay() const { return overlay_vertices_ != nullptr; }

 private:
  GridSelectorRenderer() = default;

  std::shared_ptr<const gpu::Pipeline> pipeline_;
  std::shared_ptr<gpu::Buffer> hover_vertices_;
  std::shared_ptr<gpu::Buffer> hover_indices_;
  std::shared_ptr<gpu::Buffer> overlay_vertices_;
  std::shared_ptr<gpu::Buffer> overlay_indices_;
  std::uint32_t overlay_index_count_ = 0;
};

class GroundProxyRenderer {
 public:
  // The pipeline and the 10000 × 10000 square at height 0 round the origin.
  [[nodiscard]] static GroundProxyRenderer create();

  void render(gpu::RenderPass& pass, const gpu::BindGroup& globals) const;

 private:
  GroundProxyRenderer() = default;

  std::shared_ptr<const gpu::Pipeline> pipeline_;
  std::shared_ptr<gpu::Buffer> vertices_;
};

}  // namespace kelvanor::renderer
