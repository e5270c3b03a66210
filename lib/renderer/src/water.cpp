#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/global_uniforms.hpp>
#include <kelvanor/renderer/texture_cache.hpp>
#include <kelvanor/renderer/water.hpp>
#include <kelvanor/resources/paths.hpp>

#include "gpu_upload.hpp"

#include <algorithm>
#include <cmath>
#include <span>

namespace kelvanor::renderer {
namespace {

auto water_log() { return common::logger("kelvanor_renderer::water"); }

// Ticks of the wave phase and of the texture animation per second.
constexpr float kTicksPerSecond = 120.0F;
constexpr float kDefaultWavePitch = 50.0F;
constexpr std::int32_t kFallbackTypes = 6;

// The larger operand, ignoring a NaN one.
float max_ignoring_nan(float a, float b) { return std::fmax(a, b); }

gpu::BindGroupLayout uniforms_layout() {
  return {"water_uniforms", {{0, gpu::BindingKind::UniformBuffer}}};
}

gpu::PipelineDesc water_pipeline_desc() {
  gpu::PipelineDesc desc;
  desc.label = "water";
  desc.shader = "water";
  desc.vertex.stride = sizeof(WaterVertex);
  desc.vertex.attributes = {
      {0, 3, static_cast<std::uint32_t>(offsetof(WaterVertex, position))},
      {1, 2, static_cast<std::uint32_t>(offsetof(WaterVertex, tex_coord))},
      {2, 1, static_cast<std::uint32_t>(offsetof(WaterVertex, floor_y))},
      {3, 1, static_cast<std::uint32_t>(offsetof(WaterVertex, phase_pos))},
  };
  desc.depth = gpu::DepthState{false, gpu::CompareFunction::LessEqual, 0.0F, 0.0F};
  desc.blend = gpu::BlendMode::Alpha;
  desc.cull = gpu::CullMode::None;
  return desc;
}

}  // namespace

std::optional<water::WaterParams> water::params_from_settings(const formats::rsw::RswFile& rsw,
                                                              float zoom) {
  if (!rsw.water_level) return std::nullopt;
  const std::int32_t type = rsw.water_type.value_or(0);
  if (type < 0) return std::nullopt;
  WaterParams p;
  p.level = *rsw.water_level;
  p.type = type;
  p.wave_height = rsw.wave_height.value_or(1.0F);
  p.wave_pitch_per_unit = rsw.wave_pitch.value_or(kDefaultWavePitch) / zoom;
  p.wave_speed = std::fmod(rsw.wave_speed.value_or(2.0F), 360.0F);
  // The animation speed is stored unsigned: a negative value read as signed
  // is its unsigned reinterpretation.
  p.animation_speed =
      static_cast<float>(static_cast<std::uint32_t>(rsw.water_animation_speed.value_or(3)));
  const bool lava = type == kLavaType;
  p.opacity = lava ? 1.0F : 144.0F / 255.0F;
  p.ambient_tint = lava ? 1.0F : 0.0F;
  return p;
}

float water::wave_phase(float time, float wave_speed) {
  float phase = std::fmod(time * wave_speed * kTicksPerSecond, 360.0F);
  if (phase < 0.0F) phase += 360.0F;
  if (phase > 180.0F) phase -= 360.0F;
  return phase;
}

std::uint32_t water::texture_frame(float time, float animation_speed) {
  const float c = animation_speed;
  if (!(c > 0.0F)) return 0;
  const float cycle = static_cast<float>(kFrameCount) * c;
  float e = std::fmod(time * kTicksPerSecond, cycle);
  if (e < 0.0F) e += std::fabs(cycle);
  const float frame = std::floor(e / c);
  // NaN or a value past the last frame counts as the last frame.
  if (!(frame < static_cast<float>(kFrameCount - 1))) return kFrameCount - 1;
  return frame < 0.0F ? 0 : static_cast<std::uint32_t>(frame);
}

WaterUniforms water::uniforms_at(const WaterParams& params, float time) {
  WaterUniforms u;
  u.wave_height = params.wave_height;
  u.wave_pitch_per_unit = params.wave_pitch_per_unit;
  u.wave_offset = wave_phase(time, params.wave_speed);
  u.opacity = params.opacity;
  u.ambient_tint = params.ambient_tint;
  return u;
}

std::string water::water_texture_name(std::int32_t type, std::uint32_t frame) {
  return resources::texture::water(type, frame);
}

std::vector<std::string> water::water_texture_candidates(std::int32_t type) {
  std::vector<std::string> out;
  if (type < 0) return out;
  const std::int32_t fallback = type % kFallbackTypes;
  for (std::uint32_t k = 0; k < kFrameCount; ++k) {
    out.push_back(water_texture_name(type, k));
    if (fallback != type) out.push_back(water_texture_name(fallback, k));
  }
  return out;
}

water::WaterMesh water::build_water_mesh(const formats::gnd::GndFile& gnd, float level,
                                         float wave_height) {
  WaterMesh mesh;
  if (gnd.width <= 0 || gnd.height <= 0) return mesh;
  const auto width = static_cast<std::size_t>(gnd.width);
  const auto height = static_cast<std::size_t>(gnd.height);
  if (gnd.cubes.size() < width * height) return mesh;
  const float g = gnd.zoom;
  const float top = level - wave_height;
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const auto& cell = gnd.cubes[x + y * width];
      if (cell.top_surface_id < 0) continue;
      const auto& h = cell.heights;
      if (top > h[0] && top > h[1] && top > h[2] && top > h[3]) continue;
      const float floor_y =
          max_ignoring_nan(max_ignoring_nan(h[0], h[1]), max_ignoring_nan(h[2], h[3]));
      const float fx = static_cast<float>(x);
      const float fy = static_cast<float>(y);
      const float phase_pos = (fx + fy + 1.0F) * g;
      const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
      for (int corner = 0; corner < 4; ++corner) {
        const float cx = fx + static_cast<float>(corner & 1);
        const float cy = fy + static_cast<float>(corner >> 1);
        mesh.vertices.push_back(
            {{cx * g, level, cy * g}, {cx / 4.0F, cy / 4.0F}, floor_y, phase_pos});
      }
      for (std::uint32_t i : {0U, 1U, 2U, 2U, 1U, 3U}) mesh.indices.push_back(base + i);
    }
  }
  return mesh;
}

std::optional<WaterRenderer> WaterRenderer::from_water_settings(
    const formats::rsw::RswFile& rsw, const formats::gnd::GndFile& gnd,
    const formats::GrfArchive& archive, RenderDevice& device, const GlobalUniforms& /*globals*/,
    TextureCache& textures, gpu::TextureFormat /*color_format*/) {
  auto params = water::params_from_settings(rsw, gnd.zoom);
  if (!params) return std::nullopt;

  WaterRenderer out;
  out.params_ = *params;
  const std::int32_t fallback = params->type % kFallbackTypes;
  for (std::uint32_t k = 0; k < water::kFrameCount; ++k) {
    auto name = water::water_texture_name(params->type, k);
    // A frame keeps its own name when it loads or has nothing to fall back
    // to; else the fallback type's name is used whatever its outcome.
    if (textures.get_or_load(name, archive, false) != nullptr || fallback == params->type) {
      out.texture_names_[k] = std::move(name);
    } else {
      auto other = water::water_texture_name(fallback, k);
      (void)textures.get_or_load(other, archive, false);
      out.texture_names_[k] = std::move(other);
    }
  }

  auto mesh = water::build_water_mesh(gnd, params->level, params->wave_height);
  if (mesh.vertices.empty()) return std::nullopt;
  out.index_count_ = static_cast<std::uint32_t>(mesh.indices.size());
  out.vertices_ = std::make_shared<gpu::Buffer>(
      "water_vertices", mesh.vertices.size() * sizeof(WaterVertex), bytes_of(mesh.vertices));
  out.indices_ = std::make_shared<gpu::Buffer>(
      "water_indices", mesh.indices.size() * sizeof(std::uint32_t), bytes_of(mesh.indices));
  out.uniforms_ = std::make_shared<gpu::Buffer>("water_uniforms", sizeof(WaterUniforms));
  out.uniforms_->write_value(0, water::uniforms_at(*params, 0.0F));
  out.bind_group_ = gpu::BindGroup(uniforms_layout(), "water_uniforms",
                                   {{0, gpu::BindingKind::UniformBuffer, out.uniforms_}}, {});

  auto pipeline = device.pipeline(water_pipeline_desc());
  if (pipeline) {
    out.pipeline_ = std::move(*pipeline);
  } else {
    water_log()->error("Failed to build the water pipeline: {}", pipeline.error());
  }
  return out;
}

void WaterRenderer::update(float time) {
  if (uniforms_) uniforms_->write_value(0, water::uniforms_at(params_, time));
}

void WaterRenderer::render(gpu::RenderPass& pass, const gpu::BindGroup& globals,
                           const TextureCache& textures, float time) const {
  if (!pipeline_ || !vertices_ || !indices_) return;
  const auto frame = water::texture_frame(time, params_.animation_speed);
  const gpu::BindGroup* texture = textures.get(texture_names_[frame]);
  if (texture == nullptr) return;
  pass.set_pipeline(*pipeline_);
  pass.set_bind_group(0, globals);
  pass.set_bind_group(1, *texture);
  pass.set_bind_group(2, bind_group_);
  pass.set_vertex_buffer(*vertices_);
  pass.set_index_buffer(*indices_);
  pass.draw_indexed(0, index_count_, 0);
}

}  // namespace kelvanor::renderer
