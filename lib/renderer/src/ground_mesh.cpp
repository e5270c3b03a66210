// The CPU half of the ground: pictures, normals and the mesh.
#include <kelvanor/renderer/ground.hpp>
#include <kelvanor/resources/paths.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace kelvanor::renderer::ground {
namespace {

using formats::gnd::GndCell;
using formats::gnd::GndFile;
using formats::gnd::GndSurface;
using formats::gnd::Lightmap;

constexpr std::uint32_t kTile = 10;

std::size_t cell_count(const GndFile& gnd) {
  if (gnd.width <= 0 || gnd.height <= 0) return 0;
  return static_cast<std::size_t>(gnd.width) * static_cast<std::size_t>(gnd.height);
}

// The surface an index names, or null for none (negative) and for an index
// past the list.
const GndSurface* surface_at(const GndFile& gnd, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= gnd.surfaces.size()) return nullptr;
  return &gnd.surfaces[static_cast<std::size_t>(index)];
}

// The cell's top surface, when the cell exists and has one.
const GndSurface* top_surface(const GndFile& gnd, std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0 || x >= gnd.width || y >= gnd.height) return nullptr;
  const auto& cell = gnd.cubes[static_cast<std::size_t>(y * gnd.width + x)];
  return surface_at(gnd, cell.top_surface_id);
}

void put_lightmap_texel(std::vector<std::uint8_t>& pixels, std::size_t at, const Lightmap& lm,
                        std::size_t r, std::size_t c) {
  const std::size_t i = r * 8 + c;
  pixels[at] = lm.color[i * 3];
  pixels[at + 1] = lm.color[i * 3 + 1];
  pixels[at + 2] = lm.color[i * 3 + 2];
  pixels[at + 3] = lm.brightness[i];
}

std::array<float, 4> grid_point_color(const GndFile& gnd, std::int64_t i, std::int64_t j) {
  const auto* surface = top_surface(gnd, i, j);
  if (surface == nullptr) return {0.0F, 0.0F, 0.0F, 1.0F};
  // Stored as blue, green, red, alpha.
  return {static_cast<float>(surface->color[2]) / 255.0F,
          static_cast<float>(surface->color[1]) / 255.0F,
          static_cast<float>(surface->color[0]) / 255.0F, 1.0F};
}

std::array<float, 3> arr(Vec3 v) { return {v.x, v.y, v.z}; }

// The batch keys of a ground: (texture slot, top flag), where slot 0 is "no
// texture" and slot k + 1 the k-th texture name. The paths are built once
// per texture, not once per face.
class BatchKeys {
 public:
  explicit BatchKeys(const GndFile& gnd) {
    paths_.reserve(gnd.texture_names.size() + 1);
    paths_.emplace_back();
    for (const auto& name : gnd.texture_names) paths_.push_back(resources::texture::named(name));
  }

  [[nodiscard]] std::size_t count() const { return paths_.size() * 2; }

  [[nodiscard]] std::size_t of(const GndSurface& surface, bool top) const {
    const std::size_t slot =
        surface.texture_id >= 0 && static_cast<std::size_t>(surface.texture_id) + 1 < paths_.size()
            ? static_cast<std::size_t>(surface.texture_id) + 1
            : 0;
    return slot * 2 + (top ? 1 : 0);
  }

  [[nodiscard]] DrawBatch batch(std::size_t key) const {
    return {paths_[key / 2], 0, 0, key % 2 == 1};
  }

 private:
  std::vector<std::string> paths_;
};

std::size_t chunk_count(std::int64_t cells) {
  return static_cast<std::size_t>((cells + kChunkCells - 1) / kChunkCells);
}

// One face of a cell: its cell and which of the three faces it is.
enum class FaceKind : std::uint8_t { Top, Front, Right };

struct FaceRef {
  std::uint32_t cell = 0;
  FaceKind kind = FaceKind::Top;
};

// One smoothing rule: a neighbour whose corner meets this vertex at exactly
// the same height adds its triangle normals.
struct SmoothRule {
  int vertex;
  int dx;
  int dy;
  int corner;
  bool add_n0;
  bool add_n1;
};

constexpr SmoothRule kSmoothRules[] = {
    {0, 0, -1, 2, true, true},  {0, -1, 0, 1, true, true},  {0, -1, -1, 3, false, true},
    {1, 1, 0, 0, true, false},  {1, 0, -1, 3, false, true}, {1, 1, -1, 2, true, true},
    {2, -1, 0, 3, false, true}, {2, 0, 1, 0, true, false},  {2, -1, 1, 1, true, true},
    {3, 1, 0, 2, true, true},   {3, 0, 1, 1, true, true},   {3, 1, 1, 0, true, false},
};

}  // namespace

bool has_full_cell_list(const GndFile& gnd) {
  if (gnd.width < 0 || gnd.height < 0) return false;
  return gnd.cubes.size() >= cell_count(gnd);
}

PictureSize cell_lightmap_size(const GndFile& gnd) {
  if (cell_count(gnd) == 0 || !has_full_cell_list(gnd)) return {kCellTexels + 1, kCellTexels + 1};
  return {static_cast<std::uint32_t>(gnd.width) * kCellTexels + 1,
          static_cast<std::uint32_t>(gnd.height) * kCellTexels + 1};
}

RgbaImage pack_cell_lightmap(const GndFile& gnd) {
  const auto size = cell_lightmap_size(gnd);
  RgbaImage image{size.width, size.height, {}};
  image.pixels.resize(std::size_t{size.width} * size.height * 4, 0);
  std::uint8_t* const pixels = image.pixels.data();
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) pixels[i] = 255;
  // A ground without cells may still claim a billion rows.
  if (!has_full_cell_list(gnd) || cell_count(gnd) == 0) return image;
  const std::size_t row_bytes = std::size_t{size.width} * 4;
  for (std::int64_t y = 0; y < gnd.height; ++y) {
    for (std::int64_t x = 0; x < gnd.width; ++x) {
      const auto* surface = top_surface(gnd, x, y);
      if (surface == nullptr || surface->lightmap_id < 0 ||
          static_cast<std::size_t>(surface->lightmap_id) >= gnd.lightmaps.size()) {
        continue;
      }
      const auto& lm = gnd.lightmaps[static_cast<std::size_t>(surface->lightmap_id)];
      const std::uint8_t* color = lm.color.data();
      const std::uint8_t* brightness = lm.brightness.data();
      std::uint8_t* row = pixels + static_cast<std::size_t>(y) * kCellTexels * row_bytes +
                          static_cast<std::size_t>(x) * kCellTexels * 4;
      for (std::size_t r = 0; r < 8; ++r, row += row_bytes) {
        for (std::size_t c = 0; c < 8; ++c) {
          row[c * 4] = color[c * 3];
          row[c * 4 + 1] = color[c * 3 + 1];
          row[c * 4 + 2] = color[c * 3 + 2];
          row[c * 4 + 3] = brightness[c];
        }
        color += 24;
        brightness += 8;
      }
    }
  }
  return image;
}

std::uint32_t atlas_tiles_per_row(std::size_t lightmap_count) {
  auto per_row =
      static_cast<std::uint32_t>(std::ceil(std::sqrt(static_cast<double>(lightmap_count))));
  // Guard the floating-point root against rounding either way.
  while (std::uint64_t{per_row} * per_row < lightmap_count) ++per_row;
  while (per_row > 1 && std::uint64_t{per_row - 1} * (per_row - 1) >= lightmap_count) --per_row;
  return std::max<std::uint32_t>(per_row, 1);
}

RgbaImage build_lightmap_atlas(const GndFile& gnd) {
  const std::uint32_t per_row = atlas_tiles_per_row(gnd.lightmaps.size());
  const std::uint32_t side = kTile * per_row;
  RgbaImage image{side, side, std::vector<std::uint8_t>(std::size_t{side} * side * 4, 255)};
  for (std::size_t k = 0; k < gnd.lightmaps.size(); ++k) {
    const std::size_t left = kTile * (k % per_row);
    const std::size_t top = kTile * (k / per_row);
    for (std::size_t i = 0; i < kTile; ++i) {
      for (std::size_t c = 0; c < kTile; ++c) {
        const std::size_t r = std::clamp<std::size_t>(i, 1, 8) - 1;
        const std::size_t col = std::clamp<std::size_t>(c, 1, 8) - 1;
        put_lightmap_texel(image.pixels, ((top + i) * side + left + c) * 4, gnd.lightmaps[k], r,
                           col);
      }
    }
  }
  return image;
}

std::vector<FaceNormals> build_face_normals(const GndFile& gnd) {
  std::vector<FaceNormals> out;
  if (!has_full_cell_list(gnd)) return out;
  const std::size_t count = cell_count(gnd);
  out.reserve(count);
  const float g = gnd.zoom;
  for (std::size_t i = 0; i < count; ++i) {
    const GndCell& cell = gnd.cubes[i];
    if (surface_at(gnd, cell.top_surface_id) == nullptr) {
      out.push_back({});
      continue;
    }
    const auto& h = cell.heights;
    out.push_back({normalize_or_zero({g * (h[1] - h[0]), -g * g, g * (h[2] - h[0])}),
                   normalize_or_zero({g * (h[3] - h[2]), -g * g, g * (h[3] - h[1])})});
  }
  return out;
}

std::vector<std::array<Vec3, 4>> smooth_vertex_normals(const GndFile& gnd,
                                                       std::span<const FaceNormals> normals) {
  std::vector<std::array<Vec3, 4>> out;
  if (!has_full_cell_list(gnd) || cell_count(gnd) == 0 || normals.size() < cell_count(gnd)) {
    return out;
  }
  out.reserve(cell_count(gnd));
  for (std::int64_t y = 0; y < gnd.height; ++y) {
    for (std::int64_t x = 0; x < gnd.width; ++x) {
      const auto index = static_cast<std::size_t>(y * gnd.width + x);
      const auto& own = normals[index];
      const auto& h = gnd.cubes[index].heights;
      std::array<Vec3, 4> sums{own.n0, own.n0 + own.n1, own.n0 + own.n1, own.n1};
      for (const auto& rule : kSmoothRules) {
        const std::int64_t nx = x + rule.dx;
        const std::int64_t ny = y + rule.dy;
        if (nx < 0 || ny < 0 || nx >= gnd.width || ny >= gnd.height) continue;
        const auto neighbour = static_cast<std::size_t>(ny * gnd.width + nx);
        if (gnd.cubes[neighbour].heights[static_cast<std::size_t>(rule.corner)] !=
            h[static_cast<std::size_t>(rule.vertex)]) {
          continue;
        }
        auto& sum = sums[static_cast<std::size_t>(rule.vertex)];
        if (rule.add_n0) sum = sum + normals[neighbour].n0;
        if (rule.add_n1) sum = sum + normals[neighbour].n1;
      }
      for (auto& sum : sums) sum = normalize_or_zero(sum);
      out.push_back(sums);
    }
  }
  return out;
}

GroundMesh build_ground_mesh(const GndFile& gnd) {
  GroundMesh mesh;
  if (!has_full_cell_list(gnd) || cell_count(gnd) == 0) return mesh;
  const auto face_normals = build_face_normals(gnd);
  const auto smoothed = smooth_vertex_normals(gnd, face_normals);
  const float g = gnd.zoom;
  const float cells_w = static_cast<float>(gnd.width) * kCellTexels + 1.0F;
  const float cells_h = static_cast<float>(gnd.height) * kCellTexels + 1.0F;
  const std::uint32_t per_row = atlas_tiles_per_row(gnd.lightmaps.size());
  const float atlas_side = static_cast<float>(kTile * per_row);
  const BatchKeys keys(gnd);
  const std::size_t chunks_x = chunk_count(gnd.width);
  const std::size_t chunks = chunks_x * chunk_count(gnd.height);

  // The faces are sorted by batch, then by chunk, then in cell order within
  // the chunk, so that each batch draws any set of chunks in a few runs.
  // First pass: each face's (batch, chunk) bucket, and the batches in the
  // order they first appear in cell order.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> batch_of_key(keys.count(), kNone);
  std::vector<std::size_t> batch_keys;
  std::vector<FaceRef> faces;
  std::vector<std::uint64_t> face_bucket;
  const auto face_surface = [&](std::int32_t index) -> const GndSurface* {
    if (index < 0) return nullptr;
    const auto* surface = surface_at(gnd, index);
    if (surface == nullptr) ++mesh.missing_surfaces;
    return surface;
  };
  for (std::int64_t y = 0; y < gnd.height; ++y) {
    const std::size_t chunk_row = static_cast<std::size_t>(y / kChunkCells) * chunks_x;
    for (std::int64_t x = 0; x < gnd.width; ++x) {
      const auto index = static_cast<std::uint32_t>(y * gnd.width + x);
      const GndCell& cell = gnd.cubes[index];
      const std::size_t chunk = chunk_row + static_cast<std::size_t>(x / kChunkCells);
      const auto add = [&](const GndSurface* s, FaceKind kind) {
        if (s == nullptr) return;
        const std::size_t key = keys.of(*s, kind == FaceKind::Top);
        if (batch_of_key[key] == kNone) {
          batch_of_key[key] = batch_keys.size();
          batch_keys.push_back(key);
        }
        faces.push_back({index, kind});
        face_bucket.push_back(std::uint64_t{batch_of_key[key]} * chunks + chunk);
      };
      add(face_surface(cell.top_surface_id), FaceKind::Top);
      if (y + 1 < gnd.height) add(face_surface(cell.front_surface_id), FaceKind::Front);
      if (x + 1 < gnd.width) add(face_surface(cell.right_surface_id), FaceKind::Right);
    }
  }

  // A stable sort keeps cell order within each bucket: a counting sort
  // where the buckets are few against the faces (any real map), a
  // comparison sort where a damaged ground names very many textures.
  std::vector<std::uint32_t> sorted(faces.size());
  const std::uint64_t buckets = std::uint64_t{batch_keys.size()} * chunks;
  if (buckets <= faces.size() * 4 + 4096) {
    std::vector<std::uint32_t> next(static_cast<std::size_t>(buckets) + 1, 0);
    for (const auto b : face_bucket) ++next[b + 1];
    for (std::size_t b = 0; b < buckets; ++b) next[b + 1] += next[b];
    for (std::size_t f = 0; f < faces.size(); ++f) {
      sorted[next[face_bucket[f]]++] = static_cast<std::uint32_t>(f);
    }
  } else {
    std::iota(sorted.begin(), sorted.end(), 0U);
    std::stable_sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
      return face_bucket[a] < face_bucket[b];
    });
  }

  const auto textured = [&](const GndSurface& s, std::array<GroundVertex, 4>& quad) {
    for (std::size_t k = 0; k < 4; ++k) quad[k].tex_coord = {s.u[k], s.v[k]};
  };
  const auto wall = [&](const GndSurface& s, std::array<GroundVertex, 4>& quad) {
    textured(s, quad);
    const Vec3 v0{quad[0].position[0], quad[0].position[1], quad[0].position[2]};
    const Vec3 v1{quad[1].position[0], quad[1].position[1], quad[1].position[2]};
    const Vec3 v2{quad[2].position[0], quad[2].position[1], quad[2].position[2]};
    const auto normal = arr(normalize_or_zero(cross(v1 - v0, v2 - v0)));
    for (auto& v : quad) v.normal = normal;
    // An id past the lightmaps names a tile the atlas never packed: the wall
    // has no lightmap, as a top face with such an id.
    if (s.lightmap_id >= 0 && static_cast<std::size_t>(s.lightmap_id) < gnd.lightmaps.size()) {
      const auto l = static_cast<std::uint32_t>(s.lightmap_id);
      const auto col = static_cast<float>(l % per_row);
      const auto row = static_cast<float>(l / per_row);
      const float u0 = (10.0F * col + 1.5F) / atlas_side;
      const float u1 = (10.0F * col + 8.5F) / atlas_side;
      const float v0c = (10.0F * row + 1.5F) / atlas_side;
      const float v1c = (10.0F * row + 8.5F) / atlas_side;
      quad[0].lightmap_coord = {u0, v0c};
      quad[1].lightmap_coord = {u1, v0c};
      quad[2].lightmap_coord = {u0, v1c};
      quad[3].lightmap_coord = {u1, v1c};
    }
  };
  // The quad of one face, as the first pass found it.
  const auto face_quad = [&](const FaceRef& face) {
    const std::int64_t y = face.cell / gnd.width;
    const std::int64_t x = face.cell % gnd.width;
    const GndCell& cell = gnd.cubes[face.cell];
    const auto& h = cell.heights;
    const float x0 = static_cast<float>(x) * g;
    const float x1 = static_cast<float>(x + 1) * g;
    const float z0 = static_cast<float>(y) * g;
    const float z1 = static_cast<float>(y + 1) * g;
    std::array<GroundVertex, 4> quad{};
    switch (face.kind) {
      case FaceKind::Top: {
        const GndSurface& s = *surface_at(gnd, cell.top_surface_id);
        quad[0].position = {x0, h[0], z0};
        quad[1].position = {x1, h[1], z0};
        quad[2].position = {x0, h[2], z1};
        quad[3].position = {x1, h[3], z1};
        textured(s, quad);
        for (std::size_t k = 0; k < 4; ++k) quad[k].normal = arr(smoothed[face.cell][k]);
        const float u0 = (7.0F * static_cast<float>(x) + 0.5F) / cells_w;
        const float u1 = (7.0F * static_cast<float>(x) + 7.5F) / cells_w;
        const float v0 = (7.0F * static_cast<float>(y) + 0.5F) / cells_h;
        const float v1 = (7.0F * static_cast<float>(y) + 7.5F) / cells_h;
        quad[0].lightmap_coord = {u0, v0};
        quad[1].lightmap_coord = {u1, v0};
        quad[2].lightmap_coord = {u0, v1};
        quad[3].lightmap_coord = {u1, v1};
        quad[0].color = grid_point_color(gnd, x, y);
        quad[1].color = grid_point_color(gnd, x + 1, y);
        quad[2].color = grid_point_color(gnd, x, y + 1);
        quad[3].color = grid_point_color(gnd, x + 1, y + 1);
        break;
      }
      case FaceKind::Front: {
        const auto& below = gnd.cubes[face.cell + static_cast<std::size_t>(gnd.width)].heights;
        quad[0].position = {x0, h[2], z1};
        quad[1].position = {x1, h[3], z1};
        quad[2].position = {x0, below[0], z1};
        quad[3].position = {x1, below[1], z1};
        quad[0].color = quad[2].color = grid_point_color(gnd, x, y + 1);
        quad[1].color = quad[3].color = grid_point_color(gnd, x + 1, y + 1);
        wall(*surface_at(gnd, cell.front_surface_id), quad);
        break;
      }
      case FaceKind::Right: {
        const auto& right = gnd.cubes[face.cell + 1].heights;
        quad[0].position = {x1, h[3], z1};
        quad[1].position = {x1, h[1], z0};
        quad[2].position = {x1, right[2], z1};
        quad[3].position = {x1, right[0], z0};
        quad[0].color = quad[2].color = grid_point_color(gnd, x + 1, y + 1);
        quad[1].color = quad[3].color = grid_point_color(gnd, x + 1, y);
        wall(*surface_at(gnd, cell.right_surface_id), quad);
        break;
      }
    }
    return quad;
  };

  // Second pass: the faces in bucket order, straight into the lists.
  mesh.vertices.reserve(faces.size() * 4);
  mesh.indices.reserve(faces.size() * 6);
  mesh.chunks.assign(chunks, ChunkBounds{});
  std::vector<bool> chunk_seen(chunks, false);
  mesh.batches.reserve(batch_keys.size());
  std::size_t k = 0;
  for (std::size_t b = 0; b < batch_keys.size(); ++b) {
    auto batch = keys.batch(batch_keys[b]);
    batch.first_index = static_cast<std::uint32_t>(mesh.indices.size());
    while (k < sorted.size() && face_bucket[sorted[k]] / chunks == b) {
      const std::uint64_t bucket = face_bucket[sorted[k]];
      const auto c = static_cast<std::size_t>(bucket % chunks);
      const auto first = static_cast<std::uint32_t>(mesh.indices.size());
      auto& bounds = mesh.chunks[c];
      for (; k < sorted.size() && face_bucket[sorted[k]] == bucket; ++k) {
        const auto quad = face_quad(faces[sorted[k]]);
        const auto v = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const auto& vertex : quad) {
          const Vec3 p{vertex.position[0], vertex.position[1], vertex.position[2]};
          if (!chunk_seen[c]) {
            bounds = {p, p};
            chunk_seen[c] = true;
          }
          bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y),
                        std::min(bounds.min.z, p.z)};
          bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y),
                        std::max(bounds.max.z, p.z)};
          mesh.vertices.push_back(vertex);
        }
        for (std::uint32_t i : {v, v + 1, v + 2, v + 2, v + 1, v + 3}) mesh.indices.push_back(i);
      }
      mesh.runs.push_back({static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(c), first,
                           static_cast<std::uint32_t>(mesh.indices.size()) - first});
    }
    batch.index_count = static_cast<std::uint32_t>(mesh.indices.size()) - batch.first_index;
    mesh.batches.push_back(std::move(batch));
  }
  return mesh;
}

void visible_ranges(std::span<const ChunkRun> runs, std::span<const ChunkBounds> chunks,
                    const Frustum& view, std::vector<std::array<std::uint32_t, 2>>& out) {
  const std::size_t start = out.size();
  for (const auto& run : runs) {
    if (run.chunk >= chunks.size()) continue;
    const auto& bounds = chunks[run.chunk];
    if (!view.may_see_box(bounds.min, bounds.max)) continue;
    if (out.size() > start && out.back()[0] + out.back()[1] == run.first_index) {
      out.back()[1] += run.index_count;
    } else {
      out.push_back({run.first_index, run.index_count});
    }
  }
}

}  // namespace kelvanor::renderer::ground
