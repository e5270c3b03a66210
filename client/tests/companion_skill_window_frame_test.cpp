// The homunculus's skill window drawn through the renderer under Xvfb on
// llvmpipe as part of the game screen's interface, and read back.
#include "scene_fixture.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/companion.hpp>
#include <kelvanor/game/skill.hpp>
#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/homun_skill_window.hpp>

#include <gtest/gtest.h>

namespace kelvanor::client_core {
namespace {

TEST(CompanionSkillWindowFrame, TheSelectedFirstRowIsTintedOverTheBody) {
  auto app = testing::windowed_app(800, 600);
  if (!app->view.renderer || !app->screens.ui_context) GTEST_SKIP() << "no GL context";
  auto& companions = app->game.game_state.companions;
  companions.homunculus = game::companion::HomunculusState::new_(110001);
  game::skill::SkillData heal;
  heal.skill = models::enums::SkillEnum::HlifHeal;
  heal.level = 3;
  heal.sp = 13;
  companions.homunculus->skills = {heal};
  app->world.windows.homun_skill.open = true;
  app->world.windows.basic_info.hidden = true;

  const auto picture = testing::render_in_game_ui(*app);
  // The window stands at (240, 340); row 0, selected, spans y 357 to 393.
  // Left of its icon the texture-less body (250, 251, 255) shows through
  // the row's fill (0.3, 0.3, 0.4) at alpha 0.4:
  // 0.4 x 76.5 + 0.6 x 250 = 180.6, 0.4 x 76.5 + 0.6 x 251 = 181.2,
  // 0.4 x 102 + 0.6 x 255 = 193.8.
  testing::expect_rgb(picture.rgb(244, 375), {181, 181, 194});
  // Below the last row the body is bare.
  testing::expect_rgb(picture.rgb(244, 450), {250, 251, 255});
}

}  // namespace
}  // namespace kelvanor::client_core
