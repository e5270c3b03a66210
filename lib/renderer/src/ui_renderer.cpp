#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/texture_cache.hpp>
#include <kelvanor/renderer/ui_renderer.hpp>

#include "gpu_upload.hpp"

#include <array>
#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>
#include <variant>

namespace kelvanor::renderer {
namespace {

auto ui_renderer_log() { return common::logger("kelvanor_renderer::ui"); }

}  // namespace

namespace ui_renderer {

const gpu::BindGroup* resolve_texture(const ui_core::UiTextureRef& ref,
                                      const UiTextureSources& sources) {
  return std::visit(
      [&](const auto& r) -> const gpu::BindGroup* {
        using T = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<T, ui_core::texture_ref::FontAtlas>) {
          return sources.font_atlas;
        } else if constexpr (std::is_same_v<T, ui_core::texture_ref::White>) {
          return sources.white;
        } else if constexpr (std::is_same_v<T, ui_core::texture_ref::Path>) {
          const gpu::BindGroup* found =
              sources.cache != nullptr ? sources.cache->get(r.path) : nullptr;
          return found != nullptr ? found : sources.white;
        } else {
          if (r.index < sources.frame_textures.size()) return &sources.frame_textures[r.index];
          ui_renderer_log()->error("Interface frame texture {} is outside the frame's {} textures",
                                   r.index, sources.frame_textures.size());
          return sources.white;
        }
      },
      ref);
}

void to_draw_commands(std::span<const ui_core::UiDrawCall> calls, const UiTextureSources& sources,
                      std::vector<UiDrawCommand>& out) {
  out.clear();
  out.reserve(calls.size());
  for (const auto& call : calls) {
    out.push_back({call.vertices, call.indices, resolve_texture(call.texture, sources)});
  }
}

void append_as_sprites(std::span<const ui_core::UiDrawCall> calls, const UiTextureSources& sources,
                       SpriteList& out) {
  SpriteBatch scratch;
  for (const auto& call : calls) {
    scratch.vertices.clear();
    for (const auto& v : call.vertices) {
      SpriteVertex s;
      s.position[0] = v.position[0];
      s.position[1] = v.position[1];
      s.position[2] = 0.0F;
      s.tex_coord[0] = v.tex_coord[0];
      s.tex_coord[1] = v.tex_coord[1];
      std::copy(std::begin(v.color), std::end(v.color), std::begin(s.color));
      scratch.vertices.push_back(s);
    }
    scratch.indices.assign(call.indices.begin(), call.indices.end());
    scratch.texture = resolve_texture(call.texture, sources);
    out.append(scratch);
  }
}

bool samples_glyph_picture(const gpu::BindGroup* group) {
  if (group == nullptr) return false;
  if (const auto& sole = group->sole_texture()) return sole->format == gpu::TextureFormat::R8Unorm;
  const gpu::Texture* texture = group->texture();
  return texture != nullptr && texture->format() == gpu::TextureFormat::R8Unorm;
}

std::size_t grown_capacity(std::size_t capacity, std::size_t needed) {
  return needed > capacity ? std::bit_ceil(needed) : capacity;
}

void concatenate(std::span<const UiDrawCommand> commands, Concatenated& out) {
  out.vertices.clear();
  out.indices.clear();
  out.ranges.clear();
  std::size_t vertices = 0;
  std::size_t indices = 0;
  for (const auto& c : commands) {
    vertices += c.vertices.size();
    indices += c.indices.size();
  }
  out.vertices.reserve(vertices);
  out.indices.reserve(indices);
  out.ranges.reserve(commands.size());
  for (const auto& c : commands) {
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    const auto first = static_cast<std::uint32_t>(out.indices.size());
    out.vertices.insert(out.vertices.end(), c.vertices.begin(), c.vertices.end());
    for (const std::uint32_t i : c.indices) out.indices.push_back(i + base);
    out.ranges.push_back({c.texture, first, static_cast<std::uint32_t>(c.indices.size())});
  }
}

void merge_ranges(std::vector<DrawRange>& ranges) {
  std::size_t kept = 0;
  for (const DrawRange& range : ranges) {
    if (range.index_count == 0) continue;
    // Only a range that starts where the kept one ends continues it.
    if (kept > 0 && ranges[kept - 1].texture == range.texture &&
        ranges[kept - 1].first_index + ranges[kept - 1].index_count == range.first_index) {
      ranges[kept - 1].index_count += range.index_count;
    } else {
      ranges[kept++] = range;
    }
  }
  ranges.resize(kept);
}

}  // namespace ui_renderer

UiRenderer::UiRenderer(RenderDevice& /*device*/, gpu::TextureFormat /*color_format*/,
                       const gpu::BindGroupLayout& /*texture_layout*/, float width, float height)
    : uniform_buffer_(std::make_shared<gpu::Buffer>("ui_uniforms", 16)),
      vertex_buffer_(std::make_unique<gpu::Buffer>("ui_vertices",
                                                   kInitialVertices * sizeof(ui_core::UiVertex))),
      index_buffer_(
          std::make_unique<gpu::Buffer>("ui_indices", kInitialIndices * sizeof(std::uint32_t))) {
  // GL draws into whatever format the target has: the view format and the
  // texture layout only shape the shader's bindings, which are fixed here.
  const gpu::BindGroupLayout uniform_layout{"ui_uniforms", {{0, gpu::BindingKind::UniformBuffer}}};
  uniform_bind_group_ = gpu::BindGroup(uniform_layout, "ui_uniforms",
                                       {{0, gpu::BindingKind::UniformBuffer, uniform_buffer_}}, {});
  gpu::PipelineDesc desc;
  desc.label = "ui-core";
  desc.shader = "ui-core";
  desc.vertex = {static_cast<std::uint32_t>(sizeof(ui_core::UiVertex)),
                 {{0, 2, offsetof(ui_core::UiVertex, position)},
                  {1, 2, offsetof(ui_core::UiVertex, tex_coord)},
                  {2, 4, offsetof(ui_core::UiVertex, color)}}};
  desc.blend = gpu::BlendMode::Alpha;
  desc.cull = gpu::CullMode::None;
  const std::pair<std::unique_ptr<gpu::Pipeline>*, const char*> pipelines[] = {
      {&pipeline_, "ui-core"}, {&glyph_pipeline_, "ui-glyphs"}};
  for (const auto& [slot, shader] : pipelines) {
    desc.label = shader;
    desc.shader = shader;
    auto pipeline = gpu::Pipeline::create(desc);
    if (pipeline) {
      *slot = std::make_unique<gpu::Pipeline>(std::move(*pipeline));
    } else {
      ui_renderer_log()->error("Failed to create the interface pipeline: {}", pipeline.error());
    }
  }
  resize(width, height);
}

void UiRenderer::resize(float width, float height) const {
  const std::array<float, 2> size{width, height};
  if (sent_size_ && std::memcmp(sent_size_->data(), size.data(), sizeof size) == 0) return;
  const std::array<float, 4> block{width, height, 0.0F, 0.0F};
  uniform_buffer_->write_value(0, block);
  sent_size_ = size;
}

void UiRenderer::render(const gpu::CommandEncoder& encoder, gpu::View color,
                        std::span<const UiDrawCommand> commands) {
  ui_renderer::concatenate(commands, batch_);
  if (batch_.vertices.empty()) return;

  const auto vertices = ui_renderer::grown_capacity(vertex_capacity_, batch_.vertices.size());
  if (vertices != vertex_capacity_) {
    vertex_capacity_ = vertices;
    vertex_buffer_ =
        std::make_unique<gpu::Buffer>("ui_vertices", vertices * sizeof(ui_core::UiVertex));
  }
  const auto indices = ui_renderer::grown_capacity(index_capacity_, batch_.indices.size());
  if (indices != index_capacity_) {
    index_capacity_ = indices;
    index_buffer_ = std::make_unique<gpu::Buffer>("ui_indices", indices * sizeof(std::uint32_t));
  }
  vertex_buffer_->write(0, bytes_of(std::span<const ui_core::UiVertex>(batch_.vertices)));
  index_buffer_->write(0, bytes_of(std::span<const std::uint32_t>(batch_.indices)));

  ui_renderer::merge_ranges(batch_.ranges);
  auto pass = encoder.begin_render_pass({"ui-core", {color, std::nullopt}, std::nullopt});
  if (!pipeline_) return;
  const gpu::Pipeline* bound = nullptr;
  const auto bind = [&](const gpu::Pipeline* pipeline) {
    if (pipeline == bound || pipeline == nullptr) return;
    bound = pipeline;
    pass.set_pipeline(*pipeline);
    pass.set_vertex_buffer(*vertex_buffer_);
    pass.set_index_buffer(*index_buffer_);
  };
  bind(pipeline_.get());
  pass.set_bind_group(0, uniform_bind_group_);
  for (const auto& range : batch_.ranges) {
    const bool glyphs = ui_renderer::samples_glyph_picture(range.texture);
    if (glyphs && !glyph_pipeline_) continue;
    bind(glyphs ? glyph_pipeline_.get() : pipeline_.get());
    if (range.texture != nullptr) pass.set_bind_group(1, *range.texture);
    pass.draw_indexed(range.first_index, range.index_count, 0);
  }
}

}  // namespace kelvanor::renderer
