#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/global_uniforms.hpp>
#include <kelvanor/renderer/gr2_model.hpp>
#include <kelvanor/renderer/texture.hpp>
#include <kelvanor/renderer/texture_cache.hpp>

#include "gpu_upload.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <limits>

namespace kelvanor::renderer {

namespace {

auto gr2_model_log() { return common::logger("kelvanor_renderer::gr2_model"); }

std::vector<Mat4> identities(std::size_t count) {
  return std::vector<Mat4>(count, Mat4::identity());
}

}  // namespace

namespace gr2_model {

gpu::BindGroup create_emblem_bind_group(RenderDevice& device, std::span<const std::uint8_t> rgba,
                                        std::uint32_t width, std::uint32_t height,
                                        const TextureCache& textures, std::string_view label) {
  return texture::create_texture_bind_group_from_rgba(
      device, rgba, width, height, textures.layout(), label, gpu::FilterMode::Linear,
      gpu::TextureFormat::Rgba8UnormSrgb, gpu::AddressMode::ClampToEdge);
}

gpu::PipelineDesc create_pipeline_desc() {
  using gpu::VertexFormat;
  gpu::PipelineDesc desc;
  desc.label = "gr2_model";
  desc.shader = "gr2_model";
  desc.vertex.stride = sizeof(Gr2ModelVertex);
  desc.vertex.attributes = {
      {0, 3, static_cast<std::uint32_t>(offsetof(Gr2ModelVertex, position))},
      {1, 3, static_cast<std::uint32_t>(offsetof(Gr2ModelVertex, normal))},
      {2, 2, static_cast<std::uint32_t>(offsetof(Gr2ModelVertex, tex_coord))},
      {3, 4, static_cast<std::uint32_t>(offsetof(Gr2ModelVertex, bone_indices)),
       VertexFormat::Uint8},
      {4, 4, static_cast<std::uint32_t>(offsetof(Gr2ModelVertex, bone_weights)),
       VertexFormat::Unorm8},
  };
  desc.depth = gpu::DepthState{true, gpu::CompareFunction::LessEqual, 0.0F, 0.0F};
  desc.blend = gpu::BlendMode::Alpha;
  desc.cull = gpu::CullMode::None;
  return desc;
}

}  // namespace gr2_model

Gr2ModelPipeline::Gr2ModelPipeline(RenderDevice& /*device*/, gpu::TextureFormat /*color_format*/,
                                   const GlobalUniforms& /*globals*/,
                                   const TextureCache& /*textures*/)
    : skin_layout_{"gr2_skin",
                   {{0, gpu::BindingKind::UniformBuffer}, {1, gpu::BindingKind::StorageBuffer}}} {
  auto pipeline = gpu::Pipeline::create(gr2_model::create_pipeline_desc());
  if (!pipeline) {
    gr2_model_log()->error("Failed to build the gr2_model pipeline: {}", pipeline.error());
    return;
  }
  pipeline_ = std::make_shared<gpu::Pipeline>(std::move(*pipeline));
}

std::shared_ptr<Gr2ModelAsset> Gr2ModelAsset::from_parts(
    RenderDevice& device, const TextureCache& textures, const gr2_model::Gr2Geometry& geometry,
    const std::vector<gr2_model::Gr2TextureData>& pictures, std::optional<std::size_t> emblem) {
  if (pictures.empty()) {
    gr2_model_log()->warn("gr2 model has no textures");
    return nullptr;
  }
  std::shared_ptr<Gr2ModelAsset> asset(new Gr2ModelAsset());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const auto& p = pictures[i];
    asset->texture_bind_groups_.push_back(texture::create_texture_bind_group_from_rgba(
        device, p.pixels, p.width, p.height, textures.layout(), fmt::format("gr2_texture_{}", i),
        gpu::FilterMode::Linear, gpu::TextureFormat::Rgba8UnormSrgb, gpu::AddressMode::Repeat));
  }
  asset->vertex_buffer_ = std::make_shared<gpu::Buffer>(
      "gr2_vertices", geometry.vertices.size() * sizeof(gr2_model::Gr2ModelVertex),
      bytes_of(std::span(geometry.vertices)));
  asset->index_buffer_ =
      std::make_shared<gpu::Buffer>("gr2_indices", geometry.indices.size() * sizeof(std::uint32_t),
                                    bytes_of(std::span(geometry.indices)));
  for (const auto& b : geometry.batches) {
    asset->batches_.push_back({b.texture, b.first_index, b.index_count});
  }
  asset->vertices_ = geometry.vertices;
  asset->bone_count_ = std::max<std::size_t>(geometry.bone_count, 1);
  asset->bounds_centre_ = geometry.bounds_centre;
  asset->bounds_size_ = geometry.bounds_size;
  asset->emblem_ = emblem;
  return asset;
}

std::optional<std::array<float, 4>> Gr2ModelAsset::project_screen_bounds(
    const Mat4& instance, std::span<const Mat4> palette, const Camera& camera, std::uint32_t width,
    std::uint32_t height) const {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  std::array<float, 4> rect{kInf, kInf, -kInf, -kInf};
  // The camera's matrices once, for every vertex.
  const Mat4 view_projection = camera.view_projection();
  for (const auto& v : vertices_) {
    Mat4 skin;  // all zero
    for (int k = 0; k < 4; ++k) {
      if (v.bone_weights[k] == 0 || v.bone_indices[k] >= palette.size()) continue;
      const float w = static_cast<float>(v.bone_weights[k]) / 255.0F;
      const Mat4& bone = palette[v.bone_indices[k]];
      for (std::size_t e = 0; e < 16; ++e) skin.m[e] += w * bone.m[e];
    }
    const Vec4 p = skin * Vec4{v.position[0], v.position[1], v.position[2], 1.0F};
    const Vec4 world = instance * Vec4{p.x, p.y, p.z, 1.0F};
    const auto screen = project_to_screen(view_projection, {world.x, world.y, world.z},
                                          static_cast<float>(width), static_cast<float>(height));
    if (!screen) continue;
    rect[0] = std::min(rect[0], screen->x);
    rect[1] = std::min(rect[1], screen->y);
    rect[2] = std::max(rect[2], screen->x);
    rect[3] = std::max(rect[3], screen->y);
  }
  if (!(rect[2] >= rect[0])) return std::nullopt;
  return rect;
}

Gr2ModelDraw::Gr2ModelDraw(RenderDevice& /*device*/, const Gr2ModelPipeline& pipeline,
                           std::shared_ptr<const Gr2ModelAsset> asset)
    : asset_(std::move(asset)) {
  const Mat4 identity = Mat4::identity();
  instance_ = std::make_shared<gpu::Buffer>("gr2_instance", sizeof(Mat4),
                                            bytes_of(std::span<const Mat4>(&identity, 1)));
  const auto bones = identities(asset_->bone_count_);
  bones_ = std::make_shared<gpu::Buffer>("gr2_bones", bones.size() * sizeof(Mat4),
                                         bytes_of(std::span(bones)));
  skin_ = gpu::BindGroup(pipeline.skin_layout(), "gr2_skin",
                         {{0, gpu::BindingKind::UniformBuffer, instance_},
                          {1, gpu::BindingKind::StorageBuffer, bones_}},
                         {});
}

void Gr2ModelDraw::set_transform(const Mat4& transform) const {
  instance_->write_value(0, transform);
}

void Gr2ModelDraw::set_palette(std::span<const Mat4> palette) const {
  const std::size_t count = std::min(palette.size(), asset_->bone_count_);
  if (count == 0) return;
  bones_->write(0, bytes_of(palette.first(count)));
}

bool Gr2ModelDraw::set_emblem_texture(gpu::BindGroup emblem) {
  if (!asset_->emblem_) return false;
  emblem_ = std::move(emblem);
  return true;
}

void Gr2ModelDraw::render(gpu::RenderPass& pass, const GlobalUniforms& globals,
                          const Gr2ModelPipeline& pipeline) const {
  if (pipeline.pipeline() == nullptr) return;
  const auto& asset = *asset_;
  pass.set_pipeline(*pipeline.pipeline());
  pass.set_bind_group(0, globals.bind_group());
  pass.set_bind_group(2, skin_);
  pass.set_vertex_buffer(*asset.vertex_buffer_);
  pass.set_index_buffer(*asset.index_buffer_);
  for (const auto& batch : asset.batches_) {
    if (emblem_ && asset.emblem_ && batch.texture_index == *asset.emblem_) {
      pass.set_bind_group(1, *emblem_);
    } else if (batch.texture_index < asset.texture_bind_groups_.size()) {
      pass.set_bind_group(1, asset.texture_bind_groups_[batch.texture_index]);
    } else {
      continue;
    }
    pass.draw_indexed(batch.first_index, batch.index_count, 0);
  }
}

}  // namespace kelvanor::renderer
