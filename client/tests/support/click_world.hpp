// A client for the tests of the mouse in the world: its window and renderer
// (under Xvfb) so that the cursor picks a real cell, a recording command
// channel in place of the network, a clock the test moves, and an 8 × 8
// walk grid with the local player on it. Test-only.
#pragma once

#include "../scene_fixture.hpp"

#include <kelvanor/common/channel.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kelvanor::client_core::testing {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kPlayer = 1000;
constexpr std::uint32_t kMonster = 2000;
constexpr std::uint32_t kOther = 3000;

// An 8 × 8 walk grid of walkable cells but (6, 6), five world units a cell,
// with the local player standing on (2, 2). The window is 160 × 120 unless
// told otherwise; the game screen's windows leave the middle of a 640 ×
// 480 one to the world.
class ClickWorld {
 public:
  explicit ClickWorld(std::uint32_t width = 160, std::uint32_t height = 120)
      : app(windowed_app(width, height)) {
    auto [command_tx, command_rx] = common::make_channel<NetworkCommand>();
    auto [event_tx, event_rx] = common::make_channel<GameEvent>();
    app->network.game_channel.replace(std::move(command_tx), std::move(event_rx));
    commands_.emplace(std::move(command_rx));
    events_.emplace(std::move(event_tx));
    app->time.now = [this] { return app->time.start + elapsed; };

    auto& session = state().session;
    formats::gat::GatFile grid;
    grid.width = grid.height = 8;
    grid.cells.assign(64, formats::gat::GatCell{{}, formats::gat::GatCell::kWalkable});
    grid.cells[6 + 6 * 8].flags = 0;
    session.walk_grid = grid;
    session.coordinates = formats::MapCoordinates{10.0F, 8, 8, 4, 4};
    session.map_loaded = true;
    session.screen = screen::kInGame;
    state().world.entities.insert(
        game::Entity::new_player(kPlayer, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0));
    state().world.entities.set_player_id(kPlayer);
    state().actions.attack_range = 1;
    point_at(5, 5);
  }

  GameState& state() { return app->game.game_state; }
  game::Entity& player() { return *state().world.entities.player_mut(); }
  game::Entity& add_unit(std::uint32_t id, game::EntityType type, std::uint16_t class_id,
                         std::uint16_t x, std::uint16_t y) {
    state().world.entities.insert(
        game::Entity::new_(id, type, class_id, 0, 0, 0, 0, 0, 0, 0, 0, x, y, 0, 150));
    return *state().world.entities.get_mut(id);
  }
  void place_player(float x, float y) { player().movement.position_ = {x, y}; }
  // Puts the cursor over cell (x, y): the camera looks at its middle.
  void point_at(std::int32_t x, std::int32_t y) {
    app->view.renderer->camera().target = {(static_cast<float>(x) + 0.5F) * 5.0F, 0.0F,
                                           (static_cast<float>(y) + 0.5F) * 5.0F};
    const auto size = app->logical_size();
    app->input.cursor = {size[0] / 2.0, size[1] / 2.0};
  }
  void learn(models::enums::SkillEnum skill, models::enums::SkillTargetType kind,
             std::uint16_t range) {
    game::skill::SkillData data;
    data.skill = skill;
    data.level = 5;
    data.range = range;
    data.target_type = kind;
    state().skills.add_skill(data);
  }
  void aim(models::enums::SkillEnum skill, std::uint16_t mode) {
    state().actions.targeting_mode = mode;
    state().actions.targeting_skill = static_cast<std::uint16_t>(skill.id());
    state().actions.targeting_level = 3;
  }
  [[nodiscard]] float seconds() const { return std::chrono::duration<float>(elapsed).count(); }

  // Every request sent since the last call.
  std::vector<Bytes> sent() {
    std::vector<Bytes> out;
    while (auto command = commands_->try_recv()) {
      if (auto* send = std::get_if<network::command::Send>(&*command)) out.push_back(send->bytes);
    }
    return out;
  }
  [[nodiscard]] std::uint32_t version() const { return app->network.packet_version; }

  std::unique_ptr<App> app;
  std::chrono::nanoseconds elapsed{std::chrono::seconds(100)};

 private:
  std::optional<common::Receiver<NetworkCommand>> commands_;
  std::optional<common::Sender<GameEvent>> events_;
};

}  // namespace kelvanor::client_core::testing
