// A window's archive look after its bitmaps are preloaded, drawn through the
// renderer under Xvfb on llvmpipe and read back: the message box takes its
// bitmap when every bitmap of the dialog loaded, else keeps the drawn look.
#include "events/preload.hpp"
#include "scene_fixture.hpp"
#include "support/map_archive.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kelvanor::client_core {
namespace {

const std::string kFolder = "data/texture/유저인터페이스/";

// The pixel at (291, 310) of an 800 x 600 screen showing the notice "a",
// after preloading the dialog from an archive with the listed bitmaps; and
// whether the dialog took its archive look.
std::pair<std::array<int, 3>, bool> notice_pixel(bool with_last_button) {
  test_support::TempDir dir;
  testing::ArchiveFiles files;
  files[kFolder + "win_msgbox.bmp"] = testing::solid_bmp(220, 40, {0, 128, 0});
  for (const char* button :
       {"btn_ok", "btn_ok_a", "btn_ok_b", "btn_cancel", "btn_cancel_a", "btn_cancel_b"}) {
    if (!with_last_button && std::string(button) == "btn_cancel_b") continue;
    files[kFolder + button + ".bmp"] = testing::solid_bmp(42, 20, {200, 200, 200});
  }
  auto app = testing::windowed_app(800, 600);
  if (!app->view.renderer || !app->screens.ui_context) return {{-1, -1, -1}, false};
  app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);

  auto& dialog = app->world.windows.confirm_dialog;
  events::preload_window(dialog, *app->view.renderer, *app->assets.archive);
  dialog.show_message("a");
  ui_core::UiFrame frame(*app->screens.ui_context, app->view.renderer->font_atlas(),
                         app->screens.ui_state, 1.0F, false, std::nullopt,
                         app->screens.saved_window_positions);
  dialog.build(frame);
  const auto picture = testing::render_ui_frame(*app, std::move(frame));
  return {picture.rgb(291, 310), dialog.has_grf_textures()};
}

TEST(WindowPreloadFrame, MessageBoxDrawsItsBitmapOnlyWhenTheDialogLoadedWhole) {
  const auto [loaded, loaded_look] = notice_pixel(true);
  EXPECT_TRUE(loaded_look);
  testing::expect_rgb(loaded, {0, 128, 0});

  const auto [missing, missing_look] = notice_pixel(false);
  EXPECT_FALSE(missing_look);
  testing::expect_rgb(missing, {51, 51, 71});
}

}  // namespace
}  // namespace kelvanor::client_core
