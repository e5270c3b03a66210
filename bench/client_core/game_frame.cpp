// The whole in-game frame as a player sees it: the map of the map-load
// benchmark (300 × 300 cells, 500 models, lightmaps) and the game screen's
// interface, with no unit and with 200 or 400 units around the player (a
// block of 20 × 10 or 20 × 20 cells, whose edges lie off screen: about a
// quarter of the 200 units' quads), each a body, a head and a headgear over its shadow, with a
// name, in 40 distinct looks as in a town. One `App::run_frame` on llvmpipe; the CPU time is the
// client thread's. Goals, in one run: the crowded frame at most 1.4 times the empty one in
// client-thread CPU (the counter `vs_no_units`), and the client's own code added by the 200 units
// at most 0.2 times the empty frame's client-thread CPU (`client_added_vs_empty`; `client_us` is
// the frame's client-thread CPU time outside GL, whose share is `driver_us`: GL draws on the
// calling thread, and its share is not the client's code). The counters also give the draws GL was
// asked for per frame, all of them and those of the sprite passes. On a shared machine, whose speed
// drifts in the course of a run, take several repetitions interleaved
// (`--benchmark_repetitions=7 --benchmark_enable_random_interleaving=true`):
// each crowded frame is then set against the empty one measured last. Needs
// a display (run it under xvfb-run on a machine without one).
#include <kelvanor/client_core/app.hpp>

#include "bench_archive.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kelvanor;
using client_core::EventLoop;

constexpr std::uint16_t kCentre = 300;
constexpr std::uint32_t kLooks = 40;
// Images in each sprite file: a frame shows one of them.
constexpr std::uint32_t kImagesPerFile = 12;

// Counts the draws of every pass and of the sprite passes.
class DrawCounter : public renderer::gpu::PassObserver {
 public:
  void pass_begun(std::string_view label) override {
    in_sprite_pass_ = label == "sprite" || label == "sprite_silhouette";
  }
  void draw_issued() override {
    ++draws;
    if (in_sprite_pass_) ++sprite_draws;
  }
  std::uint64_t draws = 0;
  std::uint64_t sprite_draws = 0;

 private:
  bool in_sprite_pass_ = false;
};

// A sprite file of `kImagesPerFile` images of one colour, about `width` ×
// `height` (each a pixel larger than the one before), whose eight rows of
// one frame each show a different image at height `layer_y`.
formats::spr::SpriteData sprite_file(std::uint32_t width, std::uint32_t height,
                                     std::array<std::uint8_t, 4> rgba, std::int32_t layer_y,
                                     std::uint32_t images) {
  formats::spr::SpriteData data;
  for (std::uint32_t k = 0; k < images; ++k) {
    formats::spr::RgbaImageData image;
    image.width = width + k;
    image.height = height + k;
    for (std::uint32_t i = 0; i < image.width * image.height; ++i) {
      image.pixels.insert(image.pixels.end(), rgba.begin(), rgba.end());
    }
    data.images.push_back(std::move(image));
  }
  data.indexed_image_count = images;
  for (std::uint32_t row = 0; row < 8; ++row) {
    formats::act::Motion frame;
    frame.layers.emplace_back();
    frame.layers.back().y = layer_y;
    frame.layers.back().sprite_index = static_cast<std::int32_t>(row % images);
    data.act.actions.push_back({{frame}});
  }
  return data;
}

// One look: body, head and headgear of the look's colours, and a shadow.
std::shared_ptr<client_core::UnitSprite> build_look(renderer::Renderer& r, std::uint32_t look) {
  const auto shade = static_cast<std::uint8_t>(look * 6);
  return std::make_shared<client_core::UnitSprite>(renderer::sprite::build_entity_sprite(
      r.device(), r.texture_cache().layout(),
      sprite_file(36, 60, {shade, 180, 90, 255}, -30, kImagesPerFile),
      sprite_file(26, 26, {240, shade, 200, 255}, -66, kImagesPerFile), std::nullopt, std::nullopt,
      sprite_file(30, 14, {90, 90, shade, 255}, -80, kImagesPerFile), std::nullopt, std::nullopt,
      std::nullopt, sprite_file(40, 10, {0, 0, 0, 128}, 0, 1)));
}

// The empty frame's client-thread CPU time and its share outside GL, for
// the ratios of the crowded one in the same run.
double empty_frame_cpu_seconds = 0.0;
double empty_frame_client_seconds = 0.0;

void BM_InGameFrame(benchmark::State& state) {
  const auto units = static_cast<std::uint32_t>(state.range(0));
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

  std::vector<std::shared_ptr<client_core::UnitSprite>> looks;
  for (std::uint32_t look = 0; look < kLooks && units > 0; ++look) {
    looks.push_back(build_look(r, look));
  }
  for (std::uint32_t i = 0; i < units; ++i) {
    const std::uint32_t id = 100000 + i;
    auto unit = game::Entity::new_(id, game::EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0, 0, 0,
                                   static_cast<std::uint16_t>(kCentre - 10 + i % 20),
                                   static_cast<std::uint16_t>(kCentre - 5 + i / 20), 0, 150);
    unit.name = "Poring " + std::to_string(i);
    unit.body_direction = static_cast<std::uint8_t>(i % 8);
    entities.insert(std::move(unit));
    // Neighbours in the painter's order mostly differ in look.
    game_state.sprites.unit_sprites[id] = looks[(i * 7) % kLooks];
  }
  // The first frames settle the camera and upload what is new.
  for (int i = 0; i < 10; ++i) app->run_frame(loop);
  DrawCounter counter;
  r.device().set_pass_observer(&counter);
  std::uint64_t frames = 0;
  std::chrono::nanoseconds cpu{};
  renderer::gpu::DriverClock driver;
  for (auto _ : state) {
    const auto cpu_begun = renderer::gpu::DriverClock::thread_cpu();
    app->run_frame(loop);
    cpu += renderer::gpu::DriverClock::thread_cpu() - cpu_begun;
    ++frames;
  }
  r.device().set_pass_observer(nullptr);
  const auto per_frame = [&](double n) {
    return n / static_cast<double>(std::max<std::uint64_t>(frames, 1));
  };
  const auto micros = [](auto d) { return std::chrono::duration<double, std::micro>(d).count(); };
  state.counters["draws"] = per_frame(static_cast<double>(counter.draws));
  state.counters["sprite_draws"] = per_frame(static_cast<double>(counter.sprite_draws));
  state.counters["client_us"] = per_frame(micros(cpu - driver.elapsed()));
  state.counters["driver_us"] = per_frame(micros(driver.elapsed()));
  const double cpu_seconds = per_frame(std::chrono::duration<double>(cpu).count());
  const double client_seconds =
      per_frame(std::chrono::duration<double>(cpu - driver.elapsed()).count());
  if (units == 0) {
    empty_frame_cpu_seconds = cpu_seconds;
    empty_frame_client_seconds = client_seconds;
  }
  if (units > 0 && empty_frame_cpu_seconds > 0.0) {
    state.counters["vs_no_units"] = cpu_seconds / empty_frame_cpu_seconds;
    state.counters["client_added_vs_empty"] =
        (client_seconds - empty_frame_client_seconds) / empty_frame_cpu_seconds;
  }
}
BENCHMARK(BM_InGameFrame)
    ->Arg(0)
    ->Arg(200)
    ->Arg(400)
    ->ArgName("units")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
