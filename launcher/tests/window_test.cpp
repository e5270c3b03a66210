// The launcher's real loop in its window on an X server of the test's own
// (Mesa llvmpipe), against the update server of the test process: the
// window is clicked through XTest and read back through the X server.
#include <kelvanor/test_support/x_display.hpp>
#include <merovance/window.hpp>

#include "buttons.hpp"
#include "update_fixture.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace window_test {
namespace {

using kelvanor::test_support::Capture;
using kelvanor::test_support::colors_close;
using kelvanor::test_support::PrivateXServer;
using kelvanor::test_support::Rgba;
using kelvanor::test_support::XDriver;
using merovance::LauncherApp;
using merovance::LauncherWindow;
using merovance::testing::find_buttons;
using merovance::testing::focus_drawn;
using merovance::testing::hovered;
using merovance::testing::Rect;
using merovance::testing::sample_manifest;
using merovance::testing::scrolls;
using merovance::testing::shows_error_text;
using merovance::testing::write_text;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr Rgba kPanel{11, 17, 20, 255};

// The filled part of the progress bar: the longest run of the bar's fill
// colour in any row.
int bar_fill(const Capture& capture) {
  constexpr Rgba kFill{230, 179, 0, 255};
  int widest = 0;
  for (int y = 0; y < capture.height; ++y) {
    int run = 0;
    for (int x = 0; x < capture.width; ++x) {
      run = colors_close(capture.at(x, y), kFill, 3) ? run + 1 : 0;
      widest = std::max(widest, run);
    }
  }
  return widest;
}

// Renames `other` over `client` as soon as someone opens `client`: when
// "Jogar" has opened the client to check it, before it is started.
class SwapWhenOpened {
 public:
  SwapWhenOpened(const fs::path& client, const fs::path& other)
      : watch_(::inotify_init1(IN_CLOEXEC)) {
    if (watch_ < 0 || ::inotify_add_watch(watch_, client.c_str(), IN_OPEN) < 0) return;
    thread_ = std::thread([this, client, other] {
      pollfd ready{watch_, POLLIN, 0};
      if (::poll(&ready, 1, 30000) != 1) return;
      fs::rename(other, client);
    });
  }
  SwapWhenOpened(const SwapWhenOpened&) = delete;
  SwapWhenOpened& operator=(const SwapWhenOpened&) = delete;
  ~SwapWhenOpened() {
    if (thread_.joinable()) thread_.join();
    if (watch_ >= 0) ::close(watch_);
  }

 private:
  int watch_;
  std::thread thread_;
};

// Makes a loop that waits for input go on, as any event does.
void wake_loop() {
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
}

// The windows of these tests stand on an X server of their own, so that no
// other program's window covers them or takes their clicks. SDL's video
// stays up from the first window to the end of the process, as in the
// program: closing it unloads the display libraries SDL loaded, and what
// their globals held would then count as leaked.
class WindowDisplay : public ::testing::Environment {
 public:
  static const PrivateXServer& get() {
    if (!server_) {
      server_ = std::make_unique<PrivateXServer>(1280, 1024, 60s);
      if (server_->ok()) {
        ::setenv("DISPLAY", server_->display().c_str(), 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
      }
    }
    return *server_;
  }
  void TearDown() override { server_.reset(); }

 private:
  static inline std::unique_ptr<PrivateXServer> server_;
};
[[maybe_unused]] auto* const kWindowDisplay =
    ::testing::AddGlobalTestEnvironment(new WindowDisplay);

class LauncherWindowTest : public ::testing::Test, public merovance::testing::UpdateFixture {
 protected:
  void SetUp() override {
    const auto& display = WindowDisplay::get();
    ASSERT_TRUE(display.ok()) << "no Xvfb";
    auto created = LauncherWindow::create();
    ASSERT_TRUE(created.has_value()) << to_string(created.error());
    window_ = std::move(*created);
    x_ = std::make_unique<XDriver>(display.display());
    ASSERT_TRUE(x_->ok());
  }

  void TearDown() override {
    // The run's thread must be gone before the server it talks to.
    app_.reset();
  }

  void start(LauncherApp::Worker worker) {
    app_ = std::make_unique<LauncherApp>(std::move(worker));
    ASSERT_TRUE(frames_until([&] { return x_->find_window(::getpid()); })) << "no window";
  }
  void start() { start(LauncherApp::update_worker(options())); }

  // Frames, each woken at once, until `done` holds; false when it does not
  // within 30 s.
  bool frames_until(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      wake_loop();
      if (!window_->run_frame(*app_)) return false;
    }
    return true;
  }
  void frames_for(std::chrono::milliseconds period) {
    const auto end = std::chrono::steady_clock::now() + period;
    frames_until([&] { return std::chrono::steady_clock::now() >= end; });
  }

  void run_until_idle() {
    ASSERT_TRUE(frames_until([&] { return !app_->busy; }));
  }

  // What the window shows once `done` holds for it (or after 30 s).
  Capture shown_when(const std::function<bool(const Capture&)>& done) {
    Capture shown;
    frames_until([&] {
      shown = x_->capture();
      return !shown.empty() && done(shown);
    });
    return shown;
  }
  // What the window shows of a state that has stood for a few frames.
  Capture shown_now() {
    frames_for(200ms);
    return x_->capture();
  }
  // The buttons once `count` of them show, in the same places in two
  // pictures running: a window just resized lays itself out again over a
  // frame or two, and a click must go where the button stays.
  std::vector<Rect> buttons(std::size_t count, int width = 0, int height = 0) {
    std::vector<Rect> before;
    std::vector<Rect> found;
    shown_when([&](const Capture& c) {
      if ((width != 0 && c.width != width) || (height != 0 && c.height != height)) return false;
      before = std::exchange(found, find_buttons(c));
      return found.size() == count && found == before;
    });
    return found;
  }

  // A click through the X server: the pointer onto the button's centre,
  // frames until the window draws the button under the pointer (so that it
  // has seen the pointer there), then a press and a release in one batch.
  void click(const Rect& button) {
    x_->move_to(button.center_x(), button.center_y());
    shown_when([&](const Capture& c) { return hovered(c, button); });
    x_->click();
  }

  // A manifest whose client program is `program` at `launch`, published
  // behind a gate.
  void publish_with_client(const std::string& program, bool hold,
                           const std::string& launch = "bin/client.sh") {
    auto manifest = sample_manifest();
    manifest.launch = launch;
    manifest.files = {serve(launch, program)};
    publish(manifest);
    if (hold) {
      auto response = merovance::testing::respond(merovance::testing::manifest_json(manifest));
      response.hold = true;
      server.set("/client-manifest.json", response);
    }
  }

  std::unique_ptr<LauncherWindow> window_;
  std::unique_ptr<XDriver> x_;
  std::unique_ptr<LauncherApp> app_;
};

TEST_F(LauncherWindowTest, FollowsARunToTheReadyStateAndStartsTheClient) {
  publish_with_client("#!/bin/sh\npwd > started.tmp && mv started.tmp started.txt\n", true);
  start();
  EXPECT_TRUE(app_->busy);
  EXPECT_EQ(app_->event_wait_ms(), 80);
  const auto running = shown_now();
  ASSERT_EQ(running.width, 620);
  ASSERT_EQ(running.height, 390);
  EXPECT_TRUE(colors_close(running.at(3, 386), kPanel));
  EXPECT_TRUE(find_buttons(running).empty()) << "no button while the run is under way";

  server.release();
  run_until_idle();
  EXPECT_EQ(app_->status, "Tudo pronto para jogar.");
  EXPECT_EQ(app_->version, "1.2");
  const auto ready = buttons(1);
  ASSERT_EQ(ready.size(), 1U);
  const Rect play = ready[0];
  EXPECT_EQ(play.width, 150);
  EXPECT_EQ(play.height, 42);

  click(play);
  const auto marker = game() / "bin/started.txt";
  ASSERT_TRUE(frames_until([&] { return fs::exists(marker); }));
  EXPECT_FALSE(app_->error.has_value()) << *app_->error;
  EXPECT_EQ(merovance::testing::read_text(marker), fs::canonical(game() / "bin").string() + "\n");
}

TEST_F(LauncherWindowTest, AFailedRunOffersTheRetry) {
  start();  // nothing published: the manifest is refused
  run_until_idle();
  EXPECT_EQ(app_->status, "A atualização não foi concluída.");
  const auto failed = shown_when([](const Capture& c) { return find_buttons(c).size() == 1; });
  const auto shown = find_buttons(failed);
  ASSERT_EQ(shown.size(), 1U) << "the retry button alone";
  EXPECT_LT(shown[0].height, 42);
  EXPECT_TRUE(shows_error_text(failed, shown[0].y)) << "the error stands above the button";

  publish_with_client("#!/bin/sh\n", false);
  click(shown[0]);
  ASSERT_TRUE(frames_until([&] { return app_->status == "Tudo pronto para jogar."; }));
  EXPECT_FALSE(app_->error.has_value());
}

TEST_F(LauncherWindowTest, AClientThatIsNoProgramShowsBothButtons) {
  publish_with_client(std::string("\x7f\x01\x02 not a program \xff", 19), false);
  start();
  run_until_idle();
  const auto ready = buttons(1);
  ASSERT_EQ(ready.size(), 1U);
  click(ready[0]);
  ASSERT_TRUE(frames_until([&] { return app_->error.has_value(); }));
  EXPECT_TRUE(app_->error->starts_with("Não foi possível abrir o jogo: ")) << *app_->error;
  EXPECT_EQ(app_->status, "Tudo pronto para jogar.");
  EXPECT_EQ(app_->version, "1.2");
  const auto both = buttons(2);
  ASSERT_EQ(both.size(), 2U);
  EXPECT_EQ(both[0].width, 150) << "\"Jogar\" first";
  EXPECT_LT(both[1].height, 42) << "then \"Tentar novamente\"";
}

TEST_F(LauncherWindowTest, AQuickClickAndWhatItChangesShowWithoutFurtherInput) {
  publish_with_client(std::string("\x7f\x01\x02 not a program \xff", 19), false);
  start();
  run_until_idle();
  const auto ready = buttons(1);
  ASSERT_EQ(ready.size(), 1U);
  x_->move_to(ready[0].center_x(), ready[0].center_y());
  frames_for(300ms);
  ASSERT_EQ(app_->event_wait_ms(), -1);

  // A press and a release in one batch, as a touchpad tap delivers them.
  x_->click();
  // The loop runs on its own from here: the failed start shows without
  // another event. A loop that waits for input instead is woken after 3 s,
  // and that counts as a failure.
  bool waited = false;
  int frames_after_error = 0;
  for (int i = 0; i < 8 && frames_after_error < 1 && !waited; ++i) {
    if (app_->error) ++frames_after_error;
    std::atomic<bool> drawn{false};
    std::thread watchdog([&] {
      for (int t = 0; t < 300 && !drawn; ++t) std::this_thread::sleep_for(10ms);
      if (!drawn) {
        waited = true;
        wake_loop();
      }
    });
    ASSERT_TRUE(window_->run_frame(*app_));
    drawn = true;
    watchdog.join();
  }
  EXPECT_FALSE(waited) << "the loop waited for input";
  ASSERT_TRUE(app_->error.has_value());
  EXPECT_EQ(app_->event_wait_ms(), -1) << "idle again once the change is drawn";
  EXPECT_EQ(buttons(2).size(), 2U);
}

TEST_F(LauncherWindowTest, AnErrorWithControlCharactersIsShownWhole) {
  auto manifest = sample_manifest();
  manifest.files = {serve(std::string("x\0.grf", 6), "content")};
  publish(manifest);
  start();
  run_until_idle();
  EXPECT_EQ(app_->error, "falha atualizando x\\0.grf: caminho inválido no manifesto");
  const auto shown = shown_when([](const Capture& c) { return find_buttons(c).size() == 1; });
  EXPECT_TRUE(shows_error_text(shown, shown.height));
}

// However long the error, one frame draws it and the retry button stays
// inside the window, where a click reaches it. Texts the run builds come
// shortened; a text that is not (the last row) is drawn in a region that
// scrolls, down to the smallest window.
TEST_F(LauncherWindowTest, LongErrorsKeepTheRetryButtonInsideTheWindow) {
  const std::string long_path(20000, 'a');
  const std::string shortened_path = std::string(99, 'a') + "…" + std::string(100, 'a');
  struct Case {
    const char* name;
    std::function<void(LauncherWindowTest&)> publish;  // null: the run fails with `huge`
    std::function<void(const std::string& error)> check;
    std::pair<int, int> size;
  };
  const std::string huge = "falha: " + std::string(200000, 'x');
  const std::vector<Case> cases = {
      {"a 20,000-character path",
       [&](LauncherWindowTest& t) {
         auto manifest = sample_manifest();
         manifest.files = {t.serve(long_path, "content")};
         t.publish(manifest);
       },
       [&](const std::string& error) {
         const auto part = ".update/" + long_path + ".part";
         EXPECT_EQ(error, "falha atualizando " + shortened_path + ": " +
                              merovance::shorten_middle(part) + ": " +
                              std::error_code(ENAMETOOLONG, std::system_category()).message());
       },
       {620, 390}},
      {"a manifest ending inside a 20,000-character string",
       [](LauncherWindowTest& t) {
         t.server.set("/client-manifest.json",
                      merovance::testing::respond(R"({"schema": 1, "version": ")" +
                                                  std::string(20000, 'v')));
       },
       [](const std::string& error) {
         EXPECT_TRUE(error.starts_with("manifesto de atualização inválido: ")) << error;
         EXPECT_NE(error.find("'\"" + std::string(98, 'v') + "…" + std::string(100, 'v') + "'"),
                   std::string::npos)
             << error;
         EXPECT_LT(error.size(), 600U);
       },
       {620, 390}},
      {"a text drawn as it comes, at the smallest size",
       nullptr,
       [&](const std::string& error) { EXPECT_EQ(error, huge); },
       {520, 340}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto runs = std::make_shared<std::atomic<int>>(0);
    if (c.publish) {
      c.publish(*this);
      start();
    } else {
      start([runs, huge](std::stop_token, merovance::UiSender sender) {
        ++*runs;
        sender.send(merovance::UiMessage{merovance::UiMessage::Progress{"a", 5, 10}});
        sender.send(merovance::UiMessage{merovance::UiMessage::Failed{huge}});
      });
    }
    x_->resize(c.size.first, c.size.second);
    run_until_idle();
    ASSERT_TRUE(app_->error.has_value());
    c.check(*app_->error);

    const auto shown = shown_when([&](const Capture& capture) {
      return capture.width == c.size.first && capture.height == c.size.second &&
             find_buttons(capture).size() == 1;
    });
    ASSERT_EQ(shown.width, c.size.first);
    const auto found = find_buttons(shown);
    ASSERT_EQ(found.size(), 1U);
    const Rect retry = found[0];
    EXPECT_LT(retry.bottom(), shown.height) << "the whole button lies inside the window";
    EXPECT_TRUE(shows_error_text(shown, retry.y));

    const int before = server.total_requests();
    click(retry);
    ASSERT_TRUE(frames_until([&] {
      return app_->busy || *runs == 2 || server.total_requests() > before;
    })) << "the click started a new run";
    run_until_idle();
    app_.reset();
  }
}

// Keyboard alone: Tab and Shift+Tab move the focus between the buttons,
// drawn as a frame around the focused one; Enter and Space press it;
// Escape closes the window as its close box does.
TEST_F(LauncherWindowTest, TheKeyboardAloneReachesEveryButton) {
  publish_with_client(std::string("\x7f\x01\x02 not a program \xff", 19), false);
  start();
  run_until_idle();
  const auto ready = buttons(1);
  ASSERT_EQ(ready.size(), 1U);
  EXPECT_FALSE(focus_drawn(shown_now(), ready[0])) << "no focus before a key";

  x_->tap("Tab");
  auto shown = shown_when([&](const Capture& c) { return focus_drawn(c, ready[0]); });
  ASSERT_TRUE(focus_drawn(shown, ready[0])) << shown.save();
  x_->tap("Return");
  ASSERT_TRUE(frames_until([&] { return app_->error.has_value(); })) << "Enter pressed \"Jogar\"";
  EXPECT_TRUE(app_->error->starts_with("Não foi possível abrir o jogo: ")) << *app_->error;
  const auto both = buttons(2);
  ASSERT_EQ(both.size(), 2U);
  EXPECT_TRUE(focus_drawn(shown_now(), both[0])) << "the focus stays on \"Jogar\"";

  const auto focused = [&](std::size_t index) {
    return shown_when([&](const Capture& c) {
      return focus_drawn(c, both[index]) && !focus_drawn(c, both[1 - index]);
    });
  };
  x_->tap("Tab");
  shown = focused(1);
  EXPECT_TRUE(focus_drawn(shown, both[1]) && !focus_drawn(shown, both[0])) << shown.save();
  x_->tap_with("Shift_L", "Tab");
  shown = focused(0);
  EXPECT_TRUE(focus_drawn(shown, both[0]) && !focus_drawn(shown, both[1])) << shown.save();
  x_->tap("Tab");
  shown = focused(1);
  EXPECT_TRUE(focus_drawn(shown, both[1])) << shown.save();
  const int before = server.total_requests();
  x_->tap("space");
  ASSERT_TRUE(frames_until([&] { return server.total_requests() > before; }))
      << "Space pressed \"Tentar novamente\"";
  run_until_idle();

  x_->tap("Escape");
  bool open = true;
  for (int i = 0; i < 50 && open; ++i) {
    wake_loop();
    open = window_->run_frame(*app_);
  }
  EXPECT_FALSE(open) << "Escape closes the window";
}

// A double click on "Jogar" starts one client; a click after it starts
// another.
TEST_F(LauncherWindowTest, ADoubleClickStartsOneClient) {
  publish_with_client("#!/bin/sh\necho started >> starts.txt\n", false);
  start();
  run_until_idle();
  const auto ready = buttons(1);
  ASSERT_EQ(ready.size(), 1U);
  const auto starts = game() / "bin/starts.txt";
  const auto count = [&] {
    const auto text = merovance::testing::read_text(starts);
    return std::count(text.begin(), text.end(), '\n');
  };
  x_->move_to(ready[0].center_x(), ready[0].center_y());
  frames_for(300ms);
  x_->click();
  frames_for(120ms);
  x_->click();
  ASSERT_TRUE(frames_until([&] { return count() >= 1; }));
  frames_for(1s);
  EXPECT_EQ(count(), 1);

  x_->click();
  ASSERT_TRUE(frames_until([&] { return count() >= 2; }));
  frames_for(500ms);
  EXPECT_EQ(count(), 2);
}

// "Jogar" starts only the client the run verified: one replaced after the
// run, by other bytes or by a link, is refused with the reason, and
// nothing is started; one swapped for another program while "Jogar" checks
// it starts as verified. At the smallest window the reason shows whole,
// without scrolling, and "Jogar" stays where it was clicked.
TEST_F(LauncherWindowTest, PlayStartsOnlyTheVerifiedClient) {
  const merovance::testing::TempDir outside;
  const auto ran = outside / "ran.txt";
  const std::string other = "#!/bin/sh\necho ran >> " + ran.string() + "\n";
  write_text(outside / "other.sh", other);
  fs::permissions(outside / "other.sh", fs::perms::owner_all);
  struct Case {
    const char* name;
    // Changes the client after the run; null: swaps another program in
    // when "Jogar" opens it.
    std::function<void(const fs::path& client)> replace;
    std::string reason;  // empty: the verified client starts
  };
  const std::vector<Case> cases = {
      {"other bytes", [&](const fs::path& client) { write_text(client, other); },
       "o cliente foi alterado depois da verificação"},
      {"a link to a program outside the folder",
       [&](const fs::path& client) {
         fs::remove(client);
         fs::create_symlink(outside / "other.sh", client);
       },
       "o cliente está fora da pasta do jogo"},
      {"a link to the verified bytes",
       [&](const fs::path& client) {
         fs::rename(client, client.parent_path() / "real.sh");
         fs::create_symlink("real.sh", client);
       },
       "o cliente é um link simbólico"},
      {"the verified bytes that others may write",
       [&](const fs::path& client) { ASSERT_EQ(::chmod(client.c_str(), 0666), 0); },
       "o cliente pode ser alterado por outros usuários"},
      {"another program swapped in after the check", nullptr, ""},
  };
  // Large enough that the check takes a while: the swap lands inside it. At
  // a path long enough that the reason takes two lines.
  const std::string launch = "bin/linux-x86_64/release/kelvanor-client";
  const auto folder = game() / "bin/linux-x86_64/release";
  publish_with_client(
      "#!/bin/sh\necho started >> started.txt\nexit 0\n" + std::string(4 << 20, '#') + "\n", false,
      launch);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(game() / "bin");
    start();
    x_->resize(520, 340);
    run_until_idle();
    ASSERT_TRUE(app_->client_path.has_value()) << app_->error.value_or("");
    const auto ready = buttons(1, 520, 340);
    ASSERT_EQ(ready.size(), 1U);
    std::unique_ptr<SwapWhenOpened> swap;
    if (c.replace) {
      c.replace(*app_->client_path);
    } else {
      fs::copy_file(outside / "other.sh", folder / "other.sh");
      swap = std::make_unique<SwapWhenOpened>(*app_->client_path, folder / "other.sh");
    }
    click(ready[0]);
    if (c.reason.empty()) {
      ASSERT_TRUE(frames_until([&] { return fs::exists(folder / "started.txt"); }));
      swap.reset();
      frames_for(500ms);
      EXPECT_FALSE(app_->error.has_value()) << *app_->error;
      EXPECT_EQ(merovance::testing::read_text(*app_->client_path), other) << "swapped in";
      EXPECT_FALSE(fs::exists(ran));
      app_.reset();
      continue;
    }
    ASSERT_TRUE(frames_until([&] { return app_->error.has_value(); })) << "refused";
    EXPECT_EQ(*app_->error, "Não foi possível abrir o jogo: " + c.reason + ": " + launch);
    const auto both = buttons(2);
    ASSERT_EQ(both.size(), 2U);
    const auto shown = shown_now();
    EXPECT_LT(both[0].bottom(), shown.height) << "\"Jogar\" inside the window";
    EXPECT_EQ(both[0], ready[0]) << "\"Jogar\" where it stood before the reason showed";
    EXPECT_TRUE(shows_error_text(shown, both[0].y)) << shown.save();
    EXPECT_FALSE(scrolls(shown)) << "the reason needs no scrolling: " << shown.save();
    EXPECT_FALSE(fs::exists(ran));
    EXPECT_FALSE(fs::exists(folder / "started.txt"));
    app_.reset();
  }
}

// The bar stands full only for a run that ended well: also when every file
// was current, never after a failure, not even one whose download arrived
// whole and was then discarded.
TEST_F(LauncherWindowTest, TheBarStandsFullOnlyForARunThatEndedWell) {
  const std::string program = "#!/bin/sh\n";
  struct Case {
    const char* name;
    std::function<void()> setup;
    bool ends_well;
  };
  const Case cases[] = {
      {"every file current", [&] { write_text(game() / "bin/client.sh", program); }, true},
      {"a download whose SHA-256 does not match",
       [&] {
         fs::remove_all(game() / "bin");
         auto manifest = sample_manifest();
         manifest.launch = "bin/client.sh";
         manifest.files = {serve("bin/client.sh", program)};
         manifest.files[0].sha256 = std::string(64, '0');
         publish(manifest);
       },
       false},
  };
  publish_with_client(program, false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.setup();
    start();
    run_until_idle();
    EXPECT_EQ(app_->client_path.has_value(), c.ends_well) << app_->error.value_or("");
    const auto shown = shown_when([](const Capture& now) { return find_buttons(now).size() == 1; });
    if (c.ends_well) {
      EXPECT_EQ(app_->total, 0U) << "nothing was downloaded";
      EXPECT_GE(bar_fill(shown), shown.width - 2 * 8 - 2) << shown.save();
    } else {
      EXPECT_EQ(app_->downloaded, app_->total) << "the download arrived whole";
      EXPECT_EQ(bar_fill(shown), 0) << shown.save();
      EXPECT_EQ(app_->progress_count(), "") << "no count beside the empty bar";
    }
    app_.reset();
  }
}

// A run that ended well with something to say of the game folder says it
// between the bar and "Jogar", which keeps its place; without, nothing
// stands there.
TEST_F(LauncherWindowTest, ANoticeOfAFinishedRunShowsAboveJogar) {
  // The rows under the bar's last row and above `play` that hold anything
  // but the panel.
  const auto rows_written = [](const Capture& shown, const Rect& play) {
    constexpr Rgba kFill{230, 179, 0, 255};
    int below_bar = 0;
    for (int y = 0; y < play.y; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        if (colors_close(shown.at(x, y), kFill, 3)) {
          below_bar = y + 1;
          break;
        }
      }
    }
    int written = 0;
    for (int y = below_bar; y < play.y - 4; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        if (!colors_close(shown.at(x, y), kPanel, 8)) {
          ++written;
          break;
        }
      }
    }
    return written;
  };
  std::optional<Rect> play_without;
  // None, one, and the three a run may give, one line each.
  const std::string kept =
      "config.json pertencia a root e este usuário não podia lê-lo: foi guardado em "
      "config.json.merovance-kept-0123456789abcdef, e um novo foi feito com o servidor do "
      "manifesto; sudo chown 1000:1000 -- '/home/ana/jogo/config.json.merovance-kept-"
      "0123456789abcdef' devolve o antigo a você";
  const std::string left =
      "o launcher não conseguiu remover o que pôs de lado na pasta do jogo, que ainda ocupa "
      "espaço: .merovance-aside-0123456789abcdef; para liberá-lo: sudo rm -rf -- "
      "'/home/ana/jogo/'.merovance-aside-*";
  const std::string disk =
      "outros usuários podem segurar a trava do launcher: monte o disco com umask=077";
  for (const std::string& notice : {std::string(), disk, disk + "\n" + kept + "\n" + left}) {
    SCOPED_TRACE(notice.empty() ? "without" : notice);
    start([this, notice](std::stop_token, merovance::UiSender sender) {
      sender.send(merovance::UiMessage{merovance::UiMessage::Finished{
          "1.2", game() / "client", game(), std::string(64, '0'), {}, {}, notice}});
    });
    run_until_idle();
    const auto ready = buttons(1);
    ASSERT_EQ(ready.size(), 1U);
    const auto shown = x_->capture();
    if (!notice.empty()) {
      EXPECT_GT(rows_written(shown, ready[0]), 5) << shown.save();
      ASSERT_TRUE(play_without.has_value());
      EXPECT_EQ(ready[0], *play_without) << "\"Jogar\" in its place";
    } else {
      EXPECT_EQ(rows_written(shown, ready[0]), 0) << shown.save();
      play_without = ready[0];
    }
    app_.reset();
  }
}

// A slow but live transfer shows that it moves: the bar fills as the bytes
// arrive, for the manifest and for a file alike.
TEST_F(LauncherWindowTest, TheBarFollowsASlowTransfer) {
  const std::string program = "#!/bin/sh\n" + std::string(6000, '#') + "\n";
  for (const bool slow_manifest : {true, false}) {
    SCOPED_TRACE(slow_manifest ? "manifest" : "file");
    auto manifest = sample_manifest();
    manifest.launch = "bin/client.sh";
    manifest.files = {serve("bin/client.sh", program)};
    publish(manifest);
    const auto listing = merovance::testing::manifest_json(manifest);
    auto response = merovance::testing::respond(slow_manifest ? listing : program);
    // About a second and a half.
    response.trickle = {response.body.size() / 30 + 1, 50ms};
    server.set(slow_manifest ? "/client-manifest.json"
                             : manifest.files[0].url.substr(manifest.files[0].url.find("/files/")),
               response);
    fs::remove_all(game() / "bin");
    start();
    std::vector<int> widths;
    bool drawn = false;  // the window shows the earlier run until the first frame
    ASSERT_TRUE(frames_until([&] {
      if (!std::exchange(drawn, true)) return false;
      if (!app_->busy) return true;
      const int width = bar_fill(x_->capture());
      if (width > 0 && (widths.empty() || width > widths.back())) widths.push_back(width);
      return false;
    }));
    EXPECT_GE(widths.size(), 3U) << "the bar moved while the bytes arrived";
    EXPECT_TRUE(app_->client_path.has_value()) << app_->error.value_or("");
    app_.reset();
  }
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
