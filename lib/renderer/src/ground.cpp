// The GPU half of the ground: textures, lightmap pictures, buffers and the
// "terrain" pipeline.
#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/global_uniforms.hpp>
#include <kelvanor/renderer/ground.hpp>
#include <kelvanor/renderer/texture_cache.hpp>
#include <kelvanor/resources/paths.hpp>

#include "gpu_upload.hpp"

namespace kelvanor::renderer {
namespace {

auto ground_log() { return common::logger("kelvanor_renderer::ground"); }

gpu::BindGroup upload_lightmap(RenderDevice& device, const RgbaImage& image,
                               const gpu::BindGroupLayout& layout, std::string_view label,
                               gpu::AddressMode address) {
  return texture::create_texture_bind_group_from_rgba(
      device, image.pixels, image.width, image.height, layout, label, gpu::FilterMode::Linear,
      gpu::TextureFormat::Rgba8Unorm, address);
}

gpu::PipelineDesc terrain_pipeline_desc() {
  gpu::PipelineDesc desc;
  desc.label = "terrain";
  desc.shader = "terrain";
  desc.vertex.stride = sizeof(GroundVertex);
  desc.vertex.attributes = {
      {0, 3, static_cast<std::uint32_t>(offsetof(GroundVertex, position))},
      {1, 3, static_cast<std::uint32_t>(offsetof(GroundVertex, normal))},
      {2, 2, static_cast<std::uint32_t>(offsetof(GroundVertex, tex_coord))},
      {3, 2, static_cast<std::uint32_t>(offsetof(GroundVertex, lightmap_coord))},
      {4, 4, static_cast<std::uint32_t>(offsetof(GroundVertex, color))},
  };
  desc.depth = gpu::DepthState{true, gpu::CompareFunction::LessEqual, 0.0F, 2.0F};
  desc.blend = gpu::BlendMode::Replace;
  desc.cull = gpu::CullMode::None;
  return desc;
}

}  // namespace

GroundRenderer GroundRenderer::from_gnd(const formats::gnd::GndFile& gnd,
                                        const formats::GrfArchive& archive, RenderDevice& device,
                                        const GlobalUniforms& /*globals*/, TextureCache& textures,
                                        gpu::TextureFormat /*color_format*/,
                                        const RgbaImage* cell_lightmap) {
  GroundRenderer out;
  for (const auto& name : gnd.texture_names) {
    // A texture that fails is logged by the cache; its batches stay undrawn.
    (void)textures.get_or_load_ground(resources::texture::named(name), archive);
  }
  const auto& layout = textures.layout();
  out.lightmap_atlas_ = upload_lightmap(device, ground::build_lightmap_atlas(gnd), layout,
                                        "lightmap_atlas", gpu::AddressMode::Repeat);
  out.lightmap_cells_ = upload_lightmap(
      device, cell_lightmap != nullptr ? *cell_lightmap : ground::pack_cell_lightmap(gnd), layout,
      "lightmap_cells", gpu::AddressMode::ClampToEdge);
  out.lightmap_off_ = upload_lightmap(device, RgbaImage{1, 1, {0, 0, 0, 255}}, layout,
                                      "lightmap_off", gpu::AddressMode::Repeat);

  auto mesh = ground::build_ground_mesh(gnd);
  if (mesh.missing_surfaces > 0) {
    ground_log()->warn(
        "Ground has {} faces naming a surface past its {} surfaces; they are left out",
        mesh.missing_surfaces, gnd.surfaces.size());
  }
  out.batches_ = std::move(mesh.batches);
  out.chunks_ = std::move(mesh.chunks);
  out.runs_ = std::move(mesh.runs);
  out.batch_runs_.assign(out.batches_.size() + 1, out.runs_.size());
  for (std::size_t r = out.runs_.size(); r-- > 0;) out.batch_runs_[out.runs_[r].batch] = r;
  // A ground without faces has nothing to draw and needs no buffers.
  if (!mesh.indices.empty()) {
    out.vertices_ = std::make_shared<gpu::Buffer>(
        "ground_vertices", mesh.vertices.size() * sizeof(GroundVertex), bytes_of(mesh.vertices));
    out.indices_ = std::make_shared<gpu::Buffer>(
        "ground_indices", mesh.indices.size() * sizeof(std::uint32_t), bytes_of(mesh.indices));
  }

  auto pipeline = device.pipeline(terrain_pipeline_desc());
  if (pipeline) {
    out.pipeline_ = std::move(*pipeline);
  } else {
    ground_log()->error("Failed to build the terrain pipeline: {}", pipeline.error());
  }
  return out;
}

void GroundRenderer::render(gpu::RenderPass& pass, const GlobalUniforms& globals,
                            const TextureCache& textures, const Frustum& view) const {
  if (!pipeline_ || !vertices_ || !indices_) return;
  pass.set_pipeline(*pipeline_);
  pass.set_bind_group(0, globals.bind_group());
  pass.set_vertex_buffer(*vertices_);
  pass.set_index_buffer(*indices_);
  for (std::size_t b = 0; b < batches_.size(); ++b) {
    const auto& batch = batches_[b];
    const std::span<const ground::ChunkRun> runs(runs_.data() + batch_runs_[b],
                                                 batch_runs_[b + 1] - batch_runs_[b]);
    ranges_.clear();
    ground::visible_ranges(runs, chunks_, view, ranges_);
    if (ranges_.empty()) continue;
    const gpu::BindGroup* texture = textures.get_ground(batch.texture_path);
    if (texture == nullptr) continue;
    pass.set_bind_group(1, *texture);
    const gpu::BindGroup& lightmap =
        !lightmaps_enabled_ ? lightmap_off_ : (batch.top ? lightmap_cells_ : lightmap_atlas_);
    pass.set_bind_group(2, lightmap);
    for (const auto& [first, count] : ranges_) pass.draw_indexed(first, count, 0);
  }
}

}  // namespace kelvanor::renderer
