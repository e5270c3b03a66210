// The launcher's real loop in a hidden window under Xvfb (Mesa llvmpipe),
// against the update server of the test process; pixels are read back.
#include <merovance/window.hpp>

#include "update_fixture.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

namespace window_test {
namespace {

using merovance::LauncherApp;
using merovance::LauncherWindow;
using merovance::Rect;
using merovance::testing::sample_manifest;
using merovance::testing::write_text;
namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

Rgb pixel(const merovance::Image& image, int x, int y) {
  const auto at = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

bool near(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

constexpr Rgb kPanel{11, 17, 20};

// SDL's video stays up from the first window to the end of the process, as
// in the program: closing it unloads the display libraries SDL loaded, and
// what their globals held would then count as leaked.
class KeepVideo : public ::testing::Environment {
 public:
  void SetUp() override { SDL_InitSubSystem(SDL_INIT_VIDEO); }
};
[[maybe_unused]] auto* const kKeepVideo = ::testing::AddGlobalTestEnvironment(new KeepVideo);

class LauncherWindowTest : public ::testing::Test, public merovance::testing::UpdateFixture {
 protected:
  void SetUp() override {
    auto created = LauncherWindow::create({true});
    ASSERT_TRUE(created.has_value()) << to_string(created.error());
    window_ = std::move(*created);
    window_->keep_frames(true);
  }

  void TearDown() override {
    // The run's thread must be gone before the server it talks to.
    app_.reset();
  }

  void start() { app_ = std::make_unique<LauncherApp>(LauncherApp::update_worker(options())); }

  // One frame, woken at once even when the app would wait for input.
  void frame() {
    window_->wake();
    ASSERT_TRUE(window_->run_frame(*app_));
  }

  void run_until_idle() {
    for (int i = 0; i < 2000 && app_->busy; ++i) ASSERT_TRUE(window_->run_frame(*app_));
    ASSERT_FALSE(app_->busy);
    frame();
  }

  // Moves the pointer onto the button, presses and releases it.
  void click(const Rect& button) {
    for (const bool down : {false, true, false}) {
      window_->set_pointer(LauncherWindow::Pointer{button.center_x(), button.center_y(), down});
      frame();
    }
    window_->set_pointer(std::nullopt);
  }

  // A manifest whose client program is `program`, published behind a gate.
  void publish_with_client(const std::string& program, bool hold) {
    auto manifest = sample_manifest();
    manifest.launch = "bin/client.sh";
    manifest.files = {serve("bin/client.sh", program)};
    publish(manifest);
    if (hold) {
      auto response = merovance::testing::respond(merovance::testing::manifest_json(manifest));
      response.hold = true;
      server.set("/client-manifest.json", response);
    }
  }

  std::unique_ptr<LauncherWindow> window_;
  std::unique_ptr<LauncherApp> app_;
};

TEST_F(LauncherWindowTest, FollowsARunToTheReadyStateAndStartsTheClient) {
  publish_with_client("#!/bin/sh\npwd > started.tmp && mv started.tmp started.txt\n", true);
  start();
  frame();
  EXPECT_TRUE(app_->busy);
  EXPECT_EQ(app_->event_wait_ms(), 80);
  EXPECT_FALSE(app_->drawn.play_button.has_value());
  EXPECT_FALSE(app_->drawn.retry_button.has_value());
  ASSERT_TRUE(app_->drawn.progress_bar.has_value());
  const auto& running = window_->last_frame();
  ASSERT_EQ(running.width, 620);
  ASSERT_EQ(running.height, 390);
  EXPECT_TRUE(near(pixel(running, 3, 386), kPanel));

  server.release();
  run_until_idle();
  EXPECT_EQ(app_->status, "Tudo pronto para jogar.");
  EXPECT_TRUE(contains(app_->drawn.texts, "Tudo pronto para jogar."));
  EXPECT_TRUE(contains(app_->drawn.texts, "Versão 1.2"));
  EXPECT_FALSE(app_->drawn.retry_button.has_value());
  ASSERT_TRUE(app_->drawn.play_button.has_value());
  const Rect play = *app_->drawn.play_button;
  EXPECT_EQ(play.width, 150.0F);
  EXPECT_EQ(play.height, 42.0F);
  const auto& ready = window_->last_frame();
  EXPECT_TRUE(near(pixel(ready, 3, 386), kPanel));
  EXPECT_FALSE(
      near(pixel(ready, static_cast<int>(play.x) + 3, static_cast<int>(play.y) + 3), kPanel))
      << "the button is drawn where ImGui placed it";
  EXPECT_TRUE(
      near(pixel(ready, static_cast<int>(play.x) - 3, static_cast<int>(play.center_y())), kPanel));

  click(play);
  EXPECT_FALSE(app_->error.has_value()) << *app_->error;
  const auto marker = game() / "bin/started.txt";
  for (int i = 0; i < 1000 && !fs::exists(marker); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(fs::exists(marker));
  EXPECT_EQ(merovance::testing::read_text(marker), fs::canonical(game() / "bin").string() + "\n");
}

TEST_F(LauncherWindowTest, AFailedRunOffersTheRetry) {
  start();  // nothing published: the manifest is refused
  run_until_idle();
  EXPECT_EQ(app_->status, "A atualização não foi concluída.");
  EXPECT_TRUE(contains(app_->drawn.texts, "A atualização não foi concluída."));
  EXPECT_FALSE(app_->drawn.play_button.has_value());
  ASSERT_TRUE(app_->drawn.retry_button.has_value());
  ASSERT_TRUE(app_->drawn.error_text.has_value());

  // Somewhere in the error line a glyph is drawn in its full colour.
  const auto& image = window_->last_frame();
  const Rect line = *app_->drawn.error_text;
  bool red = false;
  for (int y = static_cast<int>(line.y); y < static_cast<int>(line.y + line.height) && !red; ++y) {
    for (int x = static_cast<int>(line.x); x < static_cast<int>(line.x + line.width) && !red; ++x) {
      red = near(pixel(image, x, y), Rgb{255, 145, 135});
    }
  }
  EXPECT_TRUE(red);

  publish_with_client("#!/bin/sh\n", false);
  click(*app_->drawn.retry_button);
  EXPECT_TRUE(app_->busy);
  run_until_idle();
  EXPECT_EQ(app_->status, "Tudo pronto para jogar.");
  EXPECT_FALSE(app_->error.has_value());
}

TEST_F(LauncherWindowTest, AClientThatIsNoProgramShowsBothButtons) {
  publish_with_client(std::string("\x7f\x01\x02 not a program \xff", 19), false);
  start();
  run_until_idle();
  ASSERT_TRUE(app_->drawn.play_button.has_value());
  click(*app_->drawn.play_button);
  frame();
  ASSERT_TRUE(app_->error.has_value());
  EXPECT_TRUE(app_->error->starts_with("Não foi possível abrir o jogo: ")) << *app_->error;
  EXPECT_EQ(app_->status, "Tudo pronto para jogar.");
  EXPECT_TRUE(app_->drawn.play_button.has_value());
  EXPECT_TRUE(app_->drawn.retry_button.has_value());
  EXPECT_TRUE(contains(app_->drawn.texts, "Versão 1.2"));
}

TEST_F(LauncherWindowTest, AQuickClickAndWhatItChangesShowWithoutFurtherInput) {
  publish_with_client(std::string("\x7f\x01\x02 not a program \xff", 19), false);
  start();
  run_until_idle();
  ASSERT_TRUE(app_->drawn.play_button.has_value());
  const Rect play = *app_->drawn.play_button;
  window_->set_pointer(LauncherWindow::Pointer{play.center_x(), play.center_y(), false});
  frame();

  // A press and a release in one batch, as a touchpad tap or a synthetic
  // click delivers them.
  for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<Sint32>(play.center_x());
    event.button.y = static_cast<Sint32>(play.center_y());
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  // The loop runs on its own from here: the failed start shows without
  // another event. A loop that waits for input instead is woken after 3 s,
  // and that counts as a failure.
  bool waited = false;
  for (int i = 0; i < 6 && !app_->drawn.error_text && !waited; ++i) {
    std::atomic<bool> drawn{false};
    std::thread watchdog([&] {
      for (int t = 0; t < 300 && !drawn; ++t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (!drawn) {
        waited = true;
        window_->wake();
      }
    });
    ASSERT_TRUE(window_->run_frame(*app_));
    drawn = true;
    watchdog.join();
  }
  window_->set_pointer(std::nullopt);
  EXPECT_FALSE(waited) << "the loop waited for input";
  ASSERT_TRUE(app_->error.has_value());
  EXPECT_TRUE(app_->drawn.error_text.has_value());
  EXPECT_TRUE(contains(app_->drawn.texts, *app_->error));
  EXPECT_EQ(app_->event_wait_ms(), -1) << "idle again once the change is drawn";
}

TEST_F(LauncherWindowTest, AnErrorWithControlCharactersIsShownWhole) {
  auto manifest = sample_manifest();
  manifest.files = {serve(std::string("x\0.grf", 6), "content")};
  publish(manifest);
  start();
  run_until_idle();
  const std::string shown = "falha atualizando x\\0.grf: caminho inválido no manifesto";
  EXPECT_EQ(app_->error, shown);
  EXPECT_TRUE(contains(app_->drawn.texts, shown));
}

TEST(LauncherIcon, DecodesToTheDrawnLetter) {
  const auto icon = merovance::decode_icon();
  ASSERT_TRUE(icon.has_value());
  ASSERT_EQ(icon->width, 1254);
  ASSERT_EQ(icon->height, 1254);
  const auto at = [&](int x, int y) {
    const auto i = (static_cast<std::size_t>(y) * 1254 + x) * 4;
    return std::array<int, 4>{icon->rgba[i], icon->rgba[i + 1], icon->rgba[i + 2],
                              icon->rgba[i + 3]};
  };
  EXPECT_EQ(at(0, 0)[3], 0) << "rounded corner";
  EXPECT_EQ(at(627, 60), (std::array<int, 4>{11, 17, 20, 255})) << "background";
  EXPECT_EQ(at(280, 627), (std::array<int, 4>{224, 186, 104, 255})) << "left stroke of the M";
}

}  // namespace
}  // namespace window_test
