#include "support/chat_log.hpp"
#include "support/event_app.hpp"
#include "support/graphics_settings.hpp"

#include <kelvanor/profiling/debug.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kelvanor::client_core {
namespace {

using testing::EventApp;
using Graphics = testing::GraphicsValues;
namespace debug = profiling::debug;

// The process-wide trace switches, put back after each test.
class GraphicsSettings : public ::testing::Test {
 protected:
  void TearDown() override { debug::init(debug::PacketTrace::None, false, false, false, false); }

  EventApp fixture;
  App& app = *fixture.app;
  test_support::TempDir dir;
};

TEST_F(GraphicsSettings, UnchangedValuesOnlyPushTheEffectQueueFlag) {
  app.screens.config_path = dir.path() / "config.json";
  const auto before = app.screens.config;
  app.world.effect_queue.enabled = !before.show_skill_effects;
  app.game.game_state.sprites.by_name["x"] = nullptr;
  app.game.game_state.world.entities.insert(
      game::Entity::new_(7, game::EntityType::Npc, 50, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 150));
  Graphics::of(before).apply(app);
  EXPECT_EQ(app.world.effect_queue.enabled, before.show_skill_effects);
  EXPECT_EQ(app.screens.config, before);
  EXPECT_TRUE(testing::system_texts(app.world.windows.chat).empty());
  EXPECT_TRUE(app.world.effect_queue.requests().empty());
  EXPECT_TRUE(app.world.effect_queue.despawned().empty());
  EXPECT_EQ(app.game.game_state.sprites.by_name.size(), 1U);  // the caches stay
  EXPECT_FALSE(std::filesystem::exists(app.screens.config_path));
}

TEST_F(GraphicsSettings, StoresEveryValueAndSavesWhenAsked) {
  app.screens.config_path = dir.path() / "config.json";
  auto g = Graphics::of(app.screens.config);
  g.scale = 150.0F;
  g.fullscreen = !g.fullscreen;
  g.fog = !g.fog;
  g.skill_effects = !g.skill_effects;
  g.display.hide_name_npc = !g.display.hide_name_npc;
  g.snap.item = !g.snap.item;
  g.refuse_trade = !g.refuse_trade;
  g.refuse_party = !g.refuse_party;
  g.bold = !g.bold;
  g.world = !g.world;
  g.effects = !g.effects;
  g.save = true;
  g.apply(app);
  const auto& c = app.screens.config;
  EXPECT_EQ(c.dpi_scale, 150.0F);
  EXPECT_EQ(c.fullscreen, g.fullscreen);
  EXPECT_EQ(c.fog, g.fog);
  EXPECT_EQ(c.show_skill_effects, g.skill_effects);
  EXPECT_EQ(c.display, g.display);
  EXPECT_EQ(c.snap, g.snap);
  EXPECT_EQ(c.refuse_trade, g.refuse_trade);
  EXPECT_EQ(c.refuse_party_invite, g.refuse_party);
  EXPECT_EQ(app.game.game_state.prefs.refuse_party_invite, g.refuse_party);
  EXPECT_EQ(c.accessibility.bold_name_plates, g.bold);
  EXPECT_EQ(c.custom.filtering.world, g.world);
  EXPECT_EQ(c.custom.filtering.effects, g.effects);
  EXPECT_EQ(app.assets.effect_sprite_cache.filtering, g.effects);
  EXPECT_EQ(app.world.effect_queue.enabled, g.skill_effects);
  EXPECT_EQ(client::config::Config::load_or_default(app.screens.config_path), c);
}

// Upscale needs filtering: turned on first it is stored but not applied;
// filtering turned on later applies it without a second chat line.
TEST_F(GraphicsSettings, UpscaleAppliesOnlyWithSpriteFiltering) {
  debug::init(debug::PacketTrace::None, false, false, false, true);
  auto g = Graphics::of(app.screens.config);
  g.sprites = false;
  g.upscale = false;
  g.apply(app);
  test_support::LogCapture capture;
  app.world.windows.chat.lines.clear();
  app.game.game_state.sprites.unit_sprites[3] = nullptr;
  app.game.game_state.sprites.guild_member_sprites[3] = nullptr;

  g.upscale = true;
  g.apply(app);
  EXPECT_TRUE(app.screens.config.custom.filtering.sprite_upscale);
  EXPECT_EQ(testing::system_texts(app.world.windows.chat),
            (std::vector<std::string>{"Sprite upscale applies once sprite filtering is on."}));
  EXPECT_EQ(app.game.game_state.sprites.unit_sprites.size(), 1U);  // filtering did not change

  g.sprites = true;
  g.apply(app);
  EXPECT_EQ(testing::system_texts(app.world.windows.chat).size(), 1U);
  EXPECT_TRUE(app.screens.config.custom.filtering.sprites);
  EXPECT_TRUE(app.game.game_state.sprites.unit_sprites.empty());
  EXPECT_TRUE(app.game.game_state.sprites.guild_member_sprites.empty());

  g.upscale = false;
  g.apply(app);
  EXPECT_EQ(testing::system_texts(app.world.windows.chat).back(), "Sprite upscale: off");
  g.upscale = true;
  g.apply(app);
  EXPECT_EQ(testing::system_texts(app.world.windows.chat).back(), "Sprite upscale: on");

  std::vector<std::string> traced;
  for (const auto& line : capture.texts(spdlog::level::info)) {
    if (line.starts_with("[sprite-scale]")) traced.push_back(line);
  }
  EXPECT_EQ(traced, (std::vector<std::string>{
                        "[sprite-scale] shader upscale=false",  // upscale on, filtering off
                        "[sprite-scale] shader upscale=true",   // filtering on
                        "[sprite-scale] shader upscale=false",  // upscale off
                        "[sprite-scale] shader upscale=true"}));
}

TEST_F(GraphicsSettings, SpriteScaleTraceNeedsItsSwitch) {
  test_support::LogCapture capture;
  auto g = Graphics::of(app.screens.config);
  g.upscale = !g.upscale;
  g.apply(app);
  for (const auto& line : capture.lines()) EXPECT_FALSE(line.text.starts_with("[sprite-scale]"));
}

TEST_F(GraphicsSettings, LevelAuraChangeRefreshesEveryUnitInViewOnce) {
  using models::enums::EffectId;
  auto& state = app.game.game_state;
  auto& entities = state.world.entities;
  app.screens.config.display.show_level_aura = false;
  for (const std::uint32_t id : {11U, 12U, 13U}) {
    auto unit = game::Entity::new_player(id, 1, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0);
    unit.level = 99;
    entities.insert(std::move(unit));
    app.refresh_level_aura(id);
  }
  // A unit that left the view keeps what it had.
  state.effect_keys.level_auras[14] = {0x80000100, {EffectId::Level993}};
  const auto before = app.screens.config;
  const auto old_keys = state.effect_keys.level_auras;
  app.world.effect_queue = effects::EffectQueue{};
  auto g = Graphics::of(before);
  g.display.show_level_aura = true;
  g.apply(app);
  const std::vector<EffectId> wanted{EffectId::Level993, EffectId::Level993, EffectId::Level99,
                                     EffectId::Level992};
  std::vector<std::uint32_t> despawned;
  for (const std::uint32_t id : {11U, 12U, 13U}) {
    const auto& aura = state.effect_keys.level_auras.at(id);
    EXPECT_EQ(aura.effects, wanted) << id;
    EXPECT_NE(aura.key, old_keys.at(id).key) << id;
    despawned.push_back(old_keys.at(id).key);
  }
  EXPECT_EQ(state.effect_keys.level_auras.at(14).key, 0x80000100U);
  auto gone = app.world.effect_queue.despawned();
  std::ranges::sort(gone);
  std::ranges::sort(despawned);
  EXPECT_EQ(gone, despawned);
  EXPECT_EQ(app.world.effect_queue.requests().size(), 3 * wanted.size());
  auto expected = before;
  expected.display.show_level_aura = true;
  EXPECT_EQ(app.screens.config, expected);
  EXPECT_TRUE(testing::system_texts(app.world.windows.chat).empty());
}

}  // namespace
}  // namespace kelvanor::client_core
