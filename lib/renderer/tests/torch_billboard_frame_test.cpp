// A flip-book torch built by the effect holder through its effect source,
// composed into a real frame over the small test map and read back.
#include <kelvanor/effects/asset_lists.hpp>
#include <kelvanor/effects/factory.hpp>
#include <kelvanor/effects/kinds/animated_texture_billboard.hpp>
#include <kelvanor/renderer/effect/holder.hpp>

#include "effect_primitive_fixture.hpp"
#include "holder_frame.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kelvanor::renderer::torch_billboard_frame_test {
namespace {

using effects::AnimatedTextureBillboardEffect;
using models::enums::EffectId;
using test_support::Rgba;
using testing::Encoding;
using testing::solid_image;
using testing::TestArchive;

// The effect system's own source, with the flip-book billboards built for
// their identifiers ahead of the factory's arm for them.
class TorchSource : public effect::EffectSource {
 public:
  std::unique_ptr<effects::Effect> make_effect(EffectId id,
                                               const effects::EffectEndpoints& endpoints,
                                               std::optional<std::uint8_t> count,
                                               std::optional<std::pair<float, float>> size,
                                               std::optional<std::uint32_t> duration_ms) override {
    if (const auto style = effects::animated_texture_billboard::style(id)) {
      return std::make_unique<AnimatedTextureBillboardEffect>(effects::origin_of(endpoints),
                                                              *style);
    }
    return EffectSource::make_effect(id, endpoints, count, size, duration_ms);
  }
};

using TorchBillboardFrameTest = testing::EffectFrameTest;

// Texel values that the colour keying of opaque effect textures keeps as
// they are (their low three bits repeat their high three).
constexpr std::array<std::uint8_t, 3> kFirstImageTexel{33, 66, 165};
constexpr std::array<std::uint8_t, 3> kSecondImageTexel{66, 165, 33};

TEST_F(TorchBillboardFrameTest, TorchAddsItsImageOverTheGround) {
  load_small_map();
  const TestArchive torch_images{
      {{effects::effect_texture_path("torch_red01.bmp"),
        encode(solid_image(16, 16,
                           {kFirstImageTexel[0], kFirstImageTexel[1], kFirstImageTexel[2], 255}),
               Encoding::Bmp, 3)},
       {effects::effect_texture_path("torch_red02.bmp"),
        encode(solid_image(16, 16,
                           {kSecondImageTexel[0], kSecondImageTexel[1], kSecondImageTexel[2], 255}),
               Encoding::Bmp, 3)}}};
  ASSERT_TRUE(torch_images.ok());
  const std::vector<std::string> names{effects::effect_texture_path("torch_red01.bmp"),
                                       effects::effect_texture_path("torch_red02.bmp")};
  renderer->preload_effect_textures(names, *torch_images);
  ASSERT_EQ(renderer->effect_texture_names().size(), 2U);

  const Vec3 spot{20.0F, 0.0F, 20.0F};
  effect::EffectHolder holder(std::make_shared<TorchSource>(), effect::BurstRng(5));
  const auto* torch =
      testing::spawn_one_effect<AnimatedTextureBillboardEffect>(holder, EffectId::TorchRed, spot);
  ASSERT_NE(torch, nullptr);

  look_at(spot, 120.0F, 50.0F);
  const auto frame_of = [&]() {
    const auto composed = testing::compose_holder_frame(holder, renderer->camera());
    EXPECT_EQ(composed.draw_list.front.size(), 1U);
    return draw(&composed.draw_list);
  };
  const auto bare = draw(nullptr);
  // The flame stands ten units above the spot.
  const Vec3 flame{spot.x, spot.y - 10.0F, spot.z};
  const Rgba ground = pixel_under(bare, flame);
  const auto lit = [&](const std::array<std::uint8_t, 3>& texel) {
    const auto add = [](std::uint8_t under, std::uint8_t source) {
      return static_cast<std::uint8_t>(
          std::lround(static_cast<float>(under) + static_cast<float>(source) * (130.0F / 255.0F)));
    };
    return Rgba{add(ground.r, texel[0]), add(ground.g, texel[1]), add(ground.b, texel[2]), 255};
  };

  // Its first image at first; seven frames on, the second.
  testing::expect_color(pixel_under(frame_of(), flame), lit(kFirstImageTexel), "first image");
  testing::step_holder(holder, 7);
  ASSERT_EQ(torch->image_index(), 1U);
  testing::expect_color(pixel_under(frame_of(), flame), lit(kSecondImageTexel), "second image");
  // Well beside the flame the ground shows as it is.
  const Vec3 beside{spot.x + 18.0F, spot.y, spot.z};
  testing::expect_color(pixel_under(frame_of(), beside), pixel_under(bare, beside), "beside");
}

}  // namespace
}  // namespace kelvanor::renderer::torch_billboard_frame_test
