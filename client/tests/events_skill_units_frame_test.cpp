// Skill units with the window and renderer under Xvfb: a visible trap that
// moves is built again at its new cell by the trap-model step, and graffiti
// textures are composed from the archive's letter sheet.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/renderer/graffiti.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/rsm_writer.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/skill_units.hpp"
#include "scene_fixture.hpp"
#include "support/map_archive.hpp"
#include "support/receive_event.hpp"

namespace kelvanor::client_core::events_skill_units_frame_test {
namespace {

namespace ev = game::event;

constexpr std::uint32_t kTrap = 0x8000'0010U;
constexpr std::uint8_t kTrapType = 145;

class SkillUnitsFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& session = app->game.game_state.session;
    formats::gat::GatFile grid;
    grid.width = grid.height = 8;
    grid.cells.resize(64);
    session.walk_grid = grid;
    session.coordinates = formats::MapCoordinates{10.0F, 8, 8, 8, 8};
  }
  void open(testing::ArchiveFiles files) {
    app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
    ASSERT_TRUE(app->assets.archive);
    // The skill units' messages act in game.
    app->game.game_state.session.screen = screen::kInGame;
  }
  void apply(GameEvent event) { testing::receive(*app, loop, std::move(event)); }
  void trap_at(std::uint16_t x, std::uint16_t y) {
    apply(GameEvent::make(ev::SkillUnitAppeared{kTrap, 1, x, y, kTrapType, true}));
  }
  [[nodiscard]] bool has_model() const { return app->view.renderer->has_skill_unit_model(kTrap); }

  test_support::TempDir dir;
  std::unique_ptr<App> app = testing::windowed_app();
  EventLoop loop;
};

TEST_F(SkillUnitsFrame, AMovedTrapIsBuiltAgainAtItsNewCell) {
  auto files = testing::base_files();
  files["data\\model\\외부소품\\트랩01.rsm"] =
      test_support::write_rsm(test_support::kRsmV15, test_support::flat_triangle_model("t.bmp"));
  open(files);

  trap_at(2, 2);
  app->update_trap_models();
  ASSERT_TRUE(has_model());

  // Reported again at the same cell: the model stays as it is.
  trap_at(2, 2);
  EXPECT_TRUE(has_model());

  // At another cell: the old model goes at once, and the next step builds
  // it where the trap now stands.
  trap_at(5, 3);
  EXPECT_FALSE(has_model());
  app->update_trap_models();
  EXPECT_TRUE(has_model());
  const auto& trap = app->game.game_state.world.skill_units.at(kTrap);
  EXPECT_EQ(trap.x, 5);
  EXPECT_EQ(trap.y, 3);
  EXPECT_EQ(trap.position, (std::array<float, 3>{55.0F, 0.0F, 35.0F}));
}

TEST_F(SkillUnitsFrame, GraffitiTextureFromTheLetterSheet) {
  auto files = testing::base_files();
  files["data/texture/effect/alpabet.bmp"] = testing::solid_bmp(256, 256, {10, 20, 30});
  open(files);
  test_support::LogCapture log;
  apply(GameEvent::make(ev::GraffitiAppeared{"ABC", 77, 1, 3, 4}));
  EXPECT_NE(app->view.renderer->texture_cache().get("graffiti/77"), nullptr);
  EXPECT_TRUE(log.texts(spdlog::level::warn).empty());
  ASSERT_TRUE(app->game.game_state.world.graffiti.contains(77));
  EXPECT_TRUE(app->game.game_state.world.graffiti.at(77).pictured);
}

// Past the bound a ground text is kept without a picture, with one warning,
// and waits: each place a pictured text leaves goes to the text that has
// waited longest, drawn from its latest words. A waiting text that goes
// leaves the line, however many come and go.
TEST_F(SkillUnitsFrame, GroundTextPicturesAreBoundedAndWaitingTextsTakeFreedPlaces) {
  auto files = testing::base_files();
  files["data/texture/effect/alpabet.bmp"] = testing::solid_bmp(256, 256, {10, 20, 30});
  open(files);
  test_support::LogCapture log;
  const auto& cache = app->view.renderer->texture_cache();
  const auto& world = app->game.game_state.world;
  const auto& written = world.graffiti;
  const auto bound = static_cast<std::uint32_t>(events::skill_units::kMaxGraffitiPictures);
  const auto write = [&](std::uint32_t id, std::string text) {
    apply(GameEvent::make(ev::GraffitiAppeared{std::move(text), id, 1, 3, 4}));
  };
  const auto vanish = [&](std::uint32_t id) { apply(GameEvent::make(ev::SkillUnitVanished{id})); };
  const auto pictured = [&](std::uint32_t id) {
    return written.contains(id) && written.at(id).pictured &&
           cache.get(renderer::graffiti::texture_key(id)) != nullptr;
  };
  for (std::uint32_t id = 1; id <= bound + 2; ++id) write(id, "A");
  EXPECT_TRUE(pictured(bound));
  EXPECT_FALSE(pictured(bound + 1));
  ASSERT_TRUE(written.contains(bound + 2));
  EXPECT_FALSE(written.at(bound + 2).pictured);
  EXPECT_EQ(world.graffiti_waiting.size(), 2U);
  EXPECT_EQ(log.texts(spdlog::level::warn),
            std::vector<std::string>{fmt::format(
                "{} ground texts have pictures: ground text {} and any further one wait until "
                "one goes",
                bound, bound + 1)});

  // Sent again, a pictured text keeps its picture, a waiting one its place.
  write(1, "B");
  EXPECT_TRUE(pictured(1));
  write(bound + 1, "DD");
  EXPECT_FALSE(pictured(bound + 1));

  // A place freed goes, at the frame's updates, to the text waiting longest.
  vanish(2);
  app->release_graffiti_pictures();
  EXPECT_EQ(cache.get(renderer::graffiti::texture_key(2)), nullptr);
  ASSERT_TRUE(pictured(bound + 1));
  // Drawn from "DD": its second letter lies right of the first.
  const auto texels =
      cache.get(renderer::graffiti::texture_key(bound + 1))->texture()->read_rgba(0);
  EXPECT_EQ(texels[(190 * 384 + 40) * 4 + 3], 255);
  EXPECT_FALSE(pictured(bound + 2));

  // A new text waits behind the older one, even when a place frees first.
  write(bound + 3, "C");
  EXPECT_FALSE(pictured(bound + 3));
  vanish(3);
  write(bound + 4, "E");
  EXPECT_TRUE(pictured(bound + 2));
  EXPECT_FALSE(pictured(bound + 3));
  EXPECT_FALSE(pictured(bound + 4));

  // A waiting text that goes leaves the line: the next place passes it by.
  vanish(bound + 3);
  vanish(4);
  app->release_graffiti_pictures();
  EXPECT_TRUE(pictured(bound + 4));
  EXPECT_EQ(world.graffiti_waiting.size(), 0U);

  // Texts that come and go while every place is taken leave nobody waiting.
  for (std::uint32_t id = 10'000; id < 11'000; ++id) {
    write(id, "F");
    vanish(id);
  }
  app->release_graffiti_pictures();
  EXPECT_EQ(world.graffiti_waiting.size(), 0U);
  EXPECT_EQ(app->event_handling.graffiti_pictures.size(), bound);
  EXPECT_EQ(log.texts(spdlog::level::warn).size(), 1U);
}

// Without a sheet the texts are kept, blank, and the failure is named once
// (the renderer names the file, the first text its unit), however many come.
TEST_F(SkillUnitsFrame, GraffitiWithoutALetterSheetIsStillRecorded) {
  open(testing::base_files());
  test_support::LogCapture log;
  apply(GameEvent::make(
      ev::GraffitiAppeared{"ABC", 78, 1, static_cast<std::uint16_t>(std::int16_t{-3}), 4}));
  for (std::uint32_t id = 79; id < 90; ++id) {
    apply(GameEvent::make(ev::GraffitiAppeared{"ABC", id, 1, 3, 4}));
  }
  EXPECT_EQ(app->view.renderer->texture_cache().get("graffiti/78"), nullptr);
  const auto warnings = log.texts(spdlog::level::warn);
  ASSERT_EQ(warnings.size(), 2U) << ::testing::PrintToString(warnings);
  EXPECT_TRUE(warnings[0].starts_with("Failed to load texture data/texture/effect/alpabet.bmp: "))
      << warnings[0];
  EXPECT_EQ(warnings[1], "Failed to compose graffiti texture for unit 78");
  ASSERT_TRUE(app->game.game_state.world.graffiti.contains(78));
  const auto& written = app->game.game_state.world.graffiti.at(78);
  EXPECT_EQ(written.x, 0);
  EXPECT_EQ(written.y, 4);
  EXPECT_FALSE(written.pictured);
  EXPECT_FALSE(app->game.game_state.world.graffiti.at(89).pictured);
}

}  // namespace
}  // namespace kelvanor::client_core::events_skill_units_frame_test
