// A map's animated models: every instance owns a copy of its model's
// vertices, each tied to one node slot, and the "model_animated" vertex
// shader places it with that slot's matrix. The matrices are recomputed on
// the CPU once per frame from each instance's animation clock
// (`AnimatedNodes`, no GPU) and written to one storage buffer.
//
// Threads: main thread only (the CPU part alone may run anywhere).
// Failure: nothing fails; without vertices or slots there is no renderer,
// and a batch whose texture the cache does not hold is not drawn.
#pragma once

#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/rsm.hpp>
#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/renderer/math.hpp>
#include <kelvanor/renderer/model_bake.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelvanor::renderer {

class GlobalUniforms;
class RenderDevice;
class TextureCache;

// The "model_animated" pipeline's vertex: 48 bytes, in the node's own
// coordinates.
struct AnimatedModelVertex {
  float position[3];
  float normal[3];
  float tex_coord[2];
  float alpha;
  std::uint32_t node_slot;
  float lit_scale;
  float unlit;
};
static_assert(sizeof(AnimatedModelVertex) == 48);

// One distinct animated model file: its node tree without geometry, and
// the post matrix of each node.
struct AnimatedModel {
  formats::rsm::RsmFile skeleton;
  std::vector<Mat4> post_matrices;
};

struct AnimatedInstance {
  Mat4 base;
  std::size_t model = 0;            // into the models
  std::uint32_t first_slot = 0;     // node i owns slot first_slot + i
  std::int32_t animation_type = 0;  // 1 play once, 2 loop, others stand still
  float animation_speed = 0.0F;
  float time = 0.0F;  // keyframe frame units
};

// The animation clocks and node matrices of every animated instance.
struct AnimatedNodes {
  std::vector<AnimatedModel> models;
  std::vector<AnimatedInstance> instances;
  // One matrix per slot: base × accumulated node matrix × post matrix.
  std::vector<Mat4> slot_matrices;
  // Scratch for one model's node walk, sized for the largest model.
  std::vector<Mat4> scratch_matrices;
  std::unique_ptr<bool[]> scratch_visited;
  std::size_t scratch_size = 0;

  // Computes every slot matrix at the instances' current times, then
  // advances each clock by `delta` seconds (6,000 frame units a second at
  // speed 1).
  void update(float delta);
};

// The next clock value of one instance.
[[nodiscard]] float advance_animation_time(float time, float speed, float delta,
                                           std::int32_t animation_type,
                                           std::int32_t animation_length);

struct AnimatedBake {
  std::vector<AnimatedModelVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<model::DrawBatch> batches;
  AnimatedNodes nodes;
};

namespace model {
// The animated instances' vertices, batches by texture, slots and clocks;
// every slot starts as the identity. Models without nodes are left out.
[[nodiscard]] AnimatedBake bake_animated(const std::vector<InstanceList>& lists);
}  // namespace model

class AnimatedModelRenderer {
 public:
  // Preloads the models' textures and uploads the bake; none when it has
  // no vertices or no slots, or the program does not build.
  [[nodiscard]] static std::optional<AnimatedModelRenderer> build(
      const std::vector<InstanceList>& lists, const formats::GrfArchive& archive,
      RenderDevice& device, const GlobalUniforms& globals, TextureCache& textures,
      gpu::TextureFormat color_format);

  // Advances every instance by `delta` seconds (the frame clamps it to
  // 0..0.25) and writes all node matrices to the node buffer.
  void update(float delta);
  // Records the animated model draws into the main pass.
  void render(gpu::RenderPass& pass, const gpu::BindGroup& globals,
              const TextureCache& textures) const;

  [[nodiscard]] const AnimatedNodes& nodes() const { return nodes_; }
  [[nodiscard]] const std::vector<model::DrawBatch>& batches() const { return batches_; }
  [[nodiscard]] const gpu::Buffer& node_buffer() const { return *node_buffer_; }
  [[nodiscard]] std::size_t vertex_count() const { return vertex_count_; }

 private:
  AnimatedModelRenderer() = default;

  AnimatedNodes nodes_;
  std::vector<model::DrawBatch> batches_;
  std::size_t vertex_count_ = 0;
  std::shared_ptr<const gpu::Pipeline> pipeline_;
  std::shared_ptr<gpu::Buffer> vertices_;
  std::shared_ptr<gpu::Buffer> indices_;
  std::shared_ptr<gpu::Buffer> node_buffer_;
  gpu::BindGroupLayout node_layout_;
  gpu::BindGroup node_bind_group_;
};

}  // namespace kelvanor::renderer
