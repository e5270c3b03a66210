#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/renderer/screen_distortion.hpp>
#include <kelvanor/test_support/image_compare.hpp>

#include "gl_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kelvanor::renderer::screen_distortion_test {
namespace {

using kelvanor::renderer::FrameInputs;
using kelvanor::renderer::Ripple;
using kelvanor::renderer::screen_distortion::next_phase;
using kelvanor::renderer::screen_distortion::ripple_at;
using kelvanor::test_support::pixel_at;
using kelvanor::test_support::Rgba;
using kelvanor::ui_core::UiDrawCall;

TEST(ScreenDistortion, PhaseStepsSevenDegreesAFrame) {
  float phase = 0.0F;
  phase = next_phase(phase);
  EXPECT_FLOAT_EQ(phase, 7.0F);
  for (int frame = 1; frame < 52; ++frame) phase = next_phase(phase);
  EXPECT_FLOAT_EQ(phase, 4.0F);  // 364 mod 360

  const Ripple r = ripple_at(7.0F);
  EXPECT_FLOAT_EQ(r.base_phase, 7.0F * 3.14159265F / 180.0F);
  EXPECT_FLOAT_EQ(r.span_phase, 26.808258F);
  EXPECT_FLOAT_EQ(r.amplitude, 0.01F);
  EXPECT_EQ(r.pad, 0.0F);
}

// Vertical stripes one pixel wide, each column its own colour, drawn by the
// interface pass so that the interface ripples with the world.
std::vector<UiDrawCall> stripes(int width, int height) {
  UiDrawCall call;
  for (int x = 0; x < width; ++x) {
    const float r = static_cast<float>(x % 256) / 255.0F;
    const float g = static_cast<float>(x / 256 * 100 + (x % 7) * 20) / 255.0F;
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(height);
    const auto base = static_cast<std::uint32_t>(call.vertices.size());
    for (const auto& [px, py] : {std::pair{fx, 0.0F}, {fx + 1, 0.0F}, {fx, fy}, {fx + 1, fy}}) {
      kelvanor::ui_core::UiVertex v;
      v.position[0] = px;
      v.position[1] = py;
      v.color[0] = r;
      v.color[1] = g;
      v.color[2] = 0.5F;
      call.vertices.push_back(v);
    }
    call.indices.insert(call.indices.end(),
                        {base, base + 1, base + 2, base + 2, base + 1, base + 3});
  }
  return {call};
}

TEST(ScreenDistortionFrame, RowsShiftByTheWave) {
  constexpr int kWidth = 320;
  constexpr int kHeight = 64;
  auto renderer = kelvanor::renderer::testing::open_renderer(kWidth, kHeight);
  ASSERT_TRUE(renderer);
  auto& ripple = renderer->screen_distortion();
  ripple.set_active(false);  // harmless while inactive
  EXPECT_FALSE(ripple.active());
  EXPECT_EQ(ripple.scene(), nullptr);

  const auto calls = stripes(kWidth, kHeight);
  const auto frame = [&] {
    FrameInputs inputs;
    inputs.interface_calls = calls;
    renderer->draw_frame(std::move(inputs));
    return renderer->device().read_pixels();
  };
  const auto straight = frame();
  ripple.set_active(true);
  const auto rippled = frame();
  EXPECT_FLOAT_EQ(ripple.phase(), 7.0F);
  ASSERT_NE(ripple.scene(), nullptr);

  int rows_checked = 0;
  bool saw_positive = false;
  for (int y = 0; y < kHeight; ++y) {
    // The phase runs from the bottom of the screen (uv.y = 1) upwards.
    const double v = (y + 0.5) / kHeight;
    const double phase = 7.0 * 3.14159265358979 / 180.0 + 26.808258 * (1.0 - v);
    const double shift = std::sin(phase) * 0.01 * kWidth;
    // Rows whose shift lies near a half pixel could round either way.
    if (std::abs(shift - std::floor(shift) - 0.5) < 0.1) continue;
    const int s = static_cast<int>(std::lround(shift));
    saw_positive = saw_positive || s > 0;
    ++rows_checked;
    for (int x = 0; x < kWidth; ++x) {
      const int from = std::clamp(x - s, 0, kWidth - 1);
      const Rgba expected = pixel_at(straight, kWidth, from, y);
      const Rgba got = pixel_at(rippled, kWidth, x, y);
      ASSERT_TRUE(kelvanor::test_support::colors_close(got, expected))
          << "row " << y << " column " << x << " shift " << s << ": " << got << " vs " << expected;
    }
  }
  EXPECT_GT(rows_checked, kHeight / 2);
  // The left edge repeats column 0 where the shift is positive.
  EXPECT_TRUE(saw_positive);

  // A resize while active makes the scene again at the new size.
  renderer->resize(200, 40);
  (void)frame();
  ASSERT_NE(ripple.scene(), nullptr);
  EXPECT_EQ(ripple.scene()->width(), 200U);
  EXPECT_EQ(ripple.scene()->height(), 40U);
  EXPECT_FLOAT_EQ(ripple.phase(), 14.0F);

  // Switching off releases the scene and restarts the wave.
  ripple.set_active(false);
  EXPECT_EQ(ripple.scene(), nullptr);
  EXPECT_FLOAT_EQ(ripple.phase(), 0.0F);
  renderer->resize(kWidth, kHeight);
  EXPECT_EQ(frame(), straight);
}

}  // namespace
}  // namespace kelvanor::renderer::screen_distortion_test
