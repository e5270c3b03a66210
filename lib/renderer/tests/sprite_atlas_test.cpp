#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/renderer/sprite_atlas.hpp>

#include "gl_fixture.hpp"
#include "shelf_packer.hpp"
#include "sprite_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace kelvanor::renderer::sprite_atlas_test {
namespace {

using formats::spr::RgbaImageData;
using sprite_atlas::PackedRect;
using sprite_atlas::ShelfPacker;
using testing::GlWindow;

bool overlap(const PackedRect& a, const PackedRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(ShelfPacker, RectanglesStayOnThePageAndApartThroughTakingAndGivingBack) {
  ShelfPacker packer(256);
  std::mt19937 random(7);
  std::uniform_int_distribution<std::uint32_t> side(1, 40);
  std::vector<PackedRect> live;
  const auto check = [&] {
    for (std::size_t i = 0; i < live.size(); ++i) {
      const auto& r = live[i];
      ASSERT_LE(r.x + r.width, 256U);
      ASSERT_LE(r.y + r.height, 256U);
      for (std::size_t j = i + 1; j < live.size(); ++j) ASSERT_FALSE(overlap(r, live[j]));
    }
  };
  for (int round = 0; round < 6; ++round) {
    // Fill until a few requests in a row find no room, then give back
    // every other rectangle.
    for (int misses = 0; misses < 4;) {
      const auto w = side(random);
      const auto h = side(random);
      if (const auto r = packer.allocate(w, h)) {
        EXPECT_EQ(r->width, w);
        EXPECT_EQ(r->height, h);
        live.push_back(*r);
      } else {
        ++misses;
      }
    }
    check();
    EXPECT_EQ(packer.live(), live.size());
    std::vector<PackedRect> kept;
    for (std::size_t i = 0; i < live.size(); ++i) {
      if (i % 2 == 0) {
        packer.release(live[i]);
      } else {
        kept.push_back(live[i]);
      }
    }
    live = std::move(kept);
  }
  for (const auto& r : live) packer.release(r);
  EXPECT_TRUE(packer.empty());
  EXPECT_EQ(packer.used_height(), 0U);
  EXPECT_EQ(packer.allocate(256, 256), (PackedRect{0, 0, 256, 256}));
}

TEST(ShelfPacker, FreedSpaceIsTakenAgainAndEmptiedShelvesJoin) {
  ShelfPacker packer(64);
  std::vector<PackedRect> rects;
  for (int i = 0; i < 16; ++i) rects.push_back(*packer.allocate(16, 16));
  EXPECT_FALSE(packer.allocate(1, 1));  // full
  packer.release(rects[5]);
  EXPECT_EQ(packer.allocate(16, 16), rects[5]);
  // Two neighbouring shelves emptied join: an image taller than either
  // fits, and given back, the joined shelf is cut to new heights.
  for (int i = 4; i < 12; ++i) packer.release(rects[i]);
  EXPECT_FALSE(packer.allocate(65, 1));
  const auto tall = packer.allocate(40, 30);
  ASSERT_TRUE(tall);
  EXPECT_EQ(tall->y, 16U);
  packer.release(*tall);
  const auto low = packer.allocate(64, 10);
  ASSERT_TRUE(low);
  EXPECT_EQ(low->y, 16U);
  const auto high = packer.allocate(64, 18);
  ASSERT_TRUE(high);
  EXPECT_EQ(high->y, 28U);
  EXPECT_FALSE(packer.allocate(64, 1));
  EXPECT_FALSE(packer.allocate(0, 4));
  EXPECT_FALSE(packer.allocate(4, 65));
}

RgbaImageData image(std::uint32_t w, std::uint32_t h, std::uint8_t seed) {
  return testing::counting_image(w, h, seed, 11);
}

class SpriteAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gl.device); }

  SpriteTextures pack(SpriteAtlas& atlas, std::vector<RgbaImageData> images,
                      gpu::FilterMode filter = gpu::FilterMode::Linear) {
    return atlas.pack(images, images.size(), *gl.device, layout, filter);
  }

  GlWindow gl = GlWindow::open(16, 16);
  gpu::BindGroupLayout layout{"sprite_texture", {{0, gpu::BindingKind::Texture}}};
};

TEST_F(SpriteAtlasTest, ImageAndItsRepeatedEdgesOnThePage) {
  SpriteAtlas atlas(64);
  const auto source = image(3, 2, 5);
  const auto packed = pack(atlas, {image(5, 5, 1), source});
  ASSERT_EQ(packed.uv_rects.size(), 2U);
  EXPECT_EQ(packed.sizes[1], (std::array<std::uint32_t, 2>{3, 2}));
  const auto* page = packed.bind_groups[1].texture();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page, packed.bind_groups[0].texture());
  EXPECT_EQ(page->format(), gpu::TextureFormat::Rgba8UnormSrgb);
  EXPECT_EQ(gpu::debug::texture_label(*page), "sprite_page_0");
  const auto state = gpu::debug::sampler_state(*packed.bind_groups[1].textures()[0].sampler);
  EXPECT_EQ(state, (gpu::debug::SamplerState{gpu::FilterMode::Linear, gpu::FilterMode::Linear,
                                             gpu::AddressMode::ClampToEdge,
                                             gpu::AddressMode::ClampToEdge}));

  const auto& uv = packed.uv_rects[1];
  const auto x0 = static_cast<int>(uv[0] * 64);
  const auto y0 = static_cast<int>(uv[1] * 64);
  EXPECT_FLOAT_EQ((uv[2] - uv[0]) * 64, 3.0F);
  EXPECT_FLOAT_EQ((uv[3] - uv[1]) * 64, 2.0F);
  const auto texels = page->read_rgba(0);
  const auto page_texel = [&](int x, int y) {
    const auto at = static_cast<std::size_t>((y * 64 + x) * 4);
    return std::vector<std::uint8_t>(texels.begin() + at, texels.begin() + at + 4);
  };
  const auto source_texel = [&](int x, int y) {
    const auto at = static_cast<std::size_t>((y * 3 + x) * 4);
    return std::vector<std::uint8_t>(source.pixels.begin() + at, source.pixels.begin() + at + 4);
  };
  // The image framed by one texel: each border texel repeats its nearest
  // edge texel, corners included.
  for (int y = -1; y <= 2; ++y) {
    for (int x = -1; x <= 3; ++x) {
      EXPECT_EQ(page_texel(x0 + x, y0 + y), source_texel(std::clamp(x, 0, 2), std::clamp(y, 0, 1)))
          << x << ", " << y;
    }
  }
}

TEST_F(SpriteAtlasTest, PagesFillOpenPerFilterAndAreGivenBack) {
  SpriteAtlas atlas(64, 1);
  // 30 × 30 and its border take a quarter of a page.
  auto first = std::optional(pack(atlas, {image(30, 30, 0), image(30, 30, 1), image(30, 30, 2)}));
  auto second = std::optional(pack(atlas, {image(30, 30, 3), image(30, 30, 4)}));
  EXPECT_EQ(atlas.page_count(), 2U);
  EXPECT_EQ(atlas.packed_images(), 5U);
  EXPECT_EQ(second->bind_groups[0].texture(), first->bind_groups[0].texture());
  EXPECT_NE(second->bind_groups[1].texture(), first->bind_groups[0].texture());
  const auto nearest = pack(atlas, {image(4, 4, 5)}, gpu::FilterMode::Nearest);
  EXPECT_EQ(atlas.page_count(), 3U);
  EXPECT_EQ(gpu::debug::sampler_state(*nearest.bind_groups[0].textures()[0].sampler).mag_filter,
            gpu::FilterMode::Nearest);

  // Copies hold the space; the last copy gives it back.
  const auto copy = *second;
  second.reset();
  EXPECT_EQ(atlas.packed_images(), 6U);
  { const auto gone = copy; }
  EXPECT_EQ(atlas.packed_images(), 6U);
  const auto page_of_first = first->bind_groups[0].texture();
  first.reset();
  // Only the second page still holds an image of that filter.
  EXPECT_EQ(atlas.packed_images(), 3U);
  EXPECT_EQ(atlas.page_count(), 3U);
  const auto again = pack(atlas, {image(30, 30, 6)});
  EXPECT_EQ(again.bind_groups[0].texture(), page_of_first);  // the first page is free again
}

TEST_F(SpriteAtlasTest, EmptiedPagesPastTheReserveAreLetGo) {
  SpriteAtlas atlas(64, 1);
  std::vector<SpriteTextures> sprites;
  for (std::uint8_t i = 0; i < 12; ++i) sprites.push_back(pack(atlas, {image(30, 30, i)}));
  EXPECT_EQ(atlas.page_count(), 3U);
  sprites.clear();
  EXPECT_EQ(atlas.packed_images(), 0U);
  EXPECT_EQ(atlas.page_count(), 1U);
}

TEST_F(SpriteAtlasTest, ImagesThatCannotBePackedGetTexturesOfTheirOwn) {
  SpriteAtlas atlas(64);
  auto short_bytes = image(4, 4, 0);
  short_bytes.pixels.resize(8);
  const auto packed = pack(atlas, {image(63, 2, 0), RgbaImageData{{}, 0, 3}, short_bytes});
  ASSERT_EQ(packed.bind_groups.size(), 3U);
  EXPECT_EQ(atlas.packed_images(), 0U);
  EXPECT_FALSE(packed.page_space);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(gpu::debug::texture_label(*packed.bind_groups[i].texture()),
              "spr_idx_" + std::to_string(i));
    EXPECT_EQ(packed.uv_rects[i], (std::array<float, 4>{0, 0, 1, 1}));
  }
  EXPECT_EQ(packed.bind_groups[0].texture()->width(), 63U);
}

}  // namespace
}  // namespace kelvanor::renderer::sprite_atlas_test
