// Another player's vending shop drawn through the renderer under Xvfb on
// llvmpipe in the game screen's interface pass, and read back.
#include "scene_fixture.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/ui_component/game/vending_shop_window.hpp>

#include <gtest/gtest.h>

namespace kelvanor::client_core {
namespace {

TEST(VendingShopFrame, TheShopListsGripOverItsFooter) {
  auto app = testing::windowed_app(800, 600);
  if (!app->view.renderer || !app->screens.ui_context) GTEST_SKIP() << "no GL context";
  ui_component::game::ShopRow row;
  row.item.index = 2;
  row.item.count = 5;
  row.item.price = 100;
  row.name = "Apple";
  auto& shop = app->world.windows.vending_shop;
  shop.open(150501, 42, "Loja", {row});
  ASSERT_FALSE(shop.has_grf_textures());
  // On an 800-pixel screen the buying list's default place (550, 120) is
  // pushed in to x 520, over the shop's right edge; it stands at the left
  // here so the shop's own footer shows.
  app->screens.saved_window_positions[ui_component::game::vending_shop_window::kBuyingWindow] = {
      0.0F, 120.0F};

  const auto picture = testing::render_in_game_ui(*app);
  // The shop at (260, 120), 280 x 297 with its 8 rows: the grip's 16-pixel
  // square at (524, 401), texture-less and not hovered, is (0.5, 0.5, 0.6)
  // at 0.8 over the footer's (250, 251, 255).
  testing::expect_rgb(picture.rgb(530, 410), {152, 152, 173});
  // Left of it, the footer shows plain.
  testing::expect_rgb(picture.rgb(500, 410), {250, 251, 255});
}

}  // namespace
}  // namespace kelvanor::client_core
