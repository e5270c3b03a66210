// The GPU half of the static models: texture preloads, buffers and the
// "model" pipeline.
#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/model.hpp>
#include <kelvanor/renderer/texture_cache.hpp>

#include "gpu_upload.hpp"

#include <chrono>
#include <cstddef>

namespace kelvanor::renderer {

namespace {

auto model_log() { return common::logger("kelvanor_renderer::model"); }

}  // namespace

namespace model {

void preload_rsm_textures(const formats::rsm::RsmFile& model, const formats::GrfArchive& archive,
                          TextureCache& textures) {
  // A texture that fails is logged by the cache; its batch stays undrawn.
  for (const auto& name : model.textures) {
    (void)textures.get_or_load(texture_key(name), archive, false);
  }
  for (const auto& node : model.nodes) {
    for (const auto& name : node.texture_names) {
      (void)textures.get_or_load(texture_key(name), archive, false);
    }
  }
}

gpu::PipelineDesc create_pipeline_desc() {
  gpu::PipelineDesc desc;
  desc.label = "model";
  desc.shader = "model";
  desc.vertex.stride = sizeof(ModelVertex);
  desc.vertex.attributes = {
      {0, 3, static_cast<std::uint32_t>(offsetof(ModelVertex, position))},
      {1, 3, static_cast<std::uint32_t>(offsetof(ModelVertex, normal))},
      {2, 2, static_cast<std::uint32_t>(offsetof(ModelVertex, tex_coord))},
      {3, 1, static_cast<std::uint32_t>(offsetof(ModelVertex, alpha))},
      {4, 1, static_cast<std::uint32_t>(offsetof(ModelVertex, lit_scale))},
      {5, 1, static_cast<std::uint32_t>(offsetof(ModelVertex, unlit))},
  };
  desc.depth = gpu::DepthState{true, gpu::CompareFunction::LessEqual, 0.0F, 0.0F};
  desc.blend = gpu::BlendMode::Alpha;
  // Every face shows from both sides, whatever the file's two-sided flag.
  desc.cull = gpu::CullMode::None;
  return desc;
}

}  // namespace model

std::optional<ModelRenderer> ModelRenderer::upload(const BakedModels& baked, RenderDevice& device) {
  if (baked.vertices.empty()) return std::nullopt;
  auto pipeline = device.pipeline(model::create_pipeline_desc());
  if (!pipeline) {
    model_log()->error("Failed to build the model pipeline: {}", pipeline.error());
    return std::nullopt;
  }
  ModelRenderer out;
  out.batches_ = baked.batches;
  out.vertex_count_ = baked.vertices.size();
  out.pipeline_ = std::move(*pipeline);
  out.vertices_ = std::make_shared<gpu::Buffer>(
      "model_vertices", baked.vertices.size() * sizeof(ModelVertex), bytes_of(baked.vertices));
  out.indices_ = std::make_shared<gpu::Buffer>(
      "model_indices", baked.indices.size() * sizeof(std::uint32_t), bytes_of(baked.indices));
  return out;
}

MapModels ModelRenderer::from_rsw(const formats::rsw::RswFile& rsw,
                                  const formats::gnd::GndFile& gnd,
                                  const formats::GrfArchive& archive, RenderDevice& device,
                                  const GlobalUniforms& globals, TextureCache& textures,
                                  gpu::TextureFormat color_format) {
  const auto start = std::chrono::steady_clock::now();
  const RswInstances loaded = model::load_rsw_instances(rsw, gnd, archive);
  if (loaded.model_objects == 0) return {};

  BatchMap batches;
  for (const auto& list : loaded.static_instances) {
    if (list.model->nodes.empty()) continue;
    model::preload_rsm_textures(*list.model, archive, textures);
    model::compile_instances(*list.model, list.instances, batches);
  }
  const BakedModels baked = model::flatten_texture_batches(batches);
  MapModels built;
  built.static_models = upload(baked, device);
  built.animated_models = AnimatedModelRenderer::build(loaded.animated_instances, archive, device,
                                                       globals, textures, color_format);
  std::size_t animated = 0;
  if (built.animated_models) animated = built.animated_models->nodes().instances.size();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  model_log()->info(
      "Loaded {} model instances ({} verts, {} batches) in {:.3f}s; {} animated instances",
      loaded.model_objects, baked.vertices.size(), baked.batches.size(), seconds, animated);
  return built;
}

std::optional<ModelRenderer> ModelRenderer::from_rsm_at(
    const formats::rsm::RsmFile& model, const formats::GrfArchive& archive, RenderDevice& device,
    const GlobalUniforms& /*globals*/, TextureCache& textures, gpu::TextureFormat /*color_format*/,
    Vec3 position, float scale) {
  if (model.nodes.empty()) return std::nullopt;
  model::preload_rsm_textures(model, archive, textures);
  BatchMap batches;
  model::compile_instances(model, {model::standalone_instance(model, position, scale)}, batches);
  return upload(model::flatten_texture_batches(batches), device);
}

void ModelRenderer::render(gpu::RenderPass& pass, const gpu::BindGroup& globals,
                           const TextureCache& textures) const {
  if (!pipeline_ || !vertices_ || !indices_) return;
  pass.set_pipeline(*pipeline_);
  pass.set_bind_group(0, globals);
  pass.set_vertex_buffer(*vertices_);
  pass.set_index_buffer(*indices_);
  for (const auto& batch : batches_) {
    const gpu::BindGroup* texture = textures.get(batch.texture_key);
    if (texture == nullptr) continue;
    pass.set_bind_group(1, *texture);
    pass.draw_indexed(batch.first_index, batch.index_count, 0);
  }
}

}  // namespace kelvanor::renderer
