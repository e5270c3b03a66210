#include <kelvanor/renderer/texture.hpp>
#include <kelvanor/renderer/texture_cache.hpp>
#include <kelvanor/test_support/image_compare.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include "gl_fixture.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvanor::renderer::texture_cache_test {
namespace {

using kelvanor::renderer::RgbaImage;
using kelvanor::renderer::TextureCache;
using kelvanor::renderer::testing::encode;
using kelvanor::renderer::testing::Encoding;
using kelvanor::renderer::testing::GlWindow;
using kelvanor::renderer::testing::set_texel;
using kelvanor::renderer::testing::solid_image;
using kelvanor::renderer::testing::TestArchive;
using kelvanor::test_support::LogCapture;
using kelvanor::test_support::Rgba;
namespace gpu = kelvanor::renderer::gpu;
namespace texture = kelvanor::renderer::texture;

constexpr std::array<std::uint8_t, 4> kMagenta{255, 0, 255, 255};

// A 2 × 2 picture whose first texel is magenta.
RgbaImage keyed_picture() {
  RgbaImage image = solid_image(2, 2, {200, 40, 10, 255});
  set_texel(image, 0, 0, kMagenta);
  return image;
}

// The texel at `index` of the group's picture, read back from the GPU: what
// a reload changed shows in the picture itself, never in an address the
// allocator may hand out again.
std::vector<std::uint8_t> texel(const gpu::BindGroup* group, std::size_t index = 0) {
  const auto texels = group->texture()->read_rgba(0);
  const auto at = static_cast<std::ptrdiff_t>(index * 4);
  if (texels.size() < static_cast<std::size_t>(at) + 4) return {};
  return {texels.begin() + at, texels.begin() + at + 4};
}

class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gl.device); }
  GlWindow gl = GlWindow::open(64, 48);
};

TEST_F(TextureCacheTest, LoadsWorldAndInterfaceTextures) {
  const TestArchive archive({
      {"data/texture/wide.bmp", encode(solid_image(256, 64, {1, 2, 3, 255}), Encoding::Bmp)},
      {"data/texture/dot.bmp", encode(solid_image(1, 1, {1, 2, 3, 255}), Encoding::Bmp, 3)},
      {"data/texture/KEYED.BMP", encode(keyed_picture(), Encoding::Bmp, 3)},
      {"data/texture/keyed.png", encode(keyed_picture(), Encoding::Png)},
  });
  ASSERT_TRUE(archive.ok());
  TextureCache cache(*gl.device);

  const auto* wide = cache.get_or_load("data/texture/wide.bmp", *archive, false);
  ASSERT_NE(wide, nullptr);
  ASSERT_EQ(wide->texture()->mip_levels(), 9u);
  const int heights[] = {64, 32, 16, 8, 4, 2, 1, 1, 1};
  for (std::uint32_t k = 0; k < 9; ++k) {
    EXPECT_EQ(wide->texture()->level_size(k), (std::array<std::int32_t, 2>{256 >> k, heights[k]}));
  }
  EXPECT_EQ(wide->textures().front().sampler->desc().address_u, gpu::AddressMode::Repeat);
  EXPECT_EQ(wide->texture()->format(), gpu::TextureFormat::Rgba8UnormSrgb);
  EXPECT_EQ(cache.get_or_load("data/texture/dot.bmp", *archive, false)->texture()->mip_levels(),
            1u);

  // An upper-case BMP extension is keyed; a PNG is not. Interface
  // textures clamp, world textures repeat.
  const auto* keyed = cache.get_or_load("data/texture/KEYED.BMP", *archive, true);
  ASSERT_NE(keyed, nullptr);
  EXPECT_EQ(texel(keyed), (std::vector<std::uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(keyed->textures().front().sampler->desc().address_u, gpu::AddressMode::ClampToEdge);
  EXPECT_EQ(keyed->texture()->mip_levels(), 1u);
  const auto* png = cache.get_or_load("data/texture/keyed.png", *archive, false);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(texel(png), (std::vector<std::uint8_t>{255, 0, 255, 255}));

  EXPECT_EQ(cache.texture_size("data/texture/wide.bmp")->width, 256u);
  EXPECT_EQ(cache.texture_size("data/texture/wide.bmp")->height, 64u);
  EXPECT_EQ(cache.world_names(),
            (std::vector<std::string>{"data/texture/wide.bmp", "data/texture/dot.bmp",
                                      "data/texture/keyed.png"}));
  // A second request returns the cached entry, whatever the flag.
  EXPECT_EQ(cache.get_or_load("data/texture/wide.bmp", *archive, true), wide);
}

// Each failure is logged once however often the name is asked for again.
TEST_F(TextureCacheTest, FailuresAreLoggedOncePerNameAndNotStored) {
  const TestArchive archive(
      {{"data/texture/bad.png", {1, 2, 3, 4, 5}}, {"data/texture/bad.dat", {1, 2, 3, 4, 5}}});
  TextureCache cache(*gl.device);
  LogCapture log;
  for (int ask = 0; ask < 3; ++ask) {
    EXPECT_EQ(cache.get_or_load("data/texture/none.bmp", *archive, ask == 1), nullptr);
    EXPECT_EQ(cache.get_or_load("data/texture/bad.png", *archive, false), nullptr);
    EXPECT_EQ(cache.get_or_load_ground("data/texture/bad.dat", *archive), nullptr);
    EXPECT_EQ(cache.get_or_load("@emo/1", *archive, true), nullptr);
  }
  const auto lines = log.texts(spdlog::level::warn);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("Failed to load texture data/texture/none.bmp: ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "Failed to decode texture data/texture/bad.png: not a PNG image");
  EXPECT_EQ(lines[2], "Failed to decode texture data/texture/bad.dat: unknown format");
  EXPECT_EQ(cache.get("data/texture/bad.png"), nullptr);
  EXPECT_FALSE(cache.texture_size("data/texture/bad.png"));
  EXPECT_TRUE(cache.world_names().empty());
}

// A texture that failed is not read again in the frame it failed in,
// however many models or windows ask for it; a later frame reads it, so a
// mended loose file shows then.
TEST_F(TextureCacheTest, AFailedTextureIsReadAgainOnlyInALaterFrame) {
  const kelvanor::test_support::TempDir loose;
  const std::string name = "data/texture/mended.png";
  (void)loose.write("texture/mended.png", std::vector<std::uint8_t>{1, 2, 3});
  const TestArchive archive({}, loose.path());
  ASSERT_TRUE(archive.ok());
  TextureCache cache(*gl.device);
  LogCapture log;
  EXPECT_EQ(cache.get_or_load(name, *archive, false), nullptr);
  (void)loose.write("texture/mended.png", encode(solid_image(2, 2, {1, 2, 3, 255}), Encoding::Png));
  for (int ask = 0; ask < 3; ++ask) {
    EXPECT_EQ(cache.get_or_load(name, *archive, false), nullptr);
    EXPECT_EQ(cache.get_or_load_ground(name, *archive), nullptr);
  }
  cache.next_frame();
  EXPECT_NE(cache.get_or_load(name, *archive, false), nullptr);
  EXPECT_NE(cache.get_or_load_ground(name, *archive), nullptr);
  EXPECT_EQ(log.texts(spdlog::level::warn).size(), 1U);
}

TEST_F(TextureCacheTest, InsertReplacesAndRemoveForgets) {
  TextureCache cache(*gl.device);
  const auto red = solid_image(1, 1, {255, 0, 0, 255});
  const auto big = solid_image(4, 2, {0, 255, 0, 255});
  cache.insert("pic", texture::create_texture_bind_group(*gl.device, red, cache.layout(), "pic"), 1,
               1);
  EXPECT_EQ(texel(cache.get("pic")), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  cache.insert("pic", texture::create_texture_bind_group(*gl.device, big, cache.layout(), "pic"), 4,
               2);
  EXPECT_EQ(texel(cache.get("pic")), (std::vector<std::uint8_t>{0, 255, 0, 255}));
  EXPECT_EQ(cache.texture_size("pic")->width, 4u);
  EXPECT_EQ(cache.texture_size("pic")->height, 2u);
  cache.remove("pic");
  EXPECT_EQ(cache.get("pic"), nullptr);
  EXPECT_FALSE(cache.texture_size("pic"));
}

TEST_F(TextureCacheTest, WorldFilteringReloadsWorldAndGroundTextures) {
  const std::vector<std::uint8_t> kFirst{1, 2, 3, 255};
  const std::vector<std::uint8_t> kRepainted{9, 8, 7, 255};
  const std::vector<std::uint8_t> kKeyed{0, 0, 0, 0};
  const auto files = [](const std::vector<std::uint8_t>& colour) {
    const std::array<std::uint8_t, 4> rgba{colour[0], colour[1], colour[2], colour[3]};
    RgbaImage ground = solid_image(2, 2, rgba);
    set_texel(ground, 0, 0, kMagenta);
    return kelvanor::renderer::testing::Files{
        {"data/texture/model.bmp", encode(solid_image(8, 8, rgba), Encoding::Bmp)},
        {"data/texture/ground.bmp", encode(ground, Encoding::Bmp)},
        {"data/texture/icon.bmp", encode(solid_image(8, 8, rgba), Encoding::Bmp)},
    };
  };
  // The same names with other pictures: a texture read again from here
  // shows that it was reloaded.
  const TestArchive archive(files(kFirst));
  const TestArchive repainted(files(kRepainted));
  TextureCache cache(*gl.device);
  const auto model = [&] { return cache.get("data/texture/model.bmp"); };
  const auto ground = [&] { return cache.get_ground("data/texture/ground.bmp"); };
  const auto icon = [&] { return cache.get("data/texture/icon.bmp"); };
  ASSERT_TRUE(cache.get_or_load("data/texture/model.bmp", *archive, false));
  ASSERT_TRUE(cache.get_or_load("data/texture/icon.bmp", *archive, true));
  ASSERT_TRUE(cache.get_or_load_ground("data/texture/ground.bmp", *archive));
  EXPECT_EQ(ground()->textures().front().sampler->desc().address_u, gpu::AddressMode::ClampToEdge);
  EXPECT_EQ(texel(ground()), kKeyed);
  EXPECT_EQ(texel(ground(), 1), kFirst);
  EXPECT_EQ(model()->texture()->mip_levels(), 4u);
  EXPECT_EQ(ground()->texture()->mip_levels(), 2u);

  cache.set_world_filtering(true, &*repainted);  // unchanged: nothing is read again
  EXPECT_EQ(texel(model()), kFirst);
  EXPECT_EQ(texel(ground(), 1), kFirst);

  cache.set_world_filtering(false, &*repainted);
  ASSERT_TRUE(model() && ground() && icon());
  EXPECT_EQ(texel(model()), kRepainted);
  EXPECT_EQ(texel(ground()), kKeyed);
  EXPECT_EQ(texel(ground(), 1), kRepainted);
  EXPECT_EQ(model()->texture()->mip_levels(), 1u);
  EXPECT_EQ(model()->textures().front().sampler->desc().mag_filter, gpu::FilterMode::Nearest);
  EXPECT_EQ(ground()->texture()->mip_levels(), 1u);
  // Interface textures are not world textures.
  EXPECT_EQ(texel(icon()), kFirst);

  cache.set_world_filtering(true, &*archive);
  EXPECT_EQ(texel(model()), kFirst);
  EXPECT_EQ(model()->texture()->mip_levels(), 4u);
  EXPECT_EQ(ground()->texture()->mip_levels(), 2u);
  EXPECT_EQ(cache.world_names(), std::vector<std::string>{"data/texture/model.bmp"});

  // Without an archive only the setting changes: the loaded textures keep
  // their mip chains.
  cache.set_world_filtering(false, nullptr);
  EXPECT_FALSE(cache.world_filtering());
  EXPECT_EQ(model()->texture()->mip_levels(), 4u);
  EXPECT_EQ(ground()->texture()->mip_levels(), 2u);
}

TEST_F(TextureCacheTest, KeyedEffectTexturesFallBetweenTgaAndBmp) {
  const TestArchive archive({
      {"data/texture/effect/spark.bmp",
       encode(solid_image(2, 2, {39, 39, 39, 255}), Encoding::Bmp, 3)},
      {"data/texture/effect/glow.tga", encode(solid_image(2, 2, {90, 90, 90, 255}), Encoding::Tga)},
  });
  TextureCache cache(*gl.device);
  const auto load = [&](const char* name) {
    return texture::load_keyed_texture(name, *archive, *gl.device, cache.layout(),
                                       gpu::AddressMode::Repeat, gpu::FilterMode::Linear);
  };
  const auto spark = load("data/texture/effect/spark.tga");
  ASSERT_TRUE(spark.has_value());
  EXPECT_EQ(spark->width, 2u);
  // Opaque source, dark border texels: cut.
  EXPECT_EQ(texel(&spark->bind_group), (std::vector<std::uint8_t>{33, 33, 33, 0}));
  EXPECT_EQ(spark->bind_group.label(), "data/texture/effect/spark.tga");
  EXPECT_TRUE(load("data/texture/effect/glow.bmp").has_value());
  // The fallback compares the extension case-sensitively.
  EXPECT_FALSE(load("data/texture/effect/spark.TGA").has_value());
  EXPECT_FALSE(load("data/texture/effect/none.png").has_value());
}

// A full-window quad that shows the texture's texels as stored, dropping
// those the world shaders' alpha cut drops.
constexpr const char* kTexelShader = R"glsl(
layout(binding = 8) uniform sampler2D quad_texture;
#ifdef VERTEX_STAGE
layout(location = 0) out vec2 uv;
void vs_main() {
  vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);  // 0,0 1,0 0,1 1,1
  uv = corner;
  gl_Position = vec4(corner.x * 2.0 - 1.0, 1.0 - corner.y * 2.0, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT_STAGE
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 color;
void fs_main() {
  vec4 tex = texelFetch(quad_texture, ivec2(uv * vec2(textureSize(quad_texture, 0))), 0);
  if (tex.a < 0.81) discard;
  color = tex;
}
#endif
)glsl";

TEST_F(TextureCacheTest, KeyedTexelsShowTheClearColour) {
  const TestArchive archive({{"data/texture/keyed.bmp", encode(keyed_picture(), Encoding::Bmp)}});
  TextureCache cache(*gl.device);
  // Interface textures are plain sRGB textures: the texel decodes to
  // linear, and the sRGB curve is the shader's business.
  const auto* group = cache.get_or_load("data/texture/keyed.bmp", *archive, true);
  ASSERT_NE(group, nullptr);
  auto pipeline =
      gpu::Pipeline::create_from_source({"texels", "texels", {}, {}, {}, {}}, kTexelShader);
  ASSERT_TRUE(pipeline.has_value()) << pipeline.error();
  const std::uint32_t indices[] = {0, 1, 2, 2, 1, 3};
  const gpu::Buffer index_buffer("indices", sizeof(indices),
                                 {reinterpret_cast<const std::uint8_t*>(indices), sizeof(indices)});
  {
    gpu::CommandEncoder encoder(*gl.device, "test");
    auto pass = encoder.begin_render_pass(
        {"main", {gpu::View::surface(), std::array{0.392, 0.584, 0.929, 1.0}}, std::nullopt});
    pass.set_pipeline(*pipeline);
    pass.set_bind_group(1, *group);
    pass.set_index_buffer(index_buffer);
    pass.draw_indexed(0, 6);
  }
  const auto frame = gl.device->read_pixels();
  using kelvanor::test_support::pixel_is;
  // Top-left quarter: the keyed texel; the rest: (200, 40, 10) decoded to
  // linear (0.578, 0.021, 0.003).
  EXPECT_TRUE(pixel_is(frame, 64, 48, 10, 10, Rgba{100, 149, 237, 255}));
  EXPECT_TRUE(pixel_is(frame, 64, 48, 50, 10, Rgba{147, 5, 1, 255}));
  EXPECT_TRUE(pixel_is(frame, 64, 48, 10, 40, Rgba{147, 5, 1, 255}));
}

}  // namespace
}  // namespace kelvanor::renderer::texture_cache_test
