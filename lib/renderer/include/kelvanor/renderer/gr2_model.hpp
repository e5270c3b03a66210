// Skinned models on the GPU: the shared "gr2_model" pipeline, the uploaded
// form of one model (`Gr2ModelAsset`, shared by every unit that shows it)
// and one drawable instance (`Gr2ModelDraw`) with its own transform, bone
// palette and optional guild emblem. The CPU half that makes the geometry
// and pictures is gr2_geometry.hpp.
//
// Threads: main thread only, with the device's context current.
// Failure: a model without textures makes no asset (warning); batches
// whose texture has no bind group are not drawn; a palette of any length
// never writes outside the bone buffer.
#pragma once

#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/renderer/gr2_geometry.hpp>
#include <kelvanor/renderer/math.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::renderer {

class Camera;
class GlobalUniforms;
class RenderDevice;
class TextureCache;

namespace gr2_model {

struct DrawBatch {
  std::size_t texture_index = 0;  // into the file's textures
  std::uint32_t first_index = 0;
  std::uint32_t index_count = 0;
};

// A group-1 bind group for a guild emblem picture: sRGB, linear,
// clamp-to-edge.
[[nodiscard]] gpu::BindGroup create_emblem_bind_group(RenderDevice& device,
                                                      std::span<const std::uint8_t> rgba,
                                                      std::uint32_t width, std::uint32_t height,
                                                      const TextureCache& textures,
                                                      std::string_view label);

[[nodiscard]] gpu::PipelineDesc create_pipeline_desc();

}  // namespace gr2_model

class Gr2ModelPipeline {
 public:
  Gr2ModelPipeline(RenderDevice& device, gpu::TextureFormat color_format,
                   const GlobalUniforms& globals, const TextureCache& textures);

  // Absent when the program did not build (logged); nothing is drawn then.
  [[nodiscard]] const gpu::Pipeline* pipeline() const { return pipeline_.get(); }
  [[nodiscard]] const gpu::BindGroupLayout& skin_layout() const { return skin_layout_; }

 private:
  std::shared_ptr<gpu::Pipeline> pipeline_;
  gpu::BindGroupLayout skin_layout_;
};

class Gr2ModelAsset {
 public:
  // Uploads the model; null after the warning "gr2 model has no textures"
  // when `textures` is empty.
  [[nodiscard]] static std::shared_ptr<Gr2ModelAsset> from_parts(
      RenderDevice& device, const TextureCache& textures, const gr2_model::Gr2Geometry& geometry,
      const std::vector<gr2_model::Gr2TextureData>& pictures, std::optional<std::size_t> emblem);

  // The window rectangle (min x, min y, max x, max y) of the instance
  // posed by `palette` and placed by `instance`, skinned on the CPU; none
  // when no vertex projects.
  [[nodiscard]] std::optional<std::array<float, 4>> project_screen_bounds(
      const Mat4& instance, std::span<const Mat4> palette, const Camera& camera,
      std::uint32_t width, std::uint32_t height) const;

  [[nodiscard]] std::optional<std::size_t> emblem_texture_index() const { return emblem_; }
  [[nodiscard]] const std::vector<gr2_model::DrawBatch>& batches() const { return batches_; }
  [[nodiscard]] std::size_t texture_count() const { return texture_bind_groups_.size(); }
  [[nodiscard]] std::size_t bone_count() const { return bone_count_; }
  [[nodiscard]] Vec3 bounds_centre() const { return bounds_centre_; }
  [[nodiscard]] Vec3 bounds_size() const { return bounds_size_; }

 private:
  friend class Gr2ModelDraw;
  Gr2ModelAsset() = default;

  std::optional<std::size_t> emblem_;
  std::vector<gr2_model::DrawBatch> batches_;
  std::vector<gpu::BindGroup> texture_bind_groups_;
  std::vector<gr2_model::Gr2ModelVertex> vertices_;
  std::shared_ptr<gpu::Buffer> vertex_buffer_;
  std::shared_ptr<gpu::Buffer> index_buffer_;
  std::size_t bone_count_ = 1;
  Vec3 bounds_centre_;
  Vec3 bounds_size_;
};

class Gr2ModelDraw {
 public:
  // Identity transform and bind pose (identity bones), no emblem.
  Gr2ModelDraw(RenderDevice& device, const Gr2ModelPipeline& pipeline,
               std::shared_ptr<const Gr2ModelAsset> asset);

  // Model to world.
  void set_transform(const Mat4& transform) const;
  // The pose's bone palette in skeleton bone order: at most bone-count
  // matrices are written; bones past a shorter palette keep theirs.
  void set_palette(std::span<const Mat4> palette) const;
  // Takes the emblem (replacing an earlier one) when the model has an
  // emblem slot; false, dropping it, otherwise.
  bool set_emblem_texture(gpu::BindGroup emblem);
  // Whether it wears an emblem.
  [[nodiscard]] bool has_emblem() const { return emblem_.has_value(); }

  // Records the instance's draws into the main pass.
  void render(gpu::RenderPass& pass, const GlobalUniforms& globals,
              const Gr2ModelPipeline& pipeline) const;

  [[nodiscard]] const Gr2ModelAsset& asset() const { return *asset_; }
  [[nodiscard]] const gpu::Buffer& instance_buffer() const { return *instance_; }
  [[nodiscard]] const gpu::Buffer& bone_buffer() const { return *bones_; }

 private:
  std::shared_ptr<const Gr2ModelAsset> asset_;
  std::shared_ptr<gpu::Buffer> instance_;
  std::shared_ptr<gpu::Buffer> bones_;
  gpu::BindGroup skin_;
  std::optional<gpu::BindGroup> emblem_;
};

}  // namespace kelvanor::renderer
