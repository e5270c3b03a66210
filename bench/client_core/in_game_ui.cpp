// One build of the game screen's interface with every registry window
// closed, 200 units in view, a party of 12 and 50 minimap marks (goal: at
// most 0.3 ms of the 2 ms frame).
#include <kelvanor/client_core/ui/in_game.hpp>
#include <kelvanor/test_support/fake_font_atlas.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace client_core = kelvanor::client_core;
namespace game = kelvanor::game;
namespace ui = kelvanor::client_core::ui;
namespace ui_core = kelvanor::ui_core;

void BM_BuildInGameUi(benchmark::State& bench) {
  auto state = client_core::GameState::create(false);
  client_core::AppEvents flags;
  auto windows = std::make_unique<ui::Windows>();
  windows->chat.pending_size = 0;
  kelvanor::network::Session session;
  session.account_id = 1;
  state.session.login_session = session;
  state.session.current_map = "prontera";
  auto& entities = state.world.entities;
  for (std::uint32_t id = 1; id <= 200; ++id) {
    entities.insert(game::Entity::new_player(id, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                             static_cast<std::uint16_t>(id % 300), 40, 0));
  }
  entities.set_player_id(1);
  game::party::Party party;
  for (std::uint32_t id = 1; id <= 12; ++id) {
    game::party::PartyMember member;
    member.account_id = id * 3;
    member.name = "Member " + std::to_string(id);
    member.map_name = "prontera";
    party.members.append(member);
  }
  state.party = party;
  for (std::uint8_t id = 0; id < 50; ++id) {
    state.minimap_marks.apply(id, 1, id, id, 0x336699, 0.0F);
  }

  kelvanor::test_support::FakeFontAtlas font;
  ui_core::StateCache cache;
  ui_core::WindowPositions saved;
  ui_core::UiContext ctx(800, 600);
  const ui_core::TextureSizeLookup sizes = [](const std::string&) {
    return std::optional<ui_core::TextureSize>{};
  };
  float time = 1.0F;
  for (auto _ : bench) {
    ui_core::UiFrame frame(ctx, font, cache, time, false, std::nullopt, saved);
    auto intents = ui::in_game::build_in_game_ui(state, flags, *windows, frame, sizes);
    benchmark::DoNotOptimize(intents.data());
    auto out = std::move(frame).finish();
    benchmark::DoNotOptimize(out.draw_calls.data());
    time += 1.0F / 60.0F;
  }
}
BENCHMARK(BM_BuildInGameUi);

}  // namespace
