#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/math.hpp>
#include <kelvanor/renderer/screen_distortion.hpp>

#include <cmath>

namespace kelvanor::renderer {

namespace {

auto screen_distortion_log() { return common::logger("kelvanor_renderer::screen_distortion"); }

}  // namespace

namespace screen_distortion {

float next_phase(float degrees) { return std::fmod(degrees + 7.0F, 360.0F); }

Ripple ripple_at(float degrees) {
  Ripple r;
  r.base_phase = radians(degrees);
  return r;
}

}  // namespace screen_distortion

ScreenDistortion::ScreenDistortion(RenderDevice& /*device*/, gpu::TextureFormat /*surface_format*/)
    : layout_{"screen_distortion",
              {{0, gpu::BindingKind::Texture}, {2, gpu::BindingKind::UniformBuffer}}},
      sampler_(std::make_shared<gpu::Sampler>("screen_distortion", gpu::SamplerDesc{})),
      uniform_(std::make_shared<gpu::Buffer>("screen_distortion", sizeof(Ripple))) {
  gpu::PipelineDesc desc;
  desc.label = "screen_distortion";
  desc.shader = "screen_distortion";
  auto pipeline = gpu::Pipeline::create(desc);
  if (!pipeline) {
    screen_distortion_log()->error("Failed to build the screen_distortion pipeline: {}",
                                   pipeline.error());
    return;
  }
  pipeline_ = std::make_shared<gpu::Pipeline>(std::move(*pipeline));
}

void ScreenDistortion::set_active(bool active) {
  if (!active) {
    scene_.reset();
    bind_group_ = {};
    phase_ = 0.0F;
  }
  active_ = active;
}

gpu::View ScreenDistortion::scene_view(std::uint32_t width, std::uint32_t height) {
  if (!scene_ || scene_->width() != width || scene_->height() != height) {
    scene_ = std::make_shared<gpu::Texture>(gpu::TextureDesc{
        "screen_distortion_scene", gpu::TextureFormat::Rgba8Unorm, width, height, 1});
    bind_group_ =
        gpu::BindGroup(layout_, "screen_distortion",
                       {{2, gpu::BindingKind::UniformBuffer, uniform_}}, {{0, scene_, sampler_}});
  }
  return gpu::View::of(*scene_);
}

void ScreenDistortion::resolve(const gpu::CommandEncoder& encoder, gpu::View target) {
  if (!scene_) return;
  phase_ = screen_distortion::next_phase(phase_);
  uniform_->write_value(0, screen_distortion::ripple_at(phase_));
  if (!pipeline_) return;
  auto pass = encoder.begin_render_pass(
      {"screen_distortion", {target, std::array<double, 4>{0.0, 0.0, 0.0, 1.0}}, std::nullopt});
  pass.set_pipeline(*pipeline_);
  pass.set_bind_group(0, bind_group_);
  pass.draw(0, 3);
}

}  // namespace kelvanor::renderer
