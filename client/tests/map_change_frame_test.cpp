// What the player sees after each way of changing place, in real frames
// under Xvfb: the map changes the zone announces (within the map on
// screen, to another map, to another zone server, back to the save point
// after dying) each leave the player drawn, and a unit the server shows
// afterwards is hovered where it stands.
#include "events/map_exit.hpp"
#include "events/skill_units.hpp"
#include "scene_fixture.hpp"
#include "support/awaited.hpp"
#include "support/map_archive.hpp"

#include <kelvanor/common/channel.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/renderer/graffiti.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/ui_component/game/map_missing_window.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::client_core::map_change_frame_test {
namespace {

namespace ev = game::event;

constexpr std::uint32_t kAccount = 2000001;
constexpr std::uint32_t kMonster = 170001;
constexpr std::uint16_t kMonsterClass = 1002;
constexpr std::uint32_t kZoneIp = 0x0100007F;

// A 640 × 480 client whose zone server is the test: events go in through
// the client's own channel and its commands come out of the other; the
// archive holds the maps "prontera" and "geffen" (8 × 8 cells each).
struct ZoneWorld {
  test_support::TempDir dir;
  std::unique_ptr<App> app = testing::windowed_app(640, 480);
  EventLoop loop;

  ZoneWorld() {
    auto files = testing::base_files();
    testing::add_map(files, "prontera");
    testing::add_map(files, "geffen");
    app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
    auto [command_tx, command_rx] = common::make_channel<NetworkCommand>();
    auto [event_tx, event_rx] = common::make_channel<GameEvent>();
    app->network.game_channel.replace(std::move(command_tx), std::move(event_rx));
    commands_.emplace(std::move(command_rx));
    events_.emplace(std::move(event_tx));
    network::Session session;
    session.map_name = "prontera.gat";
    session.packetver = app->network.packet_version;
    session.account_id = kAccount;
    session.char_id = 150001;
    app->game.game_state.session.login_session = session;
    // The character server hands the player over on character select, for
    // the character chosen; the zone lets it in.
    app->game.game_state.session.screen = screen::kCharSelect;
    testing::await_only(*app, ServerWait::Stage::CharacterChoice);
    push(ev::ZoneServerAssigned{"prontera.gat", 150001, kZoneIp, 5121});
    frame();
    push(ev::ZoneEntered{0, 2, 2, 0});
    frame();
  }

  // A server's event, from the connection the client asked for last.
  template <class P>
  void push(P payload) {
    auto event = GameEvent::make(std::move(payload));
    event.set_connection(app->game.game_state.session.waits.connection());
    (void)events_->send(std::move(event));
  }
  void frame() { app->run_frame(loop); }
  void input(ui_core::UiEvent event) { app->window_event(loop, window_event::Input{event}); }
  // The requests sent since the last call.
  std::vector<std::vector<std::uint8_t>> sent() {
    std::vector<std::vector<std::uint8_t>> out;
    while (auto command = commands_->try_recv()) {
      if (auto* send = std::get_if<network::command::Send>(&*command)) out.push_back(send->bytes);
    }
    return out;
  }

 private:
  std::optional<common::Receiver<NetworkCommand>> commands_;
  std::optional<common::Sender<GameEvent>> events_;
};

std::optional<RenderEntry> entry_of(const std::vector<RenderEntry>& entries, std::uint32_t id) {
  const auto it = std::ranges::find_if(entries, [&](const auto& e) { return e.id == id; });
  if (it == entries.end()) return std::nullopt;
  return *it;
}

bool inside(const RenderEntry& e, float x, float y) {
  return x >= e.x0 && x <= e.x1 && y >= e.y0 && y <= e.y1;
}

// After the zone's word that moved the player to (x, y): the player is
// drawn, and a monster the zone shows two cells away is hovered where the
// pointer is put on it.
void expect_player_drawn_and_unit_hovered(ZoneWorld& w, std::uint16_t x, std::uint16_t y) {
  w.frame();
  const auto& units = w.app->game.game_state.world.entities;
  ASSERT_NE(units.player(), nullptr);
  EXPECT_EQ(units.player()->movement.position(),
            (game::movement::CellPoint{static_cast<float>(x), static_cast<float>(y)}));
  EXPECT_TRUE(entry_of(w.app->compute_render_list(), kAccount)) << "the player is not drawn";

  ev::EntityAppearance monster;
  monster.gid = monster.aid = kMonster;
  monster.job = kMonsterClass;
  monster.speed = 150;
  monster.x = static_cast<std::uint16_t>(x + 2);
  monster.y = y;
  w.push(ev::UnitAppeared{monster});
  w.frame();
  const auto entries = w.app->compute_render_list();
  const auto seen = entry_of(entries, kMonster);
  ASSERT_TRUE(seen) << "the monster is not drawn";
  const auto player = entry_of(entries, kAccount);
  ASSERT_TRUE(player);
  // A point of the monster's box clear of the player's.
  const float py = (seen->y0 + seen->y1) / 2.0F;
  float px = seen->x1 - 2.0F;
  if (inside(*player, px, py)) px = seen->x0 + 2.0F;
  ASSERT_FALSE(inside(*player, px, py)) << "the two boxes cover each other";
  (void)w.sent();
  w.input(ui_core::event::PointerMoved{px, py});
  w.frame();
  EXPECT_EQ(w.app->hover.record.cursor_unit, kMonster);
  const auto name_request =
      network::sender::build_reqname_packet(kMonster, w.app->network.packet_version);
  EXPECT_EQ(std::ranges::count(w.sent(), name_request), 1);
}

// Cases: the zone's word that moves the player to (5, 4).
TEST(MapChangeFrame, ThePlayerStaysDrawnAndAUnitShownAfterwardsIsHovered) {
  struct Case {
    const char* name;
    std::function<void(ZoneWorld&)> move;
  };
  const Case cases[] = {
      {"another cell of the map on screen",
       [](ZoneWorld& w) {
         w.push(ev::MapChanged{"prontera.gat", 5, 4});
       }},
      {"another map of the zone server",
       [](ZoneWorld& w) {
         w.push(ev::MapChanged{"geffen.gat", 5, 4});
       }},
      {"another zone server, which lets the player in",
       [](ZoneWorld& w) {
         w.push(ev::ZoneServerChanged{"geffen.gat", kZoneIp, 5122});
         w.frame();
         w.push(ev::ZoneEntered{0, 5, 4, 0});
       }},
      {"death, then the save point on the map on screen",
       [](ZoneWorld& w) {
         w.push(ev::UnitVanished{kAccount, *models::enums::VanishType::from_index(1)});  // died
         w.frame();
         w.push(ev::MapChanged{"prontera.gat", 5, 4});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZoneWorld w;
    ASSERT_EQ(w.app->game.game_state.session.screen, screen::kInGame);
    c.move(w);
    expect_player_drawn_and_unit_hovered(w, 5, 4);
  }
}

// The archive has no minimap pictures. Entering a map says so, whether
// the first one or one on another zone server; a map change on the same
// server, or a move within the map, goes on without a word. The minimap
// shows no picture either way.
TEST(MapChangeFrame, AMissingMinimapPictureIsWarnedOfAtTheMapEntryOnly) {
  const auto warning = [](const char* map) {
    return "Minimap texture not found: " + resources::ui::minimap::of(map);
  };
  struct Case {
    const char* name;
    std::function<void(ZoneWorld&)> move;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"a move within the map",
       [](ZoneWorld& w) {
         w.push(ev::MapChanged{"prontera.gat", 5, 4});
       },
       {warning("prontera")}},
      {"another map of the zone server",
       [](ZoneWorld& w) {
         w.push(ev::MapChanged{"geffen.gat", 3, 3});
       },
       {warning("prontera")}},
      {"another zone server",
       [](ZoneWorld& w) {
         w.push(ev::ZoneServerChanged{"geffen.gat", kZoneIp, 5122});
         w.frame();
         w.push(ev::ZoneEntered{0, 3, 3, 0});
       },
       {warning("prontera"), warning("geffen")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::LogCapture log;
    ZoneWorld w;
    c.move(w);
    w.frame();
    std::vector<std::string> missing;
    for (const auto& text : log.texts(spdlog::level::warn)) {
      if (text.starts_with("Minimap texture not found: ")) missing.push_back(text);
    }
    EXPECT_EQ(missing, c.warnings);
    EXPECT_EQ(w.app->world.windows.minimap.map_texture, std::nullopt);
  }
}

// The zone moves the player from a map that loaded (its minimap picture
// shown) to one that does not. The notice of the missing map opens either
// way, and the minimap shows no picture of a map that was not entered. A
// map the archive lacks leaves the last one drawn behind the notice; one
// whose ground is cut short leaves nothing of it, as a ground the renderer
// refuses does.
TEST(MapChangeFrame, AMapThatDoesNotLoadShowsNoMinimapPictureAndADamagedOneNothingOfTheLast) {
  struct Case {
    const char* name;
    bool last_map_drawn;
  };
  for (const auto& c :
       {Case{"a map the archive lacks", true}, Case{"a map whose ground is cut short", false}}) {
    SCOPED_TRACE(c.name);
    test_support::LogCapture log;
    ZoneWorld w;
    // Both maps have minimap pictures.
    const auto geffen_picture = resources::ui::minimap::of("geffen");
    {
      auto files = testing::base_files();
      testing::add_map(files, "geffen");
      files[geffen_picture] = testing::solid_bmp(8, 8, {10, 200, 10});
      files[resources::ui::minimap::of("nowhere")] = testing::solid_bmp(8, 8, {200, 10, 10});
      if (!c.last_map_drawn) {
        testing::add_map(files, "nowhere");
        auto& ground = files["data/nowhere.gnd"];
        ground.resize(ground.size() / 2);
      }
      w.app->assets.archive = testing::write_archive(w.dir.path() / "moves.grf", files);
    }
    w.push(ev::MapChanged{"geffen.gat", 2, 2});
    w.frame();
    auto& app = *w.app;
    const auto& session = app.game.game_state.session;
    ASSERT_TRUE(session.map_loaded);
    ASSERT_TRUE(session.walk_grid.has_value());
    ASSERT_TRUE(app.view.renderer->ground().has_value());
    ASSERT_EQ(app.world.windows.minimap.map_texture, geffen_picture);

    w.push(ev::MapChanged{"nowhere.gat", 2, 2});
    w.frame();
    EXPECT_TRUE(app.world.windows.map_missing.is_open());
    EXPECT_EQ(app.world.windows.minimap.map_texture, std::nullopt);
    EXPECT_EQ(session.map_loaded, c.last_map_drawn);
    EXPECT_EQ(app.view.renderer->ground().has_value(), c.last_map_drawn);
    // Nothing of the last map is walked on or placed by, drawn or not.
    EXPECT_FALSE(session.walk_grid.has_value());
    EXPECT_FALSE(session.coordinates.has_value());
    EXPECT_EQ(session.current_map, "nowhere");
    if (!c.last_map_drawn) {
      const auto errors = log.texts(spdlog::level::err);
      EXPECT_NE(std::ranges::find(errors, "Failed to parse GND: unexpected end of file"),
                errors.end());
    }
  }
}

// A ground text's picture lasts as long as the ground text: a text sent
// again for its id replaces it, and it goes when its unit vanishes, when the
// player changes map and when the session ends. A thousand texts that come
// and go in one frame leave the texture cache as it was, and texts waiting
// for a picture at a map change wait no more.
TEST(MapChangeFrame, AGroundTextsPictureGoesWithTheText) {
  ZoneWorld w;
  {
    auto files = testing::base_files();
    testing::add_map(files, "prontera");
    testing::add_map(files, "geffen");
    files["data/texture/effect/alpabet.bmp"] = testing::solid_bmp(256, 256, {10, 20, 30});
    w.app->assets.archive = testing::write_archive(w.dir.path() / "letters.grf", files);
  }
  const auto& cache = w.app->view.renderer->texture_cache();
  const auto pictured = [&](std::uint32_t id) {
    return cache.get(renderer::graffiti::texture_key(id)) != nullptr;
  };
  w.frame();
  const auto before = cache.size();
  for (std::uint32_t id = 1000; id < 2000; ++id) {
    w.push(ev::GraffitiAppeared{"Oi", id, kAccount, 3, 3});
    w.push(ev::SkillUnitVanished{id});
  }
  w.frame();
  EXPECT_EQ(cache.size(), before);

  w.push(ev::GraffitiAppeared{"Oi", 77, kAccount, 3, 3});
  w.push(ev::GraffitiAppeared{"Tchau", 77, kAccount, 3, 3});
  w.frame();
  EXPECT_TRUE(pictured(77));
  EXPECT_EQ(cache.size(), before + 1);
  w.push(ev::SkillUnitVanished{77});
  w.frame();
  EXPECT_FALSE(pictured(77));
  EXPECT_EQ(cache.size(), before);

  w.push(ev::GraffitiAppeared{"Oi", 78, kAccount, 3, 3});
  w.frame();
  ASSERT_TRUE(pictured(78));
  // Texts still waiting for a place when the player leaves wait no more.
  constexpr auto kBound = static_cast<std::uint32_t>(events::skill_units::kMaxGraffitiPictures);
  for (std::uint32_t id = 2000; id < 2000 + kBound; ++id) {
    w.push(ev::GraffitiAppeared{"Oi", id, kAccount, 3, 3});
  }
  w.frame();
  const auto& waiting = w.app->game.game_state.world.graffiti_waiting;
  EXPECT_EQ(waiting.size(), 1U);
  w.push(ev::MapChanged{"geffen.gat", 2, 2});
  w.frame();
  EXPECT_FALSE(pictured(78));
  EXPECT_FALSE(pictured(2000 + kBound - 1));
  EXPECT_EQ(waiting.size(), 0U);

  w.push(ev::GraffitiAppeared{"Oi", 79, kAccount, 3, 3});
  w.frame();
  ASSERT_TRUE(pictured(79));
  events::map_exit::leave_map(*w.app, events::map_exit::MapExit::kSessionEnd);
  w.frame();
  EXPECT_FALSE(pictured(79));
  EXPECT_TRUE(w.app->event_handling.graffiti_pictures.empty());
}

}  // namespace
}  // namespace kelvanor::client_core::map_change_frame_test
