// The NPC shop's list drawn through the renderer under Xvfb on llvmpipe in
// the game screen's interface pass, and read back.
#include "scene_fixture.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>

#include <gtest/gtest.h>

namespace kelvanor::client_core {
namespace {

TEST(NpcShopFrame, TheSelectedRowIsTintedOverTheListsBody) {
  auto app = testing::windowed_app(800, 600);
  if (!app->view.renderer || !app->screens.ui_context) GTEST_SKIP() << "no GL context";
  // A buy list whose first row has no icon and is the selected row.
  game::Item potion;
  potion.name = "Potion";
  potion.item_id = 501;
  potion.amount = 1;
  potion.identified = true;
  potion.item_type = models::enums::ItemType::Healing;
  auto& shop = app->world.windows.npc_shop;
  shop.data.open_buy(77, {game::ShopBuyItem{potion, 50, 50}});
  shop.data.selected_row = 0;

  const auto picture = testing::render_in_game_ui(*app);
  // Row 0 spans (116, 122) to (364, 154): the highlight (0.2, 0.42, 0.88)
  // at half over the body's (250, 251, 255), left of where an icon would
  // stand.
  testing::expect_rgb(picture.rgb(118, 138), {151, 179, 240});
  // Below the rows, in the second empty slot, the body shows plain.
  testing::expect_rgb(picture.rgb(118, 170), {250, 251, 255});
}

}  // namespace
}  // namespace kelvanor::client_core
