// The mailbox and the book reader drawn through the renderer under Xvfb on
// llvmpipe, texture-less, and read back.
#include "scene_fixture.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/book.hpp>
#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/ui_component/game/book_window.hpp>
#include <kelvanor/ui_component/game/mailbox_window.hpp>

#include <gtest/gtest.h>

namespace kelvanor::client_core {
namespace {

ui_core::UiFrame mail_book_frame(App& app) {
  app.screens.ui_context->pointer = {-100.0F, -100.0F};
  return ui_core::UiFrame(*app.screens.ui_context, app.view.renderer->font_atlas(),
                          app.screens.ui_state, 1.0F, false, std::nullopt,
                          app.screens.saved_window_positions);
}

TEST(MailBookFrame, MailboxBodyInTheFallbackBodyColour) {
  auto app = testing::windowed_app(800, 600);
  if (!app->view.renderer || !app->screens.ui_context) GTEST_SKIP() << "no GL context";
  test_support::GameRecords records;
  records.character.mail.mailbox_open = true;
  auto frame = mail_book_frame(*app);
  (void)app->world.windows.mailbox.build(frame, records.data());
  const auto picture = testing::render_ui_frame(*app, std::move(frame));
  // The window at (260, 60), 300 x 400: an empty inbox leaves its middle
  // bare.
  testing::expect_rgb(picture.rgb(410, 260), {250, 251, 255});
}

TEST(MailBookFrame, EmptyBookPageInTheDefaultColourAtTheCentre) {
  auto app = testing::windowed_app(800, 600);
  if (!app->view.renderer || !app->screens.ui_context) GTEST_SKIP() << "no GL context";
  test_support::GameRecords records;
  app->world.windows.book.show(game::book::BookContent{});
  auto frame = mail_book_frame(*app);
  (void)app->world.windows.book.build(frame, records.data());
  const auto picture = testing::render_ui_frame(*app, std::move(frame));
  testing::expect_rgb(picture.rgb(400, 300), {245, 245, 219});
}

}  // namespace
}  // namespace kelvanor::client_core
