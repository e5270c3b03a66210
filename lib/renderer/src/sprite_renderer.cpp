#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/renderer/ui_renderer.hpp>

#include "gpu_upload.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace kelvanor::renderer {
namespace {

auto sprite_renderer_log() { return common::logger("kelvanor_renderer::sprite"); }

// Blend and depth mode of each pipeline slot.
struct SlotDesc {
  gpu::BlendMode blend;
  std::optional<std::uint8_t> depth_mode;  // absent: the renderer's own
};
// The pipeline table, in slot order.
constexpr std::array<SlotDesc, SpriteRenderer::kSlotCount> kSlots{{
    {gpu::BlendMode::Alpha, std::nullopt},
    {gpu::BlendMode::Alpha, 2},
    {gpu::BlendMode::Additive, std::nullopt},
    {gpu::BlendMode::Additive, 2},
    {gpu::BlendMode::Alpha, 4},
    {gpu::BlendMode::Additive, 4},
    {gpu::BlendMode::Alpha, 5},
}};

// Depth test and writes of each depth mode; colour writes are off in mode 5.
struct DepthModeDesc {
  std::optional<gpu::DepthState> depth;
  bool color_writes = true;
};
DepthModeDesc depth_mode_desc(std::uint8_t mode) {
  const gpu::DepthState less_equal{false, gpu::CompareFunction::LessEqual};
  const gpu::DepthState less_equal_write{true, gpu::CompareFunction::LessEqual};
  switch (mode) {
    case 0:
      return {less_equal, true};
    case 1:
    case 3:
      return {less_equal_write, true};
    case 4:
      return {gpu::DepthState{false, gpu::CompareFunction::Always}, true};
    case 5:
      return {less_equal_write, false};
    default:  // 2 and anything unknown: no depth state
      return {std::nullopt, true};
  }
}

gpu::VertexLayout sprite_vertex_layout() {
  return {sizeof(SpriteVertex),
          {{0, 3, offsetof(SpriteVertex, position)},
           {1, 2, offsetof(SpriteVertex, tex_coord)},
           {2, 4, offsetof(SpriteVertex, color)}}};
}

// Whether two batches' groups bind the same thing: the same group, or
// textures and samplers alike (images of one sprite page) and no buffer.
bool binds_alike(const gpu::BindGroup* a, const gpu::BindGroup* b) {
  if (a == b) return true;
  if (a == nullptr || b == nullptr) return false;
  const auto& sole_a = a->sole_texture();
  const auto& sole_b = b->sole_texture();
  if (sole_a && sole_b) {
    return sole_a->binding == sole_b->binding && sole_a->texture == sole_b->texture &&
           sole_a->sampler == sole_b->sampler;
  }
  if (!a->buffers().empty() || !b->buffers().empty()) return false;
  const auto& ta = a->textures();
  const auto& tb = b->textures();
  return ta.size() == tb.size() &&
         std::equal(ta.begin(), ta.end(), tb.begin(), [](auto& x, auto& y) {
           return x.binding == y.binding && x.texture == y.texture && x.sampler == y.sampler;
         });
}

}  // namespace

tl::expected<gpu::Pipeline, std::string> SpriteRenderer::create_pipeline(gpu::BlendMode blend,
                                                                         std::uint8_t depth_mode,
                                                                         std::string label,
                                                                         bool glyphs) {
  const auto mode = depth_mode_desc(depth_mode);
  gpu::PipelineDesc desc;
  desc.label = std::move(label);
  desc.shader = glyphs ? "sprite-glyphs" : "sprite";
  desc.vertex = sprite_vertex_layout();
  desc.depth = mode.depth;
  desc.blend = blend;
  desc.cull = gpu::CullMode::None;
  desc.color_writes = mode.color_writes;
  return gpu::Pipeline::create(desc);
}

SpriteRenderer::SpriteRenderer(RenderDevice& /*device*/, gpu::TextureFormat color_format,
                               const gpu::BindGroupLayout& texture_layout, float width,
                               float height, std::uint8_t depth_mode)
    : depth_mode_(depth_mode),
      uniform_layout_{"sprite_uniforms", {{0, gpu::BindingKind::UniformBuffer}}} {
  uniforms_.screen_size[0] = width;
  uniforms_.screen_size[1] = height;
  uniform_buffer_ = std::make_shared<gpu::Buffer>("sprite_uniforms", sizeof(SpriteUniforms));
  uniform_group_ = gpu::BindGroup(uniform_layout_, "sprite_uniforms",
                                  {{0, gpu::BindingKind::UniformBuffer, uniform_buffer_}}, {});
  upload_uniforms();
  for (auto* pair : {&main_, &silhouette_}) {
    pair->vertex_capacity = kInitialVertices;
    pair->index_capacity = kInitialIndices;
  }
  main_.vertices =
      std::make_unique<gpu::Buffer>("sprite_vertices", kInitialVertices * sizeof(SpriteVertex));
  main_.indices =
      std::make_unique<gpu::Buffer>("sprite_indices", kInitialIndices * sizeof(std::uint32_t));
  silhouette_.vertices = std::make_unique<gpu::Buffer>("sprite_silhouette_vertices",
                                                       kInitialVertices * sizeof(SpriteVertex));
  silhouette_.indices = std::make_unique<gpu::Buffer>("sprite_silhouette_indices",
                                                      kInitialIndices * sizeof(std::uint32_t));
  recreate_pipeline(color_format, texture_layout);
}

void SpriteRenderer::recreate_pipeline(gpu::TextureFormat /*color_format*/,
                                       const gpu::BindGroupLayout& /*texture_layout*/) {
  // GL pipelines do not depend on the target's format or the layouts; the
  // arguments keep the call where a format change needs it.
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    const auto& s = kSlots[slot];
    auto pipeline = create_pipeline(s.blend, s.depth_mode.value_or(depth_mode_),
                                    "sprite_slot_" + std::to_string(slot));
    if (!pipeline) {
      sprite_renderer_log()->error("Sprite pipeline {}: {}", slot, pipeline.error());
      pipelines_[slot].reset();
      continue;
    }
    pipelines_[slot] = std::move(*pipeline);
  }
  // The glyph pipelines are made again at their first use.
  for (auto& glyph : glyph_pipelines_) glyph.reset();
  glyph_pipelines_tried_ = {};
}

const gpu::Pipeline* SpriteRenderer::glyph_pipeline(std::size_t slot) {
  if (slot >= kSlotCount) return nullptr;
  if (!glyph_pipelines_tried_[slot]) {
    glyph_pipelines_tried_[slot] = true;
    const auto& s = kSlots[slot];
    auto pipeline = create_pipeline(s.blend, s.depth_mode.value_or(depth_mode_),
                                    "sprite_glyph_slot_" + std::to_string(slot), true);
    if (pipeline) {
      glyph_pipelines_[slot] = std::move(*pipeline);
    } else {
      sprite_renderer_log()->error("Sprite glyph pipeline {}: {}", slot, pipeline.error());
    }
  }
  return glyph_pipelines_[slot] ? &*glyph_pipelines_[slot] : nullptr;
}

void SpriteRenderer::upload_uniforms() const { update_uniforms(uniforms_); }

void SpriteRenderer::update_uniforms(const SpriteUniforms& uniforms) const {
  uniform_buffer_->write_value(0, uniforms);
  sent_ = uniforms;
}

void SpriteRenderer::resize(float width, float height) {
  uniforms_.screen_size[0] = width;
  uniforms_.screen_size[1] = height;
  uniforms_.zoom = 1.0F;
  uniforms_.pan[0] = 0.0F;
  uniforms_.pan[1] = 0.0F;
  if (sent_ && std::memcmp(&*sent_, &uniforms_, sizeof uniforms_) == 0) return;
  upload_uniforms();
}

void SpriteRenderer::set_fog(const std::array<float, 4>& color, float near, float far, bool enabled,
                             float clip_near, float clip_far) {
  std::copy(color.begin(), color.end(), std::begin(uniforms_.fog_color));
  uniforms_.fog_near = near;
  uniforms_.fog_far = far;
  uniforms_.fog_enabled = enabled ? 1.0F : 0.0F;
  uniforms_.clip_near = clip_near;
  uniforms_.clip_far = clip_far;
  upload_uniforms();
}

void SpriteRenderer::set_world_light(float r, float g, float b) {
  uniforms_.world_light[0] = r;
  uniforms_.world_light[1] = g;
  uniforms_.world_light[2] = b;
  uniforms_.world_light[3] = 1.0F;
  upload_uniforms();
}

void SpriteRenderer::set_sharpen(bool on) {
  uniforms_.sharpen = on ? 1.0F : 0.0F;
  upload_uniforms();
}

void plan_sprite_draws(std::span<const SpriteList* const> lists, bool has_depth, bool silhouette,
                       SpriteDrawPlan& plan) {
  plan.draws.clear();
  plan.vertex_count = 0;
  plan.index_count = 0;
  plan.quad_count = 0;
  plan.first_slot = silhouette ? SpriteRenderer::kSilhouetteSlot
                               : SpriteRenderer::slot_for(false, false, has_depth);
  bool additive = false;
  bool on_top = false;
  bool glyphs = false;
  // Where the last run planned ends, when the next may continue its draw;
  // nowhere after a list's end or a run of the other kind.
  constexpr std::size_t kNowhere = std::numeric_limits<std::size_t>::max();
  std::size_t joins_vertex = kNowhere;
  std::size_t joins_index = kNowhere;
  // Whether the last texture looked at samples the font's picture.
  const gpu::BindGroup* looked_at = nullptr;
  bool looked_glyphs = false;
  for (const SpriteList* list : lists) {
    if (list == nullptr) continue;
    const std::size_t vertex_base = plan.vertex_count;
    const std::size_t index_base = plan.index_count;
    for (const auto& run : list->runs) {
      const std::size_t first_vertex = vertex_base + run.first_vertex;
      const std::size_t first_index = index_base + run.first_index;
      // The silhouette pass draws every run alike. A texture bound alike
      // to the last one looked at has its format.
      if (!silhouette && run.texture != looked_at && !binds_alike(looked_at, run.texture)) {
        looked_at = run.texture;
        looked_glyphs = ui_renderer::samples_glyph_picture(run.texture);
      }
      const bool run_glyphs = !silhouette && looked_glyphs;
      const bool switches =
          !silhouette && (run.additive != additive || run.on_top != on_top || run_glyphs != glyphs);
      auto* last = plan.draws.empty() ? nullptr : &plan.draws.back();
      const bool follows = run.quads() ? joins_vertex == first_vertex : joins_index == first_index;
      if (!switches && last != nullptr && last->quads == run.quads() && follows &&
          binds_alike(last->texture, run.texture)) {
        // The run's triangles follow the draw's own: one draw covers both.
        last->index_count += run.quads() ? run.vertex_count / 4 * 6 : run.index_count;
      } else {
        SpriteDrawPlan::Draw draw;
        draw.texture = run.texture;
        draw.quads = run.quads();
        if (run.quads()) {
          draw.index_count = run.vertex_count / 4 * 6;
          draw.base_vertex = static_cast<std::int32_t>(first_vertex);
        } else {
          draw.first_index = static_cast<std::uint32_t>(first_index);
          draw.index_count = run.index_count;
          draw.base_vertex = static_cast<std::int32_t>(vertex_base);
        }
        if (switches) {
          additive = run.additive;
          on_top = run.on_top;
          glyphs = run_glyphs;
          draw.switch_to_slot = SpriteRenderer::slot_for(additive, on_top, has_depth);
          draw.glyphs = glyphs;
        }
        plan.draws.push_back(draw);
      }
      if (run.quads()) {
        plan.quad_count = std::max<std::size_t>(plan.quad_count, plan.draws.back().index_count / 6);
        joins_vertex = first_vertex + run.vertex_count;
        joins_index = kNowhere;
      } else {
        joins_index = first_index + run.index_count;
        joins_vertex = kNowhere;
      }
    }
    plan.vertex_count += list->vertices.size();
    plan.index_count += list->indices.size();
    // A draw never runs from one list into the next.
    joins_vertex = kNowhere;
    joins_index = kNowhere;
  }
}

bool SpriteRenderer::upload(std::span<const SpriteList* const> lists, BufferPair& buffers,
                            const char* vertex_label, const char* index_label) {
  if (plan_.vertex_count == 0) return false;
  const auto vertex_capacity = grown(buffers.vertex_capacity, plan_.vertex_count);
  if (vertex_capacity != buffers.vertex_capacity) {
    buffers.vertices =
        std::make_unique<gpu::Buffer>(vertex_label, vertex_capacity * sizeof(SpriteVertex));
    buffers.vertex_capacity = vertex_capacity;
  }
  const auto index_capacity =
      grown(buffers.index_capacity, std::max<std::size_t>(plan_.index_count, 1));
  if (index_capacity != buffers.index_capacity) {
    buffers.indices =
        std::make_unique<gpu::Buffer>(index_label, index_capacity * sizeof(std::uint32_t));
    buffers.index_capacity = index_capacity;
  }
  const auto quads = grown(quad_capacity_, std::max<std::size_t>(plan_.quad_count, 1));
  if (quads != quad_capacity_ || !quad_indices_) {
    std::vector<std::uint32_t> pattern;
    pattern.reserve(quads * 6);
    for (std::uint32_t q = 0; q < quads; ++q) {
      for (const std::uint32_t i : {0U, 1U, 2U, 0U, 2U, 3U}) pattern.push_back(q * 4 + i);
    }
    quad_indices_ = std::make_unique<gpu::Buffer>(
        "sprite_quad_indices", pattern.size() * sizeof(std::uint32_t), bytes_of(pattern));
    quad_capacity_ = quads;
  }
  std::size_t vertex_at = 0;
  std::size_t index_at = 0;
  for (const SpriteList* list : lists) {
    if (list == nullptr) continue;
    buffers.vertices->write(vertex_at * sizeof(SpriteVertex), bytes_of(list->vertices));
    buffers.indices->write(index_at * sizeof(std::uint32_t), bytes_of(list->indices));
    vertex_at += list->vertices.size();
    index_at += list->indices.size();
  }
  return true;
}

std::size_t SpriteRenderer::slot_for(bool additive, bool on_top, bool has_depth) {
  if (!has_depth) return additive ? 3 : 1;
  if (additive && on_top) return 5;
  if (additive) return 2;
  if (on_top) return 4;
  return 0;
}

void SpriteRenderer::draw_plan(gpu::RenderPass& pass, const BufferPair& buffers) {
  const gpu::Buffer* indices = nullptr;
  const auto bind = [&](std::size_t slot, bool glyphs) {
    const gpu::Pipeline* pipeline =
        glyphs ? glyph_pipeline(slot) : (pipelines_[slot] ? &*pipelines_[slot] : nullptr);
    if (pipeline == nullptr) return false;
    pass.set_pipeline(*pipeline);
    pass.set_vertex_buffer(*buffers.vertices);
    indices = nullptr;
    return true;
  };
  pass.set_bind_group(0, uniform_group_);
  bool bound = bind(plan_.first_slot, false);
  for (const auto& d : plan_.draws) {
    if (d.switch_to_slot) bound = bind(*d.switch_to_slot, d.glyphs);
    // Nothing to sample without a texture.
    if (!bound || d.texture == nullptr) continue;
    const gpu::Buffer* wanted = d.quads ? quad_indices_.get() : buffers.indices.get();
    if (wanted != indices) {
      pass.set_index_buffer(*wanted);
      indices = wanted;
    }
    pass.set_bind_group(1, *d.texture);
    pass.draw_indexed(d.first_index, d.index_count, d.base_vertex);
  }
}

void SpriteRenderer::render(const gpu::CommandEncoder& encoder, gpu::View color,
                            std::optional<gpu::View> depth,
                            std::optional<std::array<double, 4>> clear,
                            std::span<const SpriteList* const> lists) {
  plan_sprite_draws(lists, depth.has_value(), false, plan_);
  if (!upload(lists, main_, "sprite_vertices", "sprite_indices")) return;
  gpu::RenderPassDesc desc{"sprite", {color, clear}, std::nullopt};
  if (depth) {
    desc.depth = gpu::DepthAttachment{*depth, clear ? std::optional<float>(1.0F) : std::nullopt};
  }
  auto pass = encoder.begin_render_pass(desc);
  draw_plan(pass, main_);
}

void SpriteRenderer::render(const gpu::CommandEncoder& encoder, gpu::View color,
                            std::optional<gpu::View> depth, std::span<const SpriteBatch> batches) {
  render(encoder, color, depth, std::nullopt, batches);
}

void SpriteRenderer::render(const gpu::CommandEncoder& encoder, gpu::View color,
                            std::optional<gpu::View> depth,
                            std::optional<std::array<double, 4>> clear,
                            std::span<const SpriteBatch> batches) {
  batch_list_.clear();
  for (const auto& batch : batches) batch_list_.append(batch);
  const SpriteList* lists[] = {&batch_list_};
  render(encoder, color, depth, clear, lists);
}

void SpriteRenderer::render_silhouette(const gpu::CommandEncoder& encoder, gpu::View color,
                                       gpu::View depth,
                                       std::span<const SpriteList* const> silhouettes) {
  plan_sprite_draws(silhouettes, true, true, plan_);
  if (!upload(silhouettes, silhouette_, "sprite_silhouette_vertices",
              "sprite_silhouette_indices")) {
    return;
  }
  auto pass = encoder.begin_render_pass(
      {"sprite_silhouette", {color, std::nullopt}, gpu::DepthAttachment{depth, std::nullopt}});
  draw_plan(pass, silhouette_);
}

}  // namespace kelvanor::renderer
