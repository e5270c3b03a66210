// The effect assets a map load brings in, on a real renderer under Xvfb.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/effects/asset_lists.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include "scene_fixture.hpp"
#include "support/map_archive.hpp"

#include <gtest/gtest.h>

namespace kelvanor::client_core {
namespace {

TEST(MapLoadEffects, PreloadsTheListedTexturesAndEveryEffectAnimation) {
  test_support::TempDir dir;
  auto files = testing::base_files();
  testing::add_map(files, "town");
  // One texture of the effect lists; the others are missing from the archive.
  files["data/texture/effect/a01.bmp"] = testing::solid_bmp(4, 4, {10, 20, 30});
  auto app = testing::windowed_app();
  app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
  ASSERT_TRUE(app->view.renderer && app->assets.archive);

  app->load_map("town");
  ASSERT_TRUE(app->game.game_state.session.map_loaded);
  const auto& r = *app->view.renderer;
  EXPECT_TRUE(r.texture_size("data/texture/effect/a01.bmp").has_value());
  EXPECT_FALSE(r.texture_size("data/texture/effect/ring_blue.tga").has_value());
  const auto str_names = effects::effect_str_names();
  ASSERT_FALSE(str_names.empty());
  for (const auto& names : str_names) {
    EXPECT_TRUE(app->assets.str_effect_cache.get(names.front())) << names.front();
  }
}

}  // namespace
}  // namespace kelvanor::client_core
