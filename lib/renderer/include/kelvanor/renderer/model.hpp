// A map's static models: every model object of the world file that does not
// move, baked into one vertex and one index buffer in world space and drawn
// with one indexed draw per texture of the texture cache; also the
// standalone models the facade keeps for ground skills shown as models.
// Baking itself is in model_bake.hpp.
//
// Threads: main thread only, with the device's context current.
// Failure: model files that cannot be read, parsed or trusted are logged
// and left out; a batch whose texture the cache does not hold is not drawn.
#pragma once

#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/rsm.hpp>
#include <kelvanor/formats/rsw.hpp>
#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/renderer/model_animation.hpp>
#include <kelvanor/renderer/model_bake.hpp>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kelvanor::renderer {

class GlobalUniforms;
class RenderDevice;
class TextureCache;

struct MapModels;

class ModelRenderer {
 public:
  // The map's models; both absent without model objects, each absent when
  // it would have no vertices.
  [[nodiscard]] static MapModels from_rsw(const formats::rsw::RswFile& rsw,
                                          const formats::gnd::GndFile& gnd,
                                          const formats::GrfArchive& archive, RenderDevice& device,
                                          const GlobalUniforms& globals, TextureCache& textures,
                                          gpu::TextureFormat color_format);
  // One model at `position`, scaled uniformly; absent when it has no nodes,
  // no vertices, or indices outside its own lists.
  [[nodiscard]] static std::optional<ModelRenderer> from_rsm_at(
      const formats::rsm::RsmFile& model, const formats::GrfArchive& archive, RenderDevice& device,
      const GlobalUniforms& globals, TextureCache& textures, gpu::TextureFormat color_format,
      Vec3 position, float scale);

  // Records the model draws into the main pass.
  void render(gpu::RenderPass& pass, const gpu::BindGroup& globals,
              const TextureCache& textures) const;

  [[nodiscard]] const std::vector<model::DrawBatch>& batches() const { return batches_; }
  [[nodiscard]] std::size_t vertex_count() const { return vertex_count_; }

 private:
  ModelRenderer() = default;
  static std::optional<ModelRenderer> upload(const BakedModels& baked, RenderDevice& device);

  std::vector<model::DrawBatch> batches_;
  std::size_t vertex_count_ = 0;
  std::shared_ptr<const gpu::Pipeline> pipeline_;
  std::shared_ptr<gpu::Buffer> vertices_;
  std::shared_ptr<gpu::Buffer> indices_;
};

// What a map load builds: the static and the animated models.
struct MapModels {
  std::optional<ModelRenderer> static_models;
  std::optional<AnimatedModelRenderer> animated_models;
};

namespace model {

// Asks the cache for every texture the model names (file-level, then
// per-node), as world textures.
void preload_rsm_textures(const formats::rsm::RsmFile& model, const formats::GrfArchive& archive,
                          TextureCache& textures);
[[nodiscard]] gpu::PipelineDesc create_pipeline_desc();

}  // namespace model

}  // namespace kelvanor::renderer
