// The whole in-game frame as a player sees it: the map of the map-load
// benchmark (300 × 300 cells, 500 models, lightmaps) with 200 units in view,
// each a body sprite over its shadow with a name, and the game screen's
// interface; one
// `App::run_frame` on llvmpipe, CPU time of the client's thread and wall
// time (goal: at most 2 ms of client CPU). Needs a display (run it under
// xvfb-run on a machine without one).
#include <kelvanor/client_core/app.hpp>

#include "bench_archive.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace kelvanor;
using client_core::EventLoop;

constexpr std::uint32_t kUnits = 200;
constexpr std::uint16_t kCentre = 300;

formats::spr::SpriteData solid(std::uint32_t width, std::uint32_t height,
                               std::array<std::uint8_t, 4> rgba, std::int32_t layer_y) {
  formats::spr::SpriteData data;
  formats::spr::RgbaImageData image;
  image.width = width;
  image.height = height;
  for (std::uint32_t i = 0; i < width * height; ++i) {
    image.pixels.insert(image.pixels.end(), rgba.begin(), rgba.end());
  }
  data.images.push_back(std::move(image));
  data.indexed_image_count = 1;
  for (int row = 0; row < 8; ++row) {
    formats::act::Motion frame;
    frame.layers.emplace_back();
    frame.layers.back().y = layer_y;
    data.act.actions.push_back({{frame}});
  }
  return data;
}

void BM_InGameFrameTwoHundredUnits(benchmark::State& state) {
  bench::ArchiveFiles files;
  bench::add_big_map(files, "bench_town", 300, 500);
  const bench::ArchiveFolder folder(files, 0);
  EventLoop loop;
  auto app = bench::start_client_on(folder, loop);
  if (!app) {
    state.SkipWithError("the client did not start with the archive");
    return;
  }
  auto& game_state = app->game.game_state;
  auto& entities = game_state.world.entities;
  auto& r = *app->view.renderer;
  constexpr std::uint32_t kPlayer = 2000000;
  entities.set_player_id(kPlayer);
  entities.insert(
      game::Entity::new_player(kPlayer, 0, 1, 1, 0, 0, 0, 0, 0, 0, kCentre, kCentre, 0));
  app->handle_map_changed("bench_town.gat", kCentre, kCentre);
  game_state.session.screen = client_core::screen::kInGame;
  if (!game_state.session.map_loaded) {
    state.SkipWithError("the map did not load");
    return;
  }

  for (std::uint32_t i = 0; i < kUnits; ++i) {
    const std::uint32_t id = 100000 + i;
    auto unit = game::Entity::new_(id, game::EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0, 0, 0,
                                   static_cast<std::uint16_t>(kCentre - 10 + i % 20),
                                   static_cast<std::uint16_t>(kCentre - 5 + i / 20), 0, 150);
    unit.name = "Poring " + std::to_string(i);
    entities.insert(std::move(unit));
    auto body = solid(40, 48, {static_cast<std::uint8_t>(i), 180, 90, 255}, -24);
    auto shadow = solid(40, 10, {0, 0, 0, 128}, 0);
    game_state.sprites.unit_sprites[id] =
        std::make_shared<client_core::UnitSprite>(renderer::sprite::build_entity_sprite(
            r.device(), r.texture_cache().layout(), std::move(body), std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            std::move(shadow)));
  }
  // The first frames settle the camera and upload what is new.
  for (int i = 0; i < 10; ++i) app->run_frame(loop);
  for (auto _ : state) {
    app->run_frame(loop);
  }
}
BENCHMARK(BM_InGameFrameTwoHundredUnits)->Unit(benchmark::kMicrosecond);

}  // namespace
