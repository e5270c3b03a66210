// An `App` for event tests, on the in-game screen: no window, renderer or
// archive; a command channel whose commands the test reads in order; an
// event channel the test pushes scripted events into; a millisecond clock
// the test moves. Test-only.
#pragma once

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/common/channel.hpp>
#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/map_coordinates.hpp>
#include <kelvanor/test_support/fake_audio_output.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace kelvanor::client_core::testing {

class EventApp {
 public:
  explicit EventApp(client::config::Config config = windowless_config())
      : now_(std::make_shared<Clock::time_point>(Clock::time_point{} + std::chrono::hours(1))) {
    // Session resets start the login music: never on a real device here.
    app = App::create(std::move(config),
                      test_support::open_fake_sound_manager([now = now_] { return *now; }),
                      [now = now_] { return *now; });
    auto [command_tx, command_rx] = common::make_channel<NetworkCommand>();
    auto [event_tx, event_rx] = common::make_channel<GameEvent>();
    app->network.game_channel.replace(std::move(command_tx), std::move(event_rx));
    commands_.emplace(std::move(command_rx));
    events_.emplace(std::move(event_tx));
    // Where the game's server answers act; a test of an account screen
    // shows its own.
    app->game.game_state.session.screen = screen::kInGame;
  }

  static client::config::Config windowless_config() {
    auto config = client::config::Config::default_();
    config.grf_paths.clear();
    return config;
  }

  // Moves the App's millisecond clock on.
  void advance(std::chrono::milliseconds by) { *now_ += by; }

  // A server's event, from the connection the client asked for last (as
  // the network stamps it).
  template <class P>
  void push(P payload) {
    push_event(GameEvent::make(std::move(payload)));
  }
  void push_kind(game::event::GameEventKind kind) { push_event(GameEvent::from_kind(kind)); }
  void push_event(GameEvent event) { push_from(asked_connection(), std::move(event)); }
  // An event that came from connection `connection`.
  void push_from(std::uint32_t connection, GameEvent event) {
    event.set_connection(connection);
    (void)events_->send(std::move(event));
  }
  // The connection the client asked for last.
  [[nodiscard]] std::uint32_t asked_connection() const {
    return app->game.game_state.session.waits.connection();
  }
  // One frame's drain.
  void drain() { app->handle_game_events(loop); }
  // Hands one intent to the intent handling, as the window raising it does.
  template <class P>
  void act(P payload) {
    std::vector<GameEvent> intents;
    intents.push_back(GameEvent::make(std::move(payload)));
    app->handle_ui_events(std::move(intents), loop);
  }
  // A left click in the world, and the intents it raised handled as the
  // next frame does.
  void click() {
    app->handle_left_click();
    app->handle_ui_events(std::exchange(app->screens.pending_ui_events, {}), loop);
  }

  // Every command sent since the last call, in order.
  std::vector<NetworkCommand> sent() {
    std::vector<NetworkCommand> out;
    while (auto command = commands_->try_recv()) out.push_back(std::move(*command));
    return out;
  }
  // The bytes of every request sent since the last call, in order; other
  // commands are dropped.
  std::vector<std::vector<std::uint8_t>> sent_requests() {
    std::vector<std::vector<std::uint8_t>> out;
    for (auto& command : sent()) {
      if (auto* send = std::get_if<network::command::Send>(&command)) {
        out.push_back(std::move(send->bytes));
      }
    }
    return out;
  }
  // Drops the command channel's receiving end: later sends find it closed.
  void close_commands() { commands_.reset(); }

  std::unique_ptr<App> app;
  EventLoop loop;

 private:
  std::shared_ptr<Clock::time_point> now_;
  std::optional<common::Receiver<NetworkCommand>> commands_;
  std::optional<common::Sender<GameEvent>> events_;
};

// A unit standing on (x, y) that has already appeared (no spawn fade).
inline game::Entity standing_unit(std::uint32_t id, game::EntityType type, std::uint16_t class_id,
                                  std::uint16_t x, std::uint16_t y) {
  auto unit = game::Entity::new_(id, type, class_id, 0, 0, 0, 0, 0, 0, 0, 0, x, y, 0, 150);
  unit.just_spawned = false;
  return unit;
}

// Gives the App a 2 × 2 cell map of 10 world units a cell whose cell (0, 0)
// has the corner heights 1, 2, 3, 4, so that units on it have world points.
inline void give_small_map(App& app) {
  auto& session = app.game.game_state.session;
  formats::MapCoordinates coordinates;
  coordinates.tile_size = 10.0F;
  coordinates.cell_grid_width = 2;
  coordinates.cell_grid_height = 2;
  coordinates.ground_width = 2;
  coordinates.ground_height = 2;
  session.coordinates = coordinates;
  formats::gat::GatFile grid;
  grid.width = 2;
  grid.height = 2;
  grid.cells.resize(4);
  grid.cells[0].heights = {1.0F, 2.0F, 3.0F, 4.0F};
  session.walk_grid = grid;
}

// Gives the App a `size` × `size` cell map of 10 world units a cell, flat
// at the height `ground`, every cell walkable.
inline void give_flat_map(App& app, std::int32_t size, float ground) {
  auto& session = app.game.game_state.session;
  formats::gat::GatFile grid;
  grid.width = grid.height = size;
  grid.cells.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (auto& cell : grid.cells) {
    cell.heights = {ground, ground, ground, ground};
    cell.flags = formats::gat::GatCell::kWalkable;
  }
  session.walk_grid = grid;
  session.coordinates = formats::MapCoordinates{10.0F, size, size, size, size};
}

// Syncs the App's server clock so that its estimate now is `server_now`.
inline void sync_server_clock(App& app, std::uint32_t server_now, bool latency_coupled) {
  auto& clock = app.game.game_state.session.server_clock;
  clock.synced = true;
  clock.latency_coupled = latency_coupled;
  clock.local_base = app.now_ms();
  clock.server_base = server_now;
}

}  // namespace kelvanor::client_core::testing
