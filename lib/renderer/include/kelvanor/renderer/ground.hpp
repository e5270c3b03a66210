// A map's ground: the cell grid of the ground file as one textured, lit
// triangle mesh (top faces and the front and right walls between cells),
// drawn in the frame's main pass with the "terrain" shader. Also the
// ground's lightmap pictures: the atlas of every lightmap (walls), the cell
// lightmap (one 8 × 8 patch per cell on a 7-texel pitch, for top faces and
// as the cell-light picture of the other world shaders) and the neutral
// lightmap used while lightmaps are off.
//
// World coordinates: grid point (i, j) lies at x = i × zoom, z = j × zoom;
// y is the stored height, which grows downward, so flat ground faces
// (0, -1, 0).
//
// Threads: the `ground::` functions are pure (any thread); the renderer
// lives on the main thread.
// Culling: the faces are grouped in square chunks of cells; a frame draws
// only the chunks whose bounds the camera's frustum may see.
//
// Failure: a damaged ground draws what it can. A surface index past the
// surface list is no surface (counted in `GroundMesh::missing_surfaces`);
// a cell list shorter than width × height builds no faces; a ground
// texture that cannot be loaded leaves its batches undrawn.
#pragma once

#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/renderer/frustum.hpp>
#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/renderer/math.hpp>
#include <kelvanor/renderer/texture.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvanor::renderer {

class GlobalUniforms;
class RenderDevice;
class TextureCache;

// The vertex of the "terrain" pipeline.
struct GroundVertex {
  std::array<float, 3> position{};
  std::array<float, 3> normal{};
  std::array<float, 2> tex_coord{};       // into the surface's ground texture
  std::array<float, 2> lightmap_coord{};  // into the bound lightmap picture
  std::array<float, 4> color{};

  friend bool operator==(const GroundVertex&, const GroundVertex&) = default;
};
static_assert(sizeof(GroundVertex) == 56);
static_assert(offsetof(GroundVertex, normal) == 12);
static_assert(offsetof(GroundVertex, tex_coord) == 24);
static_assert(offsetof(GroundVertex, lightmap_coord) == 32);
static_assert(offsetof(GroundVertex, color) == 40);

// One run of faces with one texture and one kind (top or wall).
struct DrawBatch {
  std::string texture_path;  // empty: the surface names no texture
  std::uint32_t first_index = 0;
  std::uint32_t index_count = 0;
  bool top = false;

  friend bool operator==(const DrawBatch&, const DrawBatch&) = default;
};

// The unit normals of the two triangles of a cell's top face; zero without
// a top surface.
struct FaceNormals {
  Vec3 n0;
  Vec3 n1;

  friend bool operator==(const FaceNormals&, const FaceNormals&) = default;
};

namespace ground {

// Texels of a lightmap picture's patch per cell.
inline constexpr std::uint32_t kCellTexels = 7;
// Cells along each side of a culling chunk; chunks are numbered row by row.
inline constexpr std::int64_t kChunkCells = 16;

// The box round every face vertex of one chunk (all zero for a chunk
// without faces).
struct ChunkBounds {
  Vec3 min;
  Vec3 max;

  friend bool operator==(const ChunkBounds&, const ChunkBounds&) = default;
};

// The faces of one batch that lie in one chunk: a run of the batch's
// indices.
struct ChunkRun {
  std::uint32_t batch = 0;
  std::uint32_t chunk = 0;
  std::uint32_t first_index = 0;
  std::uint32_t index_count = 0;

  friend bool operator==(const ChunkRun&, const ChunkRun&) = default;
};

struct PictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// Whether the cell list holds width × height cells (neither negative).
[[nodiscard]] bool has_full_cell_list(const formats::gnd::GndFile& gnd);

// (max(1, width) × 7 + 1) × (max(1, height) × 7 + 1); a ground without
// cells gets the picture of one cell.
[[nodiscard]] PictureSize cell_lightmap_size(const formats::gnd::GndFile& gnd);
// Every cell's top-surface lightmap copied to its patch, rows in cell order
// (a later cell overwrites the shared row and column); (0, 0, 0, 255)
// elsewhere.
[[nodiscard]] RgbaImage pack_cell_lightmap(const formats::gnd::GndFile& gnd);
// max(1, ceil(sqrt(count))).
[[nodiscard]] std::uint32_t atlas_tiles_per_row(std::size_t lightmap_count);
// One 10 × 10 tile per lightmap (the 8 × 8 texels with a repeated border),
// opaque white where no lightmap lies.
[[nodiscard]] RgbaImage build_lightmap_atlas(const formats::gnd::GndFile& gnd);

// Per cell, in cell order.
[[nodiscard]] std::vector<FaceNormals> build_face_normals(const formats::gnd::GndFile& gnd);
// Per cell, the normals of its top vertices V0..V3 averaged with the
// neighbours that meet them at exactly the same height.
[[nodiscard]] std::vector<std::array<Vec3, 4>> smooth_vertex_normals(
    const formats::gnd::GndFile& gnd, std::span<const FaceNormals> normals);

struct GroundMesh {
  std::vector<GroundVertex> vertices;
  std::vector<std::uint32_t> indices;
  // In the order each (texture, kind) first appears in cell order. Within a
  // batch the faces lie chunk by chunk, in cell order within a chunk.
  std::vector<DrawBatch> batches;
  // Per chunk (row by row, ceil(width / 16) per row).
  std::vector<ChunkBounds> chunks;
  // Every non-empty (batch, chunk) pair, by batch and then by chunk; the
  // runs of a batch tile its index range.
  std::vector<ChunkRun> runs;
  // Faces left out because their surface index lies past the surface list.
  std::size_t missing_surfaces = 0;
};

// All faces of the ground, batched by texture path and kind.
[[nodiscard]] GroundMesh build_ground_mesh(const formats::gnd::GndFile& gnd);

// The index ranges of `runs` (ordered as in `GroundMesh::runs`) of one
// batch whose chunks `view` may see, neighbouring runs joined; appended to
// `out` as (first index, index count).
void visible_ranges(std::span<const ChunkRun> runs, std::span<const ChunkBounds> chunks,
                    const Frustum& view, std::vector<std::array<std::uint32_t, 2>>& out);

}  // namespace ground

class GroundRenderer {
 public:
  // Loads every ground texture into the cache, builds the mesh and the
  // three lightmap pictures, and takes the device's "terrain" pipeline. The cell
  // lightmap is `cell_lightmap` when given (the caller packed it already),
  // else packed here.
  [[nodiscard]] static GroundRenderer from_gnd(const formats::gnd::GndFile& gnd,
                                               const formats::GrfArchive& archive,
                                               RenderDevice& device, const GlobalUniforms& globals,
                                               TextureCache& textures,
                                               gpu::TextureFormat color_format,
                                               const RgbaImage* cell_lightmap = nullptr);

  // Draws the chunks `view` may see.
  void render(gpu::RenderPass& pass, const GlobalUniforms& globals, const TextureCache& textures,
              const Frustum& view) const;

  [[nodiscard]] bool lightmaps_enabled() const { return lightmaps_enabled_; }
  void set_lightmaps_enabled(bool on) { lightmaps_enabled_ = on; }

  [[nodiscard]] const std::vector<DrawBatch>& batches() const { return batches_; }
  [[nodiscard]] bool has_buffers() const { return vertices_ != nullptr; }
  [[nodiscard]] const gpu::BindGroup& lightmap_atlas() const { return lightmap_atlas_; }
  [[nodiscard]] const gpu::BindGroup& lightmap_cells() const { return lightmap_cells_; }
  [[nodiscard]] const gpu::BindGroup& lightmap_off() const { return lightmap_off_; }

 private:
  GroundRenderer() = default;

  std::vector<DrawBatch> batches_;
  std::vector<ground::ChunkBounds> chunks_;
  std::vector<ground::ChunkRun> runs_;
  // Where each batch's runs begin in `runs_` (one past the end last).
  std::vector<std::size_t> batch_runs_;
  // Reused by every frame, so that drawing allocates nothing.
  mutable std::vector<std::array<std::uint32_t, 2>> ranges_;
  std::shared_ptr<const gpu::Pipeline> pipeline_;
  std::shared_ptr<gpu::Buffer> vertices_;
  std::shared_ptr<gpu::Buffer> indices_;
  gpu::BindGroup lightmap_atlas_;
  gpu::BindGroup lightmap_cells_;
  gpu::BindGroup lightmap_off_;
  bool lightmaps_enabled_ = true;
};

}  // namespace kelvanor::renderer
