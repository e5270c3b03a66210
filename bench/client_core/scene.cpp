// One frame's render list and composition with 200 units in view, without a
// GPU: the sprites carry image sizes only. Goal: well under 2 ms per frame.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/scene.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kelvanor;
using client_core::App;

constexpr int kSceneUnits = 200;

struct Scene {
  Scene()
      : app(App::create(client::config::Config::default_(),
                        kelvanor::audio::SoundManager::disabled())) {
    auto& state = app->game.game_state;
    coords = {10.0F, 60, 60, 60, 60};
    gat.width = gat.height = 60;
    gat.cells.resize(60 * 60);
    camera.target = camera.goal_target = {305.0F, 0.0F, 305.0F};
    camera.distance = camera.goal_distance = 400.0F;
    auto sprite = std::make_shared<client_core::UnitSprite>();
    sprite->body_textures = kelvanor::test_support::textures_of_sizes({{40, 80}}, 1);
    for (int row = 0; row < 8; ++row) {
      formats::act::Motion frame;
      frame.layers.emplace_back();
      sprite->body_animation.actions.push_back({{frame}});
    }
    renderer::SpriteLayer shadow;
    shadow.textures = kelvanor::test_support::textures_of_sizes({{30, 8}}, 1);
    sprite->shadow = shadow;
    for (int i = 0; i < kSceneUnits; ++i) {
      const auto id = static_cast<std::uint32_t>(i + 1);
      state.world.entities.insert(
          game::Entity::new_(id, game::EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0, 0, 0,
                             static_cast<std::uint16_t>(20 + i % 20),
                             static_cast<std::uint16_t>(20 + i / 20), 0, 150));
      state.sprites.unit_sprites[id] = sprite;
    }
  }
  std::unique_ptr<App> app;
  renderer::Camera camera;
  formats::gat::GatFile gat;
  formats::MapCoordinates coords;
};

void BM_RenderListAndComposition(benchmark::State& bench) {
  Scene scene;
  auto& state = scene.app->game.game_state;
  const client_core::ProjectionView view{scene.camera, 1280.0F, 960.0F, &scene.gat, scene.coords};
  for (auto _ : bench) {
    const auto units = client_core::unit_render_list(view, state.world.entities, state.sprites,
                                                     scene.app->game.sprite_animation_clocks,
                                                     scene.app->assets.scene_storage.unit_frames);
    client_core::ComposeInputs inputs;
    inputs.units = units;
    // Without a renderer the frame is composed and its storage kept for
    // the next, as a drawn frame's is.
    scene.app->compose_and_render(std::move(inputs));
    benchmark::DoNotOptimize(scene.app->assets.scene_storage.actors.vertices.data());
  }
}
BENCHMARK(BM_RenderListAndComposition)->Unit(benchmark::kMicrosecond);

}  // namespace
