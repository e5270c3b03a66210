#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/global_uniforms.hpp>
#include <kelvanor/renderer/grid_selector.hpp>
#include <kelvanor/renderer/texture_cache.hpp>

#include "gpu_upload.hpp"

#include <span>

namespace kelvanor::renderer {
namespace {

auto grid_selector_log() { return common::logger("kelvanor_renderer::grid_selector"); }

// The overlay floats this far above the cells (y grows downward).
constexpr float kOverlayLift = 0.2F;
constexpr std::uint32_t kFallbackSize = 32;
constexpr std::uint32_t kFallbackBorder = 2;
constexpr std::array<std::uint32_t, 6> kQuadIndices{0, 1, 2, 2, 1, 3};
// Hover, marker 0, marker 1.
constexpr std::size_t kHoverSlots = 3;
constexpr float kProxyHalfSize = 5000.0F;

std::shared_ptr<gpu::Pipeline> make_pipeline(const gpu::PipelineDesc& desc) {
  auto pipeline = gpu::Pipeline::create(desc);
  if (!pipeline) {
    grid_selector_log()->error("Failed to build the {} pipeline: {}", desc.label, pipeline.error());
    return nullptr;
  }
  return std::make_shared<gpu::Pipeline>(std::move(*pipeline));
}

}  // namespace

std::array<GridSelectorVertex, 4> grid_selector::quad(const Corners& corners,
                                                      const std::array<float, 4>& color) {
  std::array<GridSelectorVertex, 4> out;
  for (std::size_t i = 0; i < 4; ++i) {
    out[i] = {corners[i], {static_cast<float>(i & 1U), static_cast<float>(i >> 1U)}, color};
  }
  return out;
}

grid_selector::GridMesh grid_selector::build_grid_mesh(const formats::gat::GatFile& gat,
                                                       std::int32_t ground_width,
                                                       std::int32_t ground_height,
                                                       float tile_size) {
  GridMesh mesh;
  if (gat.width < 1 || gat.height < 1) return mesh;
  const auto width = static_cast<std::size_t>(gat.width);
  const auto height = static_cast<std::size_t>(gat.height);
  // GL does not clamp: a cell list shorter than the grid is refused here.
  if (gat.cells.size() < width * height) {
    grid_selector_log()->error("Altitude grid has {} cells for {} × {}; no overlay",
                               gat.cells.size(), width, height);
    return mesh;
  }
  const float cell_width =
      static_cast<float>(ground_width) / static_cast<float>(gat.width) * tile_size;
  const float cell_depth =
      static_cast<float>(ground_height) / static_cast<float>(gat.height) * tile_size;
  // Sized once: a large map holds hundreds of thousands of quads, and growing
  // the lists would copy tens of megabytes several times over.
  constexpr std::uint32_t kShown = formats::gat::GatCell::kWater | formats::gat::GatCell::kWalkable;
  std::size_t quads = 0;
  for (std::size_t c = 0; c < width * height; ++c) {
    if ((gat.cells[c].flags & kShown) != 0) ++quads;
  }
  mesh.vertices.reserve(quads * 4);
  mesh.indices.reserve(quads * kQuadIndices.size());
  for (std::size_t i = 0; i < height; ++i) {
    for (std::size_t k = 0; k < width; ++k) {
      const auto& cell = gat.cells[i * width + k];
      const std::array<float, 4>* color = nullptr;
      if ((cell.flags & formats::gat::GatCell::kWater) != 0) {
        color = &kWaterColor;
      } else if ((cell.flags & formats::gat::GatCell::kWalkable) != 0) {
        color = &kWalkableColor;
      } else {
        continue;
      }
      const float x0 = static_cast<float>(k) * cell_width;
      const float z0 = static_cast<float>(i) * cell_depth;
      const float x1 = x0 + cell_width;
      const float z1 = z0 + cell_depth;
      const auto& h = cell.heights;
      const Corners corners{{{x0, h[0] - kOverlayLift, z0},
                             {x1, h[1] - kOverlayLift, z0},
                             {x0, h[2] - kOverlayLift, z1},
                             {x1, h[3] - kOverlayLift, z1}}};
      const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
      for (const auto& v : quad(corners, *color)) mesh.vertices.push_back(v);
      for (auto index : kQuadIndices) mesh.indices.push_back(base + index);
    }
  }
  return mesh;
}

RgbaImage grid_selector::fallback_picture() {
  RgbaImage image{kFallbackSize, kFallbackSize, {}};
  image.pixels.reserve(std::size_t{kFallbackSize} * kFallbackSize * 4);
  for (std::uint32_t y = 0; y < kFallbackSize; ++y) {
    for (std::uint32_t x = 0; x < kFallbackSize; ++x) {
      const bool edge = x < kFallbackBorder || y < kFallbackBorder ||
                        x >= kFallbackSize - kFallbackBorder ||
                        y >= kFallbackSize - kFallbackBorder;
      const std::uint8_t alpha = edge ? 255 : 0;
      image.pixels.insert(image.pixels.end(), {255, 255, 255, alpha});
    }
  }
  return image;
}

GridSelectorRenderer GridSelectorRenderer::create(RenderDevice& device,
                                                  gpu::TextureFormat /*color_format*/,
                                                  const GlobalUniforms& /*globals*/,
                                                  TextureCache& textures,
                                                  const formats::GrfArchive& archive) {
  GridSelectorRenderer out;
  if (textures.get_or_load(grid_selector::kTextureName, archive, false) == nullptr) {
    const auto picture = grid_selector::fallback_picture();
    textures.insert(
        grid_selector::kTextureName,
        texture::create_texture_bind_group(device, picture, textures.layout(), "grid_fallback"),
        picture.width, picture.height);
  }

  gpu::PipelineDesc desc;
  desc.label = "grid_selector";
  desc.shader = "grid_selector";
  desc.vertex.stride = sizeof(GridSelectorVertex);
  desc.vertex.attributes = {
      {0, 3, static_cast<std::uint32_t>(offsetof(GridSelectorVertex, position))},
      {1, 2, static_cast<std::uint32_t>(offsetof(GridSelectorVertex, tex_coord))},
      {2, 4, static_cast<std::uint32_t>(offsetof(GridSelectorVertex, color))},
  };
  desc.depth = gpu::DepthState{false, gpu::CompareFunction::LessEqual, 0.0F, 0.0F};
  desc.blend = gpu::BlendMode::Alpha;
  desc.cull = gpu::CullMode::None;
  if (auto pipeline = device.pipeline(desc)) {
    out.pipeline_ = std::move(*pipeline);
  } else {
    grid_selector_log()->error("Failed to build the {} pipeline: {}", desc.label, pipeline.error());
  }

  out.hover_vertices_ = std::make_shared<gpu::Buffer>("grid_selector_hover_vertices",
                                                      kHoverSlots * 4 * sizeof(GridSelectorVertex));
  out.hover_indices_ =
      std::make_shared<gpu::Buffer>("grid_selector_hover_indices", sizeof(kQuadIndices),
                                    bytes_of(kQuadIndices.data(), kQuadIndices.size()));
  return out;
}

void GridSelectorRenderer::build_grid_mesh(const formats::gat::GatFile& gat,
                                           std::int32_t ground_width, std::int32_t ground_height,
                                           float tile_size) {
  auto mesh = grid_selector::build_grid_mesh(gat, ground_width, ground_height, tile_size);
  if (mesh.indices.empty()) {
    overlay_vertices_.reset();
    overlay_indices_.reset();
    overlay_index_count_ = 0;
    return;
  }
  overlay_vertices_ = std::make_shared<gpu::Buffer>(
      "grid_overlay_vertices", mesh.vertices.size() * sizeof(GridSelectorVertex),
      bytes_of(mesh.vertices.data(), mesh.vertices.size()));
  overlay_indices_ = std::make_shared<gpu::Buffer>(
      "grid_overlay_indices", mesh.indices.size() * sizeof(std::uint32_t),
      bytes_of(mesh.indices.data(), mesh.indices.size()));
  overlay_index_count_ = static_cast<std::uint32_t>(mesh.indices.size());
}

void GridSelectorRenderer::update_hover(const grid_selector::Corners& corners) {
  if (!hover_vertices_) return;
  hover_vertices_->write_value(0, grid_selector::quad(corners, grid_selector::kHoverColor));
}

void GridSelectorRenderer::update_marker(std::size_t slot, const grid_selector::Corners& corners) {
  if (!hover_vertices_ || slot > 1) return;
  hover_vertices_->write_value((slot + 1) * 4 * sizeof(GridSelectorVertex),
                               grid_selector::quad(corners, grid_selector::kMarkerColor));
}

void GridSelectorRenderer::render(gpu::RenderPass& pass, const GlobalUniforms& globals,
                                  const TextureCache& textures) const {
  if (!pipeline_) return;
  pass.set_pipeline(*pipeline_);
  pass.set_bind_group(0, globals.bind_group());
  const gpu::BindGroup* texture = textures.get(grid_selector::kTextureName);
  if (texture == nullptr) return;
  pass.set_bind_group(1, *texture);
  if (overlay_shown && overlay_vertices_ && overlay_indices_) {
    pass.set_vertex_buffer(*overlay_vertices_);
    pass.set_index_buffer(*overlay_indices_);
    pass.draw_indexed(0, overlay_index_count_, 0);
  }
  if (!hover_shown && !marker_shown[0] && !marker_shown[1]) return;
  pass.set_vertex_buffer(*hover_vertices_);
  pass.set_index_buffer(*hover_indices_);
  if (hover_shown) pass.draw_indexed(0, 6, 0);
  if (marker_shown[0]) pass.draw_indexed(0, 6, 4);
  if (marker_shown[1]) pass.draw_indexed(0, 6, 8);
}

GroundProxyRenderer GroundProxyRenderer::create() {
  GroundProxyRenderer out;
  gpu::PipelineDesc desc;
  desc.label = "ground_proxy";
  desc.shader = "ground_proxy";
  desc.vertex.stride = 12;
  desc.vertex.attributes = {{0, 3, 0}};
  desc.depth = gpu::DepthState{true, gpu::CompareFunction::LessEqual, 0.0F, 0.0F};
  desc.blend = gpu::BlendMode::Replace;
  desc.cull = gpu::CullMode::None;
  out.pipeline_ = make_pipeline(desc);
  const float s = kProxyHalfSize;
  const std::array<float, 18> square{-s, 0, -s, s, 0, -s, s, 0, s, -s, 0, -s, s, 0, s, -s, 0, s};
  out.vertices_ = std::make_shared<gpu::Buffer>("ground_proxy_vertices", sizeof(square),
                                                bytes_of(square.data(), square.size()));
  return out;
}

void GroundProxyRenderer::render(gpu::RenderPass& pass, const gpu::BindGroup& globals) const {
  if (!pipeline_ || !vertices_) return;
  pass.set_pipeline(*pipeline_);
  pass.set_bind_group(0, globals);
  pass.set_vertex_buffer(*vertices_);
  pass.draw(0, 6);
}

}  // namespace kelvanor::renderer
