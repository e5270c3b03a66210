#include <kelvanor/renderer/device.hpp>
#include <kelvanor/test_support/image_compare.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include "gl_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::renderer::device_test {
namespace {

using kelvanor::renderer::PresentMode;
using kelvanor::renderer::RenderDevice;
using kelvanor::renderer::gpu::TextureFormat;
using kelvanor::renderer::testing::GlWindow;
using kelvanor::test_support::frame_is_uniform;
using kelvanor::test_support::Rgba;
namespace device = kelvanor::renderer::device;
namespace gpu = kelvanor::renderer::gpu;

TEST(SurfaceConfiguration, FormatsAndPresentModes) {
  {
    // Only plain formats: the first, with no extra view format.
    const TextureFormat formats[] = {TextureFormat::Bgra8Unorm, TextureFormat::Rgba8Unorm};
    const auto config = device::configure_surface(formats, {}, 640, 480);
    EXPECT_EQ(config.format, TextureFormat::Bgra8Unorm);
    EXPECT_TRUE(config.view_formats.empty());
    EXPECT_EQ(device::view_format_of(config.format), TextureFormat::Bgra8Unorm);
  }
  {
    // The first sRGB format wins over an earlier plain one.
    const TextureFormat formats[] = {TextureFormat::Rgba8Unorm, TextureFormat::Rgba8UnormSrgb,
                                     TextureFormat::Bgra8UnormSrgb};
    const auto config = device::configure_surface(formats, {}, 640, 480);
    EXPECT_EQ(config.format, TextureFormat::Rgba8UnormSrgb);
    EXPECT_EQ(config.view_formats, std::vector{TextureFormat::Rgba8Unorm});
  }
  {
    // Nothing listed.
    const auto config = device::configure_surface({}, {}, 640, 480);
    EXPECT_EQ(config.format, TextureFormat::Bgra8UnormSrgb);
    EXPECT_EQ(config.view_formats, std::vector{TextureFormat::Bgra8Unorm});
  }
  {
    const PresentMode without[] = {PresentMode::Immediate, PresentMode::Fifo};
    const PresentMode with[] = {PresentMode::Fifo, PresentMode::Immediate, PresentMode::Mailbox};
    EXPECT_EQ(device::choose_present_mode(without), PresentMode::Fifo);
    EXPECT_EQ(device::choose_present_mode(with), PresentMode::Mailbox);
    EXPECT_EQ(device::choose_present_mode({}), PresentMode::Fifo);
  }
  // Compressed sRGB formats lose their encoding too; other formats keep theirs.
  EXPECT_EQ(device::view_format_of(TextureFormat::Bc7RgbaUnormSrgb), TextureFormat::Bc7RgbaUnorm);
  EXPECT_EQ(device::view_format_of(TextureFormat::Etc2Rgb8A1UnormSrgb),
            TextureFormat::Etc2Rgb8A1Unorm);
  EXPECT_EQ(device::view_format_of(TextureFormat::Depth16Unorm), TextureFormat::Depth16Unorm);
}

TEST(SurfaceConfiguration, ZeroAreaStartsAsOneByOne) {
  const auto config = device::configure_surface({}, {}, 0, 0);
  EXPECT_EQ(config.width, 1u);
  EXPECT_EQ(config.height, 1u);
  const auto wide = device::configure_surface({}, {}, 300, 0);
  EXPECT_EQ(wide.width, 300u);
  EXPECT_EQ(wide.height, 1u);
}

TEST(RenderDevice, RefusesAMissingWindow) {
  const auto device = RenderDevice::create(nullptr);
  ASSERT_FALSE(device.has_value());
  EXPECT_FALSE(device.error().message.empty());
}

void clear_to(RenderDevice& device, std::array<double, 4> color) {
  gpu::CommandEncoder encoder(device, "test");
  auto pass = encoder.begin_render_pass({"main", {gpu::View::surface(), color}, std::nullopt});
}

TEST(RenderDevice, ClearsTheWholeSurface) {
  auto gl = GlWindow::open(64, 48);
  ASSERT_TRUE(gl.device);
  const auto& config = gl.device->config();
  EXPECT_EQ(config.width, 64u);
  EXPECT_EQ(config.height, 48u);
  EXPECT_EQ(gl.device->view_format(), device::view_format_of(gl.device->surface_format()));
  ASSERT_TRUE(gl.device->depth_texture());
  EXPECT_EQ(gl.device->depth_texture()->format(), TextureFormat::Depth16Unorm);

  clear_to(*gl.device, {0.392, 0.584, 0.929, 1.0});
  EXPECT_TRUE(frame_is_uniform(gl.device->read_pixels(), 64, 48, Rgba{100, 149, 237, 255}));
}

TEST(RenderDevice, PipelinesAreSharedByEqualDescriptionsOnly) {
  auto gl = GlWindow::open(16, 16);
  ASSERT_TRUE(gl.device);
  gpu::PipelineDesc desc;
  desc.label = "grid_selector";
  desc.shader = "grid_selector";
  desc.vertex = {36, {{0, 3, 0}, {1, 2, 12}, {2, 4, 20}}};
  const auto first = gl.device->pipeline(desc);
  ASSERT_TRUE(first.has_value()) << first.error();
  const auto again = gl.device->pipeline(desc);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->get(), first->get());

  // Any difference of state or layout is another pipeline.
  auto blended = desc;
  blended.blend = gpu::BlendMode::Alpha;
  auto depth_tested = desc;
  depth_tested.depth = gpu::DepthState{};
  auto other_layout = desc;
  other_layout.vertex.attributes[2].format = gpu::VertexFormat::Unorm8;
  for (const auto& other : {blended, depth_tested, other_layout}) {
    const auto made = gl.device->pipeline(other);
    ASSERT_TRUE(made.has_value());
    EXPECT_NE(made->get(), first->get());
    EXPECT_EQ((*made)->desc(), other);
  }

  // A failure is reported every time, not remembered as a pipeline.
  auto missing = desc;
  missing.shader = "no_such_shader";
  EXPECT_FALSE(gl.device->pipeline(missing).has_value());
  EXPECT_FALSE(gl.device->pipeline(missing).has_value());
}

TEST(RenderDevice, ResizeFollowsTheWindowAndIgnoresZero) {
  auto gl = GlWindow::open(64, 48);
  ASSERT_TRUE(gl.device);
  const auto* first_depth = gl.device->depth_texture().get();

  gl.device->resize(0, 200);
  gl.device->resize(320, 0);
  EXPECT_EQ(gl.device->config().width, 64u);
  EXPECT_EQ(gl.device->config().height, 48u);
  EXPECT_EQ(gl.device->depth_texture().get(), first_depth);

  EXPECT_EQ(device::window_pixel_size(gl.window.get()), (device::PixelSize{64, 48}));
  gl.resize_window(320, 200);
  EXPECT_EQ(device::window_pixel_size(gl.window.get()), (device::PixelSize{320, 200}));
  EXPECT_EQ(device::window_pixel_size(nullptr), (device::PixelSize{}));
  gl.device->resize(320, 200);
  EXPECT_EQ(gl.device->config().width, 320u);
  EXPECT_EQ(gl.device->config().height, 200u);
  ASSERT_TRUE(gl.device->depth_texture());
  EXPECT_EQ(gl.device->depth_texture()->width(), 320u);
  EXPECT_EQ(gl.device->depth_texture()->height(), 200u);

  clear_to(*gl.device, {0.0, 1.0, 0.0, 1.0});
  EXPECT_TRUE(frame_is_uniform(gl.device->read_pixels(), 320, 200, Rgba{0, 255, 0, 255}));
}

// The start's log says whether a debug context was asked for
// (KELVANOR_GL_DEBUG=1) and whether the driver gave one, as llvmpipe does.
TEST(RenderDevice, LogsWhetherADebugContextWasAskedForAndGiven) {
  const char* before = std::getenv("KELVANOR_GL_DEBUG");
  const std::optional<std::string> kept =
      before != nullptr ? std::optional<std::string>(before) : std::nullopt;
  struct Case {
    const char* value;  // none: unset
    const char* line;
  };
  const Case cases[] = {
      {"1", "GL debug context: asked for (KELVANOR_GL_DEBUG=1) and given"},
      {nullptr, "GL debug context: not asked for (KELVANOR_GL_DEBUG is not 1)"},
      {"yes", "GL debug context: not asked for (KELVANOR_GL_DEBUG is not 1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "unset");
    if (c.value != nullptr) {
      ::setenv("KELVANOR_GL_DEBUG", c.value, 1);
    } else {
      ::unsetenv("KELVANOR_GL_DEBUG");
    }
    test_support::LogCapture capture;
    auto gl = GlWindow::open(16, 16);
    ASSERT_TRUE(gl.device);
    const auto lines = capture.lines();
    const auto count = std::count_if(lines.begin(), lines.end(), [](const auto& l) {
      return l.text.starts_with("GL debug context:");
    });
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.text == c.line; }));
  }
  if (kept) {
    ::setenv("KELVANOR_GL_DEBUG", kept->c_str(), 1);
  } else {
    ::unsetenv("KELVANOR_GL_DEBUG");
  }
}

}  // namespace
}  // namespace kelvanor::renderer::device_test
