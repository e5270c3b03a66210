#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/global_uniforms.hpp>
#include <kelvanor/renderer/model.hpp>
#include <kelvanor/renderer/model_animation.hpp>
#include <kelvanor/renderer/texture_cache.hpp>

#include "gpu_upload.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

namespace kelvanor::renderer {

namespace rsm = formats::rsm;

namespace {

auto model_animation_log() { return common::logger("kelvanor_renderer::model"); }

// The node tree alone: what the clocks need of a model.
rsm::RsmFile skeleton_of(const rsm::RsmFile& model) {
  rsm::RsmFile out = model;
  out.textures.clear();
  for (auto& node : out.nodes) {
    node.texture_ids.clear();
    node.texture_names.clear();
    node.vertices.clear();
    node.texture_vertices.clear();
    node.faces.clear();
    node.texture_animations.clear();
  }
  return out;
}

// Every node of one instance into the batch map, in the node's own
// coordinates, tied to the instance's slots.
void bake_instance_nodes(const rsm::RsmFile& model, const ModelBounds& bounds,
                         const std::vector<Mat4>& post, const ModelInstance& instance,
                         const Mat4& base, std::uint32_t first_slot,
                         BasicBatchMap<AnimatedModelVertex>& batches) {
  const float unlit = model.shade_type == 0 ? 1.0F : 0.0F;
  for (std::size_t i = 0; i < model.nodes.size(); ++i) {
    const auto& node = model.nodes[i];
    // A mirroring placement turns the faces inside out: their normals are
    // flipped once here so that the shader's rotated normals point outwards.
    const float sign =
        model::determinant3(base * bounds.node_matrices[i] * post[i]) < 0.0F ? -1.0F : 1.0F;
    std::vector<Vec3> positions;
    positions.reserve(node.vertices.size());
    for (const auto& v : node.vertices) positions.push_back({v.x, v.y, v.z});
    const auto normals = model::corner_normals(node.faces, positions, sign, model.shade_type == 2);
    const auto slot = first_slot + static_cast<std::uint32_t>(i);

    for (std::size_t j = 0; j < node.faces.size(); ++j) {
      const auto corners = model::face_corners(node, model, node.faces[j]);
      if (!corners) continue;
      auto& batch = batches.entry(corners->texture_key);
      const auto local = static_cast<std::uint32_t>(batch.vertices.size());
      for (std::size_t k = 0; k < 3; ++k) {
        const Vec3 p = positions[corners->vertex_ids.at(k)];
        const Vec3 n = normals[3 * j + k];
        const auto& t = corners->textures.at(k);
        batch.vertices.push_back(AnimatedModelVertex{{p.x, p.y, p.z},
                                                     {n.x, n.y, n.z},
                                                     {t.u, t.v},
                                                     instance.alpha,
                                                     slot,
                                                     t.lit_scale,
                                                     unlit});
      }
      batch.indices.insert(batch.indices.end(), {local, local + 1, local + 2});
    }
  }
}

}  // namespace

float advance_animation_time(float time, float speed, float delta, std::int32_t animation_type,
                             std::int32_t animation_length) {
  const float next = time + speed * 100.0F * delta * 60.0F;
  const auto stored = static_cast<std::uint32_t>(animation_length);
  const float length = stored == 0 ? 1.0F : static_cast<float>(stored);
  switch (animation_type) {
    case 1:
      // Play once: the pose stops at the last time reached below the end.
      return next < length ? next : time;
    case 2: {
      if (next < length) return next;
      const float wrapped = std::fmod(next, length);
      return wrapped < 0.0F ? wrapped + length : wrapped;
    }
    default:
      return time;
  }
}

void AnimatedNodes::update(float delta) {
  const std::span<Mat4> matrices(scratch_matrices);
  const std::span<bool> visited(scratch_visited.get(), scratch_size);
  for (auto& instance : instances) {
    if (instance.model >= models.size()) continue;
    const auto& model = models[instance.model];
    model::node_accum_matrices_into(model.skeleton, instance.time, matrices, visited);
    const std::size_t count = std::min(model.skeleton.nodes.size(), model.post_matrices.size());
    for (std::size_t i = 0; i < count && i < matrices.size(); ++i) {
      const std::size_t slot = instance.first_slot + i;
      if (slot >= slot_matrices.size()) break;
      slot_matrices[slot] = instance.base * matrices[i] * model.post_matrices[i];
    }
    instance.time =
        advance_animation_time(instance.time, instance.animation_speed, delta,
                               instance.animation_type, model.skeleton.animation_length);
  }
}

namespace model {

AnimatedBake bake_animated(const std::vector<InstanceList>& lists) {
  AnimatedBake out;
  BasicBatchMap<AnimatedModelVertex> batches;
  std::size_t largest = 0;
  std::uint32_t slots = 0;
  for (const auto& list : lists) {
    if (!list.model || list.model->nodes.empty()) continue;
    const auto& model = *list.model;
    const ModelBounds bounds = calc_bounding_box(model);
    const bool single = model.nodes.size() == 1;
    std::vector<Mat4> post;
    post.reserve(model.nodes.size());
    for (const auto& node : model.nodes) post.push_back(node_post_matrix(node, single));
    const std::size_t index = out.nodes.models.size();
    for (const auto& instance : list.instances) {
      const Mat4 base =
          instance.placement * translation({-bounds.centre.x, -bounds.max.y, -bounds.centre.z});
      bake_instance_nodes(model, bounds, post, instance, base, slots, batches);
      out.nodes.instances.push_back(
          {base, index, slots, instance.animation_type, instance.animation_speed, 0.0F});
      slots += static_cast<std::uint32_t>(model.nodes.size());
    }
    largest = std::max(largest, model.nodes.size());
    out.nodes.models.push_back({skeleton_of(model), std::move(post)});
  }
  flatten_batches(batches, out.vertices, out.indices, out.batches);
  out.nodes.slot_matrices.assign(slots, Mat4::identity());
  out.nodes.scratch_matrices.assign(largest, Mat4::identity());
  out.nodes.scratch_visited = std::make_unique<bool[]>(largest);
  out.nodes.scratch_size = largest;
  return out;
}

}  // namespace model

std::optional<AnimatedModelRenderer> AnimatedModelRenderer::build(
    const std::vector<InstanceList>& lists, const formats::GrfArchive& archive,
    RenderDevice& device, const GlobalUniforms& /*globals*/, TextureCache& textures,
    gpu::TextureFormat /*color_format*/) {
  for (const auto& list : lists) {
    if (list.model && !list.model->nodes.empty()) {
      model::preload_rsm_textures(*list.model, archive, textures);
    }
  }
  AnimatedBake bake = model::bake_animated(lists);
  if (bake.vertices.empty() || bake.nodes.slot_matrices.empty()) return std::nullopt;

  gpu::PipelineDesc desc = model::create_pipeline_desc();
  desc.label = "model_animated";
  desc.shader = "model_animated";
  desc.vertex.stride = sizeof(AnimatedModelVertex);
  desc.vertex.attributes = {
      {0, 3, static_cast<std::uint32_t>(offsetof(AnimatedModelVertex, position))},
      {1, 3, static_cast<std::uint32_t>(offsetof(AnimatedModelVertex, normal))},
      {2, 2, static_cast<std::uint32_t>(offsetof(AnimatedModelVertex, tex_coord))},
      {3, 1, static_cast<std::uint32_t>(offsetof(AnimatedModelVertex, alpha))},
      {4, 1, static_cast<std::uint32_t>(offsetof(AnimatedModelVertex, node_slot)),
       gpu::VertexFormat::Uint32},
      {5, 1, static_cast<std::uint32_t>(offsetof(AnimatedModelVertex, lit_scale))},
      {6, 1, static_cast<std::uint32_t>(offsetof(AnimatedModelVertex, unlit))},
  };
  auto pipeline = device.pipeline(desc);
  if (!pipeline) {
    model_animation_log()->error("Failed to build the model_animated pipeline: {}",
                                 pipeline.error());
    return std::nullopt;
  }

  AnimatedModelRenderer out;
  out.pipeline_ = std::move(*pipeline);
  out.vertex_count_ = bake.vertices.size();
  out.vertices_ = std::make_shared<gpu::Buffer>("animated_model_vertices",
                                                bake.vertices.size() * sizeof(AnimatedModelVertex),
                                                bytes_of(bake.vertices));
  out.indices_ = std::make_shared<gpu::Buffer>("animated_model_indices",
                                               bake.indices.size() * sizeof(std::uint32_t),
                                               bytes_of(bake.indices));
  out.node_buffer_ = std::make_shared<gpu::Buffer>("animated_model_nodes",
                                                   bake.nodes.slot_matrices.size() * sizeof(Mat4),
                                                   bytes_of(bake.nodes.slot_matrices));
  out.node_layout_ = {"animated_model_nodes", {{0, gpu::BindingKind::StorageBuffer}}};
  out.node_bind_group_ =
      gpu::BindGroup(out.node_layout_, "animated_model_nodes",
                     {{0, gpu::BindingKind::StorageBuffer, out.node_buffer_}}, {});
  out.batches_ = std::move(bake.batches);
  out.nodes_ = std::move(bake.nodes);
  return out;
}

void AnimatedModelRenderer::update(float delta) {
  nodes_.update(delta);
  node_buffer_->write(0, bytes_of(nodes_.slot_matrices));
}

void AnimatedModelRenderer::render(gpu::RenderPass& pass, const gpu::BindGroup& globals,
                                   const TextureCache& textures) const {
  if (!pipeline_ || batches_.empty()) return;
  pass.set_pipeline(*pipeline_);
  pass.set_bind_group(0, globals);
  pass.set_bind_group(2, node_bind_group_);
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
