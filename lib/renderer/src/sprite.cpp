#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/renderer/texture.hpp>
#include <kelvanor/renderer/ui_renderer.hpp>

#include <fmt/format.h>

#include <type_traits>
#include <utility>

namespace kelvanor::renderer {

namespace {

auto log() { return common::logger("kelvanor_renderer::sprite"); }

template <class T>
std::span<const std::uint8_t> as_bytes(std::span<const T> values) {
  static_assert(std::is_trivially_copyable_v<T>);
  return {reinterpret_cast<const std::uint8_t*>(values.data()), values.size_bytes()};
}

constexpr std::size_t kInitialVertices = 1024;
constexpr std::size_t kInitialIndices = 2048;

// The size of a layer's first image, (0, 0) without images.
std::array<float, 2> first_image_size(const SpriteTextures& textures) {
  if (textures.sizes.empty()) return {0.0F, 0.0F};
  return {static_cast<float>(textures.sizes[0][0]), static_cast<float>(textures.sizes[0][1])};
}

// One quad of the layer's first image, standing on (x, y) with its bottom
// edge, centred in x; the depth follows the gradient.
std::optional<SpriteBatch> layer_quad(const SpriteTextures& textures, float x, float y, float depth,
                                      float scale, std::array<float, 2> gradient) {
  if (textures.bind_groups.empty()) return std::nullopt;
  const auto [w, h] = first_image_size(textures);
  const float half = w * scale * 0.5F;
  const float top = y - h * scale;
  SpriteBatch batch;
  const std::array<std::array<float, 4>, 4> corners{{
      {x - half, top, 0.0F, 0.0F},
      {x + half, top, 1.0F, 0.0F},
      {x - half, y, 0.0F, 1.0F},
      {x + half, y, 1.0F, 1.0F},
  }};
  for (const auto& c : corners) {
    SpriteVertex v;
    v.position[0] = c[0];
    v.position[1] = c[1];
    v.position[2] = depth + (c[0] - x) * gradient[0] + (c[1] - y) * gradient[1];
    v.tex_coord[0] = c[2];
    v.tex_coord[1] = c[3];
    batch.vertices.push_back(v);
  }
  batch.indices = {0, 1, 2, 2, 1, 3};
  batch.texture = textures.bind_groups[0];
  return batch;
}

std::optional<SpriteLayer> upload_optional(std::optional<formats::spr::SpriteData> data,
                                           RenderDevice& device,
                                           const gpu::BindGroupLayout& layout) {
  if (!data) return std::nullopt;
  SpriteLayer layer;
  layer.textures =
      sprite::upload_sprite_textures(data->images, data->indexed_image_count, device, layout);
  layer.animation = std::move(data->act);
  return layer;
}

}  // namespace

EntitySprite EntitySprite::with_layer_order(std::optional<formats::imf::ImfLayerOrder> order) && {
  layer_order = std::move(order);
  return std::move(*this);
}

ScreenRect EntitySprite::compute_pick_bounds(const formats::act::SpriteAnimationState& /*state*/,
                                             bool /*view_relative*/,
                                             std::uint8_t /*view_direction*/,
                                             std::uint8_t /*head_direction*/, float x, float y,
                                             float /*depth*/, float scale, float /*width*/) const {
  const auto [w, h] = first_image_size(body_textures);
  return {x - w * scale * 0.5F, y - h * scale, x + w * scale * 0.5F, y};
}

float EntitySprite::compute_head_offset(const formats::act::SpriteAnimationState& /*state*/,
                                        bool /*view_relative*/, std::uint8_t /*view_direction*/,
                                        std::uint8_t /*head_direction*/, float /*x*/, float /*y*/,
                                        float /*depth*/, float scale) const {
  return first_image_size(body_textures)[1] * scale;
}

std::vector<SpriteBatch> EntitySprite::build_batches(
    const formats::act::SpriteAnimationState& /*state*/, bool /*view_relative*/,
    std::uint8_t /*view_direction*/, std::uint8_t /*head_direction*/, float x, float y, float depth,
    float scale, std::array<float, 2> depth_gradient) const {
  std::vector<SpriteBatch> out;
  if (auto body = layer_quad(body_textures, x, y, depth, scale, depth_gradient)) {
    out.push_back(std::move(*body));
  }
  for (const auto* layer :
       {&head, &weapon, &weapon_trail, &head_top, &head_mid, &head_bottom, &shield}) {
    if (!layer->has_value()) continue;
    if (auto quad = layer_quad((*layer)->textures, x, y, depth, scale, depth_gradient)) {
      out.push_back(std::move(*quad));
    }
  }
  return out;
}

std::vector<SpriteBatch> EntitySprite::build_shadow_batches(
    float x, float y, float depth, float size, std::array<float, 2> ground_gradient) const {
  std::vector<SpriteBatch> out;
  if (!shadow) return out;
  if (auto quad = layer_quad(shadow->textures, x, y, depth, size, ground_gradient)) {
    out.push_back(std::move(*quad));
  }
  return out;
}

namespace sprite {

SpriteTextures upload_sprite_textures(std::span<const formats::spr::RgbaImageData> images,
                                      std::uint64_t indexed_count, RenderDevice& device,
                                      const gpu::BindGroupLayout& layout) {
  SpriteTextures out;
  out.indexed_count = indexed_count;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const auto& image = images[i];
    const auto label = i < indexed_count ? fmt::format("spr_idx_{}", i)
                                         : fmt::format("spr_rgba_{}", i - indexed_count);
    out.bind_groups.push_back(texture::create_texture_bind_group_from_rgba(
        device, image.pixels, image.width, image.height, layout, label, gpu::FilterMode::Linear,
        gpu::TextureFormat::Rgba8UnormSrgb, gpu::AddressMode::ClampToEdge));
    out.sizes.push_back({image.width, image.height});
  }
  return out;
}

EntitySprite build_entity_sprite(RenderDevice& device, const gpu::BindGroupLayout& layout,
                                 formats::spr::SpriteData body,
                                 std::optional<formats::spr::SpriteData> head,
                                 std::optional<formats::spr::SpriteData> weapon,
                                 std::optional<formats::spr::SpriteData> weapon_trail,
                                 std::optional<formats::spr::SpriteData> head_top,
                                 std::optional<formats::spr::SpriteData> head_mid,
                                 std::optional<formats::spr::SpriteData> head_bottom,
                                 std::optional<formats::spr::SpriteData> shield,
                                 std::optional<formats::spr::SpriteData> shadow) {
  EntitySprite out;
  out.body_textures = upload_sprite_textures(body.images, body.indexed_image_count, device, layout);
  out.body_animation = std::move(body.act);
  out.head = upload_optional(std::move(head), device, layout);
  out.weapon = upload_optional(std::move(weapon), device, layout);
  out.weapon_trail = upload_optional(std::move(weapon_trail), device, layout);
  out.head_top = upload_optional(std::move(head_top), device, layout);
  out.head_mid = upload_optional(std::move(head_mid), device, layout);
  out.head_bottom = upload_optional(std::move(head_bottom), device, layout);
  out.shield = upload_optional(std::move(shield), device, layout);
  out.shadow = upload_optional(std::move(shadow), device, layout);
  return out;
}

}  // namespace sprite

SpriteRenderer::SpriteRenderer(RenderDevice& device, gpu::TextureFormat /*color_format*/,
                               const gpu::BindGroupLayout& texture_layout, float width,
                               float height)
    : uniform_buffer_(std::make_shared<gpu::Buffer>("sprite_uniforms", sizeof(SpriteUniforms))),
      vertex_buffer_(std::make_unique<gpu::Buffer>("sprite_vertices",
                                                   kInitialVertices * sizeof(SpriteVertex))),
      index_buffer_(
          std::make_unique<gpu::Buffer>("sprite_indices", kInitialIndices * sizeof(std::uint32_t))),
      vertex_capacity_(kInitialVertices),
      index_capacity_(kInitialIndices) {
  uniforms_.screen_size[0] = width;
  uniforms_.screen_size[1] = height;
  upload_uniforms();
  const gpu::BindGroupLayout uniform_layout{"sprite_uniforms",
                                            {{0, gpu::BindingKind::UniformBuffer}}};
  uniform_bind_group_ = gpu::BindGroup(uniform_layout, "sprite_uniforms",
                                       {{0, gpu::BindingKind::UniformBuffer, uniform_buffer_}}, {});
  const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
  white_ = texture::create_texture_bind_group_from_rgba(
      device, white, 1, 1, texture_layout, "sprite_white", gpu::FilterMode::Nearest,
      gpu::TextureFormat::Rgba8UnormSrgb, gpu::AddressMode::ClampToEdge);
  gpu::PipelineDesc desc;
  desc.label = "sprite";
  desc.shader = "sprite";
  desc.vertex = {static_cast<std::uint32_t>(sizeof(SpriteVertex)),
                 {{0, 3, offsetof(SpriteVertex, position)},
                  {1, 2, offsetof(SpriteVertex, tex_coord)},
                  {2, 4, offsetof(SpriteVertex, color)}}};
  desc.depth = gpu::DepthState{true, gpu::CompareFunction::LessEqual};
  desc.blend = gpu::BlendMode::Alpha;
  desc.cull = gpu::CullMode::None;
  auto pipeline = gpu::Pipeline::create(desc);
  if (pipeline) {
    pipeline_ = std::make_unique<gpu::Pipeline>(std::move(*pipeline));
  } else {
    log()->error("Failed to create the sprite pipeline: {}", pipeline.error());
  }
}

void SpriteRenderer::upload_uniforms() const { uniform_buffer_->write_value(0, uniforms_); }

void SpriteRenderer::draw(gpu::RenderPass& pass, std::span<const SpriteBatch> batches) {
  if (!pipeline_) return;
  std::size_t vertices = 0;
  std::size_t indices = 0;
  for (const auto& b : batches) {
    vertices += b.vertices.size();
    indices += b.indices.size();
  }
  if (indices == 0) return;
  const auto vertex_capacity = ui_renderer::grown_capacity(vertex_capacity_, vertices);
  if (vertex_capacity != vertex_capacity_) {
    vertex_capacity_ = vertex_capacity;
    vertex_buffer_ =
        std::make_unique<gpu::Buffer>("sprite_vertices", vertex_capacity * sizeof(SpriteVertex));
  }
  const auto index_capacity = ui_renderer::grown_capacity(index_capacity_, indices);
  if (index_capacity != index_capacity_) {
    index_capacity_ = index_capacity;
    index_buffer_ =
        std::make_unique<gpu::Buffer>("sprite_indices", index_capacity * sizeof(std::uint32_t));
  }
  std::size_t vertex_offset = 0;
  std::size_t index_offset = 0;
  for (const auto& b : batches) {
    vertex_buffer_->write(vertex_offset * sizeof(SpriteVertex),
                          as_bytes(std::span<const SpriteVertex>(b.vertices)));
    index_buffer_->write(index_offset * sizeof(std::uint32_t),
                         as_bytes(std::span<const std::uint32_t>(b.indices)));
    vertex_offset += b.vertices.size();
    index_offset += b.indices.size();
  }
  pass.set_pipeline(*pipeline_);
  pass.set_bind_group(0, uniform_bind_group_);
  pass.set_vertex_buffer(*vertex_buffer_);
  pass.set_index_buffer(*index_buffer_);
  vertex_offset = 0;
  index_offset = 0;
  for (const auto& b : batches) {
    if (!b.indices.empty()) {
      pass.set_bind_group(1, b.texture.texture() != nullptr ? b.texture : white_);
      pass.draw_indexed(static_cast<std::uint32_t>(index_offset),
                        static_cast<std::uint32_t>(b.indices.size()),
                        static_cast<std::int32_t>(vertex_offset));
    }
    vertex_offset += b.vertices.size();
    index_offset += b.indices.size();
  }
}

void SpriteRenderer::render(const gpu::CommandEncoder& encoder, gpu::View color,
                            std::optional<gpu::View> depth, std::span<const SpriteBatch> batches) {
  gpu::RenderPassDesc desc{"sprite", {color, std::nullopt}, std::nullopt};
  if (depth) desc.depth = gpu::DepthAttachment{*depth, std::nullopt};
  auto pass = encoder.begin_render_pass(desc);
  draw(pass, batches);
}

void SpriteRenderer::render_silhouette(const gpu::CommandEncoder& encoder, gpu::View color,
                                       gpu::View depth,
                                       std::span<const SpriteBatch> /*silhouettes*/) {
  auto pass = encoder.begin_render_pass(
      {"sprite_silhouette", {color, std::nullopt}, gpu::DepthAttachment{depth, std::nullopt}});
}

}  // namespace kelvanor::renderer
