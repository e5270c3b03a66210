#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/test_support/image_compare.hpp>

#include "gl_fixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace kelvanor::renderer::gpu_test {
namespace {

using kelvanor::renderer::testing::GlWindow;
using kelvanor::test_support::pixel_is;
using kelvanor::test_support::Rgba;
namespace gpu = kelvanor::renderer::gpu;

constexpr int kWidth = 60;
constexpr int kHeight = 20;

// Fills what it draws with the middle texel of the texture of group 1.
constexpr const char* kPictureShader = R"(
layout(binding = 8) uniform sampler2D picture;
#ifdef VERTEX_STAGE
layout(location = 0) in vec2 position;
void vs_main() { gl_Position = vec4(position, 0.0, 1.0); }
#endif
#ifdef FRAGMENT_STAGE
layout(location = 0) out vec4 out_color;
void fs_main() { out_color = texture(picture, vec2(0.5)); }
#endif
)";

gpu::BindGroup picture_group(std::array<std::uint8_t, 4> rgba, const char* label) {
  const gpu::BindGroupLayout layout{"picture", {{0, gpu::BindingKind::Texture}}};
  auto texture = std::make_shared<gpu::Texture>(gpu::TextureDesc{label});
  texture->write_rgba(0, rgba);
  auto sampler = std::make_shared<gpu::Sampler>(label, gpu::SamplerDesc{});
  return gpu::BindGroup(layout, label, {}, {{0, texture, sampler}});
}

// Three upright strips filling the screen from left to right, six vertices
// each.
std::vector<float> strips() {
  std::vector<float> out;
  for (int s = 0; s < 3; ++s) {
    const float x0 = -1.0F + 2.0F * static_cast<float>(s) / 3.0F;
    const float x1 = x0 + 2.0F / 3.0F;
    for (float v : {x0, -1.0F, x1, -1.0F, x0, 1.0F, x0, 1.0F, x1, -1.0F, x1, 1.0F}) {
      out.push_back(v);
    }
  }
  return out;
}

TEST(RenderPass, BindsAGroupAgainAfterAnotherAndInEveryNewPass) {
  auto gl = GlWindow::open(kWidth, kHeight);
  ASSERT_TRUE(gl.device);
  gpu::PipelineDesc desc;
  desc.label = "picture";
  desc.shader = "picture";
  desc.vertex.stride = 8;
  desc.vertex.attributes = {{0, 2, 0}};
  auto pipeline = gpu::Pipeline::create_from_source(desc, kPictureShader);
  ASSERT_TRUE(pipeline.has_value()) << pipeline.error();
  const auto positions = strips();
  const gpu::Buffer vertices(
      "strips", positions.size() * sizeof(float),
      {reinterpret_cast<const std::uint8_t*>(positions.data()), positions.size() * sizeof(float)});
  const auto red = picture_group({255, 0, 0, 255}, "red");
  const auto blue = picture_group({0, 0, 255, 255}, "blue");
  const auto strip_colours = [&]() {
    const auto frame = gl.device->read_pixels();
    std::array<bool, 3> is_red{};
    for (int s = 0; s < 3; ++s) {
      is_red[s] = pixel_is(frame, kWidth, kHeight, s * kWidth / 3 + kWidth / 6, kHeight / 2,
                           {255, 0, 0, 255});
    }
    return is_red;
  };
  {
    gpu::CommandEncoder encoder(*gl.device, "test");
    auto pass = encoder.begin_render_pass(
        {"main", {gpu::View::surface(), std::array{0.0, 0.0, 0.0, 1.0}}, std::nullopt});
    pass.set_pipeline(*pipeline);
    pass.set_vertex_buffer(vertices);
    // Red, blue, red again: the third bind must not be skipped for the first.
    for (int s = 0; s < 3; ++s) {
      pass.set_bind_group(1, s == 1 ? blue : red);
      pass.draw(static_cast<std::uint32_t>(s) * 6, 6);
    }
  }
  EXPECT_EQ(strip_colours(), (std::array<bool, 3>{true, false, true}));

  // Between passes something else binds blue; the next pass's red must
  // still be bound, whatever the last pass bound.
  blue.apply(1);
  {
    gpu::CommandEncoder encoder(*gl.device, "test");
    auto pass = encoder.begin_render_pass(
        {"main", {gpu::View::surface(), std::array{0.0, 0.0, 0.0, 1.0}}, std::nullopt});
    pass.set_pipeline(*pipeline);
    pass.set_vertex_buffer(vertices);
    pass.set_bind_group(1, red);
    pass.draw(6, 6);
  }
  EXPECT_EQ(strip_colours(), (std::array<bool, 3>{false, true, false}));
}

}  // namespace
}  // namespace kelvanor::renderer::gpu_test
