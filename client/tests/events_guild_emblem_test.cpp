// Guild emblems through the event drain on a real renderer: a picture the
// server sends becomes the interface and model textures of its pair, once;
// a picture that cannot be decoded is a warning and stores nothing.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/formats/zlib.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/guild.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene_fixture.hpp"
#include "support/map_archive.hpp"
#include "support/receive_event.hpp"

namespace kelvanor::client_core::events_guild_emblem_test {
namespace {

namespace ev = game::event;
using test_support::LogCapture;

// The emblem of the pair, asked for (when its texture is not known yet) and
// arriving.
void push_emblem(App& app, std::vector<std::uint8_t> bytes, std::int32_t guild_id,
                 std::int32_t emblem) {
  app.request_entity_guild_emblem(static_cast<std::uint32_t>(guild_id),
                                  static_cast<std::uint32_t>(emblem));
  EventLoop loop;
  testing::receive(app, loop,
                   GameEvent::make(ev::GuildEmblemReceived{std::move(bytes), guild_id, emblem}));
}

std::vector<std::string> emblem_warnings(LogCapture& capture) {
  return capture.texts(spdlog::level::warn);
}

TEST(GuildEmblemTextures, CompressedPictureGivesBothTexturesOnce) {
  auto app = testing::windowed_app();
  // The map's answers act in game.
  app->game.game_state.session.screen = screen::kInGame;
  ASSERT_TRUE(app->view.renderer);
  auto& cache = app->view.renderer->texture_cache();
  LogCapture capture;
  const auto picture = formats::zlib_compress(testing::solid_bmp(24, 24, {255, 0, 255}));
  push_emblem(*app, picture, 5, 3);
  const auto size = cache.texture_size(game::guild::emblem_texture_key(5, 3));
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->width, 24U);
  EXPECT_EQ(size->height, 24U);
  EXPECT_NE(cache.get(game::guild::emblem_model_texture_key(5, 3)), nullptr);

  // A cached pair is not decoded again: bytes that would fail raise no
  // warning.
  push_emblem(*app, {1, 2, 3}, 5, 3);
  EXPECT_TRUE(emblem_warnings(capture).empty());
  EXPECT_TRUE(cache.texture_size(game::guild::emblem_texture_key(5, 3)).has_value());
  // Its texture known, the pair is not asked for again.
  app->request_entity_guild_emblem(5, 3);
  EXPECT_TRUE(app->event_handling.requested_emblems.empty());
}

TEST(GuildEmblemTextures, UndecodablePictureWarnsAndStoresNothing) {
  auto app = testing::windowed_app();
  // The map's answers act in game.
  app->game.game_state.session.screen = screen::kInGame;
  ASSERT_TRUE(app->view.renderer);
  auto& cache = app->view.renderer->texture_cache();
  LogCapture capture;
  push_emblem(*app, {1, 2, 3, 4, 5}, 6, 1);
  EXPECT_EQ(emblem_warnings(capture),
            std::vector<std::string>{"Failed to decode guild emblem for guild 6"});
  EXPECT_FALSE(cache.texture_size(game::guild::emblem_texture_key(6, 1)).has_value());
  EXPECT_EQ(cache.get(game::guild::emblem_model_texture_key(6, 1)), nullptr);
}

// An emblem's magenta is its see-through colour: drawn as an interface quad,
// its magenta half shows what lies under it and its blue half shows blue.
TEST(GuildEmblemTextures, MagentaOfTheEmblemIsSeeThrough) {
  auto app = testing::windowed_app();
  // The map's answers act in game.
  app->game.game_state.session.screen = screen::kInGame;
  ASSERT_TRUE(app->view.renderer);
  std::vector<std::uint8_t> bmp = testing::solid_bmp(24, 24, {255, 0, 255});
  // Rows are 72 bytes of blue, green, red from byte 54; the right half blue.
  for (std::size_t row = 0; row < 24; ++row) {
    for (std::size_t x = 12; x < 24; ++x) {
      const std::size_t at = 54 + row * 72 + x * 3;
      bmp[at] = 255;
      bmp[at + 1] = 0;
      bmp[at + 2] = 0;
    }
  }
  push_emblem(*app, formats::zlib_compress(bmp), 5, 3);
  const auto& surface = app->view.renderer->device().config();
  const int y = static_cast<int>(surface.height / 2);
  const int left = static_cast<int>(surface.width / 4);
  const int right = static_cast<int>(surface.width * 3 / 4);
  const auto bare = testing::render_texture_quad(*app, std::nullopt);
  const auto drawn = testing::render_texture_quad(*app, game::guild::emblem_texture_key(5, 3));
  testing::expect_rgb(drawn.rgb(left, y), bare.rgb(left, y));
  testing::expect_rgb(drawn.rgb(right, y), {0, 0, 255});
}

}  // namespace
}  // namespace kelvanor::client_core::events_guild_emblem_test
