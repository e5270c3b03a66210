// The effect assets a map load brings in, on a real renderer under Xvfb.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/effects/asset_lists.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include "scene_fixture.hpp"
#include "support/graphics_settings.hpp"
#include "support/map_archive.hpp"

#include <kelvanor/test_support/sprite_writers.hpp>
#include <kelvanor/test_support/str_writer.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kelvanor::client_core {
namespace {

TEST(MapLoadEffects, PreloadsTheListedTexturesAndEveryEffectAnimation) {
  test_support::TempDir dir;
  auto files = testing::base_files();
  testing::add_map(files, "town");
  // One texture of the effect lists; the others are missing from the archive.
  files["data/texture/effect/a01.bmp"] = testing::solid_bmp(4, 4, {10, 20, 30});
  // Of the wall's names ("newfirewall", "firewall1", "firewall2") only the
  // last has a file; the trap's one name ("Spring") has none.
  test_support::StrLayerLayout layer;
  layer.keys.push_back({});
  files["data/texture/effect/firewall2.str"] = test_support::write_str({layer});
  auto app = testing::windowed_app();
  app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
  ASSERT_TRUE(app->view.renderer && app->assets.archive);

  app->load_map("town");
  ASSERT_TRUE(app->game.game_state.session.map_loaded);
  const auto& r = *app->view.renderer;
  EXPECT_TRUE(r.texture_size("data/texture/effect/a01.bmp").has_value());
  EXPECT_FALSE(r.texture_size("data/texture/effect/ring_blue.tga").has_value());
  // Every list was tried: its first name is loaded or failed.
  const auto& str_cache = app->assets.str_effect_cache;
  const auto str_names = effects::effect_str_names();
  ASSERT_FALSE(str_names.empty());
  for (const auto& names : str_names) {
    EXPECT_NE(str_cache.get(names.front()) != nullptr, str_cache.failed(names.front()))
        << names.front();
  }
  EXPECT_NE(str_cache.get("newfirewall"), nullptr);
  EXPECT_EQ(str_cache.get("firewall2"), nullptr);
  EXPECT_TRUE(str_cache.failed("Spring"));
  EXPECT_EQ(str_cache.size(), 1U);
}

// One sprite of the effect kinds' list is in the archive: the map load reads
// it, and turning the effect filter off uploads it again, sampled nearest.
TEST(MapLoadEffects, PreloadsEffectSpritesAndTheEffectFilterReloadsThem) {
  test_support::TempDir dir;
  auto files = testing::base_files();
  testing::add_map(files, "town");
  const auto listed = effects::custom_effect_sprite_paths();
  ASSERT_GE(listed.size(), 2U);
  const std::string path(listed[0]);
  files[path + ".spr"] = test_support::spr_file();
  files[path + ".act"] = test_support::one_layer_act_file();
  auto app = testing::windowed_app();
  app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
  ASSERT_TRUE(app->view.renderer && app->assets.archive);
  auto& cache = app->assets.effect_sprite_cache;
  const auto mag_filter = [&cache, &path] {
    const auto& sampler = cache.get(path)->textures.bind_groups.at(0).textures().at(0).sampler;
    return renderer::gpu::debug::sampler_state(*sampler).mag_filter;
  };

  app->load_map("town");
  ASSERT_NE(cache.get(path), nullptr);
  EXPECT_EQ(cache.get(listed[1]), nullptr);  // not in the archive
  EXPECT_EQ(cache.size(), 1U);
  ASSERT_TRUE(app->screens.config.custom.filtering.effects);
  EXPECT_EQ(mag_filter(), renderer::gpu::FilterMode::Linear);

  auto graphics = testing::GraphicsValues::of(app->screens.config);
  graphics.effects = false;
  graphics.apply(*app);
  ASSERT_NE(cache.get(path), nullptr);
  EXPECT_EQ(mag_filter(), renderer::gpu::FilterMode::Nearest);
}

// A session that enters two maps with an archive lacking most effect
// sprites: each missing file is named once, at the first entry, and the
// sprite that is there stays loaded.
TEST(MapLoadEffects, EachMissingEffectSpriteIsNamedOnceAcrossMapEntries) {
  test_support::TempDir dir;
  auto files = testing::base_files();
  testing::add_map(files, "town");
  testing::add_map(files, "field");
  const auto listed = effects::custom_effect_sprite_paths();
  ASSERT_GE(listed.size(), 2U);
  const std::string present(listed[0]);
  files[present + ".spr"] = test_support::spr_file();
  files[present + ".act"] = test_support::one_layer_act_file();
  auto app = testing::windowed_app();
  app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
  ASSERT_TRUE(app->view.renderer && app->assets.archive);
  test_support::LogCapture log;
  const auto missing_lines = [&log] {
    std::map<std::string, int> by_text;
    for (const auto& line : log.texts(spdlog::level::warn)) {
      if (line.starts_with("Effect SPR missing: ")) ++by_text[line];
    }
    return by_text;
  };

  app->load_map("town");
  ASSERT_TRUE(app->game.game_state.session.map_loaded);
  const auto first_entry = missing_lines();
  const std::string absent = "Effect SPR missing: " + std::string(listed[1]) + ".spr";
  const auto named = [&first_entry](const std::string& start) {
    const auto it = first_entry.lower_bound(start);
    return it != first_entry.end() && it->first.starts_with(start);
  };
  EXPECT_TRUE(named(absent));
  EXPECT_FALSE(named("Effect SPR missing: " + present + ".spr"));

  app->load_map("field");
  ASSERT_TRUE(app->game.game_state.session.map_loaded);
  app->load_map("town");
  const auto after = missing_lines();
  EXPECT_EQ(after, first_entry) << "nothing named again";
  for (const auto& [text, count] : after) EXPECT_EQ(count, 1) << text;
  EXPECT_NE(app->assets.effect_sprite_cache.get(present), nullptr);
}

}  // namespace
}  // namespace kelvanor::client_core
