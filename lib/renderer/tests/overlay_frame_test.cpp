// A blindness vignette handed to the effect holder through its effect
// source, composed into a real frame and read back: dark to the screen's
// corners, clear in its hole.
#include <kelvanor/effects/asset_lists.hpp>
#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/effects/factory.hpp>
#include <kelvanor/effects/kinds/fullscreen_overlay.hpp>
#include <kelvanor/renderer/effect/holder.hpp>
#include <kelvanor/renderer/effect/scene.hpp>

#include "effect_primitive_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::renderer::overlay_frame_test {
namespace {

using effects::FullscreenOverlayEffect;
using models::enums::EffectId;
using test_support::Rgba;
using testing::Encoding;
using testing::TestArchive;

// The hole texture: clear within half its size of the corner that sits at
// the hole's centre (u 0, v 1), opaque white from its full size on.
RgbaImage hole_texture() {
  constexpr std::uint32_t kSide = 32;
  RgbaImage image = testing::solid_image(kSide, kSide, {255, 255, 255, 255});
  for (std::uint32_t y = 0; y < kSide; ++y) {
    for (std::uint32_t x = 0; x < kSide; ++x) {
      const float u = (static_cast<float>(x) + 0.5F) / kSide;
      const float v = (static_cast<float>(y) + 0.5F) / kSide;
      const float d = std::hypot(u, 1.0F - v);
      const float a = std::clamp((d - 0.5F) / 0.5F, 0.0F, 1.0F);
      testing::set_texel(image, x, y,
                         {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0F))});
    }
  }
  return image;
}

// Hands out the one overlay the test built and stepped, for its identifier.
class PreparedOverlaySource : public effect::EffectSource {
 public:
  explicit PreparedOverlaySource(std::unique_ptr<effects::Effect> overlay)
      : overlay_(std::move(overlay)) {}

  std::unique_ptr<effects::Effect> make_effect(EffectId id,
                                               const effects::EffectEndpoints& endpoints,
                                               std::optional<std::uint8_t> count,
                                               std::optional<std::pair<float, float>> size,
                                               std::optional<std::uint32_t> duration_ms) override {
    if (id == EffectId::Blind && overlay_) return std::move(overlay_);
    return EffectSource::make_effect(id, endpoints, count, size, duration_ms);
  }

 private:
  std::unique_ptr<effects::Effect> overlay_;
};

using OverlayFrameTest = testing::EffectFrameTest;

TEST_F(OverlayFrameTest, BlindnessDarkensTheCornersAndLeavesTheHoleClear) {
  const std::string hole_path = effects::effect_texture_path("fullb.tga");
  const TestArchive textures{{{hole_path, testing::encode(hole_texture(), Encoding::Tga)}}};
  ASSERT_TRUE(textures.ok());
  renderer->preload_effect_textures(std::vector<std::string>{hole_path}, *textures);

  // The vignette centres 9 units above its origin: at the camera's target.
  const Vec3 centre{20.0F, 0.0F, 20.0F};
  auto overlay = std::make_unique<FullscreenOverlayEffect>(
      effects::Float3{centre.x, centre.y + 9.0F, centre.z}, effects::kBlindOverlay);
  effects::FrameContext frame;
  frame.dt = 1.0F / 60.0F;
  for (int i = 0; i < 255; ++i) overlay->update(frame);
  ASSERT_NEAR(overlay->alpha(), 1.0F, 1e-4F);

  effect::EffectHolder holder(std::make_shared<PreparedOverlaySource>(std::move(overlay)),
                              effect::BurstRng(3));
  effects::EffectQueue queue;
  queue.spawn_at(EffectId::Blind, {centre.x, centre.y + 9.0F, centre.z});
  const effect::EffectHolder::PositionLookup no_units =
      [](std::uint32_t) -> std::optional<std::array<float, 3>> { return std::nullopt; };
  holder.drain_queue(queue, no_units);
  ASSERT_EQ(holder.effects().size(), 1U);

  // Far enough that the hole (100 units across) fills half the frame.
  look_at(centre, 500.0F, 60.0F);
  const effect::StrEffectCache str_cache;
  const EffectSpriteCache sprites;
  const effect::scene::UnitResolver units = [](std::uint32_t) { return std::optional<Vec3>{}; };
  effect::scene::EffectFrame composed;
  effect::scene::compose_effect_frame(
      {holder, sprites, str_cache, renderer->camera(), units, {}, {128.0F, 96.0F}, 10.0F, 0.0F},
      composed);
  ASSERT_EQ(composed.draw_list.front.size(), 8U);
  const auto bare = draw(nullptr);
  const auto pixels = draw(&composed.draw_list);

  // Beyond the hole: the overlay's colour (10, 10, 10) at full opacity.
  const Rgba dark{10, 10, 10, 255};
  const std::array<std::array<int, 2>, 4> corners{
      {{1, 1}, {kFrameWidth - 2, 1}, {1, kFrameHeight - 2}, {kFrameWidth - 2, kFrameHeight - 2}}};
  for (const auto& [x, y] : corners) {
    testing::expect_color(test_support::pixel_at(pixels, kFrameWidth, x, y), dark,
                          "corner " + std::to_string(x) + ", " + std::to_string(y));
  }
  // The hole's middle shows the frame as it was: the clear colour.
  testing::expect_color(pixel_under(pixels, centre), pixel_under(bare, centre), "the hole");
  testing::expect_color(pixel_under(pixels, centre + Vec3{8.0F, 0.0F, 0.0F}),
                        pixel_under(bare, centre + Vec3{8.0F, 0.0F, 0.0F}), "inside the hole");
}

}  // namespace
}  // namespace kelvanor::renderer::overlay_frame_test
