#include <kelvanor/client_core/app.hpp>
#include <kelvanor/test_support/fake_audio_output.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/ui_component/game/item_info_window.hpp>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace kelvanor::client_core {
namespace {

using namespace std::chrono_literals;
using client::config::Config;
using client::config::LoginServer;

// A monotonic clock the test moves by hand.
struct ManualClock {
  std::shared_ptr<Clock::time_point> now =
      std::make_shared<Clock::time_point>(Clock::time_point{} + 1h);
  MonotonicNow fn() const {
    return [now = now] { return *now; };
  }
  void advance(Clock::duration by) const { *now += by; }
};

Config no_archive_config() {
  Config config = Config::default_();
  config.grf_paths.clear();
  return config;
}

TEST(Xorshift32, DrawsTheSameSequenceFromTheSeed) {
  Xorshift32 a;
  Xorshift32 b;
  EXPECT_EQ(a.next(), 0x87985AA5U);
  EXPECT_EQ(a.next(), 0x155B24A3U);
  EXPECT_EQ(a.next(), 0x4820F4C4U);
  for (int i = 0; i < 3; ++i) (void)b.next();
  EXPECT_EQ(a.state, b.state);
}

TEST(AppPacing, FirstWakeIsDueAtOnceButRequestsNoRedrawBeforeTheWindow) {
  const ManualClock clock;
  auto app = App::create(no_archive_config(), audio::SoundManager::disabled(), clock.fn());
  EventLoop loop;
  app->about_to_wait(loop);
  EXPECT_FALSE(app->view.redraw_requested);
  ASSERT_TRUE(loop.wait_until().has_value());
  EXPECT_EQ(*loop.wait_until(), *clock.now + kFramePeriod);
}

// Cases: (time passed since the last release, whether a frame is due and
// when the next one is due counted from the wake).
TEST(AppPacing, NextFrameCountsFromTheReleaseWithoutCatchUp) {
  const ManualClock clock;
  auto app = App::create(no_archive_config(), audio::SoundManager::disabled(), clock.fn());
  EventLoop loop;
  app->about_to_wait(loop);  // first frame released at t0
  const auto t0 = *clock.now;

  // Early wake: sleep on to the same deadline.
  clock.advance(5ms);
  app->about_to_wait(loop);
  EXPECT_EQ(*loop.wait_until(), t0 + kFramePeriod);
  EXPECT_EQ(app->time.next_frame, t0 + kFramePeriod);

  // A frame that took 40 ms: the next is due 16.667 ms after this wake.
  clock.advance(35ms);
  app->about_to_wait(loop);
  EXPECT_EQ(app->time.next_frame, t0 + 40ms + kFramePeriod);
  EXPECT_EQ(*loop.wait_until(), t0 + 40ms + kFramePeriod);
}

TEST(LoginBackground, SubSecondNanosecondsModuloTheCount) {
  const std::vector<std::string> three{"a.bmp", "b.bmp", "c.bmp"};
  const auto at = [](std::int64_t seconds, std::int64_t nanos) {
    return std::chrono::system_clock::time_point{} +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(
               std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanos));
  };
  struct Case {
    std::int64_t seconds;
    std::int64_t nanos;
    const char* expected;
  };
  for (const auto& c : std::vector<Case>{{1700000000, 0, "a.bmp"},
                                         {1700000000, 1000, "b.bmp"},
                                         {1700000001, 2000, "c.bmp"},
                                         {5, 999'999'000, "a.bmp"},
                                         {-3, 0, "a.bmp"}}) {
    EXPECT_EQ(pick_login_background(three, at(c.seconds, c.nanos)), c.expected)
        << c.seconds << "s " << c.nanos << "ns";
  }
  EXPECT_EQ(pick_login_background({}, at(1, 1)), std::nullopt);
}

TEST(InterfaceScale, SettingOverridesTheWindowScale) {
  EXPECT_FLOAT_EQ(interface_scale(150.0F, 2.0F), 1.5F);
  EXPECT_FLOAT_EQ(interface_scale(0.0F, 2.0F), 2.0F);
  EXPECT_FLOAT_EQ(interface_scale(-10.0F, 1.25F), 1.25F);
}

TEST(AppStart, SoundVolumesFollowTheSwitches) {
  Config config = no_archive_config();
  config.bgm_enabled = false;
  config.bgm_volume = 0.7F;
  config.sfx_volume = 0.3F;
  config.custom.sound.stereo = false;
  test_support::FakeAudioHost host;
  const auto app = App::create(config, open_sound_manager(config, host));
  const auto& mixer = app->assets.sound.mixer();
  ASSERT_TRUE(mixer);
  std::lock_guard lock(mixer->mutex);
  EXPECT_EQ(mixer->core.bgm_volume, 0.0F);
  EXPECT_EQ(mixer->core.sfx_volume, 0.3F);
  EXPECT_FALSE(mixer->core.stereo);
}

// Per number of login servers: the first screen, the packet version handed
// to the network thread and the list window.
TEST(AppStart, FirstScreenAndPacketVersionFollowTheLoginServers) {
  struct Case {
    std::vector<LoginServer> servers;
    std::uint8_t screen;
    packets::PacketVer packetver;
    bool list_window;
  };
  const std::vector<Case> cases{
      {{}, screen::kLogin, 0, false},
      {{{"Solo", "10.0.0.1", 6900, 20180620}}, screen::kLogin, 20180620, false},
      {{{"First", "10.0.0.1", 6900, 20120410}, {"Second", "example.org", 7000, 20180620}},
       screen::kLoginServerList,
       20120410,
       true},
  };
  for (const auto& c : cases) {
    Config config = no_archive_config();
    config.login_servers = c.servers;
    auto app = App::create(config, audio::SoundManager::disabled());
    packets::PacketVer started_with = 99;
    app->network.body = [&](NetworkStart start) { started_with = start.packetver; };
    app->setup_initial_screen();
    EventLoop loop;
    app->spawn_network(loop);
    app->network.thread.reset();  // joined

    EXPECT_EQ(app->game.game_state.session.screen, c.screen) << c.servers.size();
    EXPECT_EQ(app->network.packet_version, c.packetver);
    EXPECT_EQ(started_with, c.packetver);
    EXPECT_EQ(app->screens.selected_login_server, 0U);
    ASSERT_EQ(app->screens.login_server_list_window.has_value(), c.list_window);
    if (c.list_window) {
      const auto& list = *app->screens.login_server_list_window;
      EXPECT_EQ(list.selection, 0U);
      ASSERT_EQ(list.entries.size(), 2U);
      EXPECT_EQ(list.entries[1].name, "Second");
      EXPECT_EQ(list.entries[1].address, "example.org:7000");
      EXPECT_FALSE(list.has_grf_textures);
    }
    EXPECT_FALSE(loop.exiting());
  }
}

// Cases: (focused, play when unfocused) → sound paused.
TEST(AppFocus, LosingFocusPausesTheSoundUnlessItMayPlayOn) {
  struct Case {
    bool focused;
    bool play_when_unfocused;
    bool paused;
  };
  for (const Case c : {Case{false, false, true}, Case{false, true, false}, Case{true, false, false},
                       Case{true, true, false}}) {
    Config config = no_archive_config();
    config.custom.sound.play_when_unfocused = c.play_when_unfocused;
    auto app = App::create(config, audio::SoundManager::disabled());
    EventLoop loop;
    app->window_event(loop, window_event::Focused{!c.focused});
    app->window_event(loop, window_event::Focused{c.focused});
    EXPECT_EQ(app->screens.window_focused, c.focused);
    EXPECT_EQ(app->assets.sound.paused(), c.paused) << c.focused << " " << c.play_when_unfocused;
  }
}

TEST(AppAudio, OnlyTheRemovalOfItsOwnOutputDeviceIsAStreamError) {
  test_support::LogCapture log;
  test_support::FakeAudioHost host;
  host.device_id = 5;
  const Config config = no_archive_config();
  auto app = App::create(config, open_sound_manager(config, host));
  EventLoop loop;
  app->window_event(loop, window_event::AudioDeviceRemoved{6});
  EXPECT_TRUE(log.texts(spdlog::level::warn).empty());
  app->window_event(loop, window_event::AudioDeviceRemoved{5});
  EXPECT_EQ(log.texts(spdlog::level::warn),
            std::vector<std::string>{"audio stream error: audio device removed"});
  EXPECT_TRUE(app->assets.sound.enabled());
}

TEST(AppStart, EffectQueueFollowsTheEffectsSwitch) {
  for (const bool shown : {true, false}) {
    Config config = no_archive_config();
    config.show_skill_effects = shown;
    EXPECT_EQ(App::create(config, audio::SoundManager::disabled())->world.effect_queue.enabled,
              shown);
  }
}

TEST(AppStart, SavedWindowPositionsComeFromTheLayout) {
  Config config = no_archive_config();
  config.window_state[800] = {{12.0F, 34.0F}, true, false};
  const auto app = App::create(config, audio::SoundManager::disabled());
  ASSERT_EQ(app->screens.saved_window_positions.count(800), 1U);
  EXPECT_EQ(app->screens.saved_window_positions.at(800), (ui_core::Vec2{12.0F, 34.0F}));
}

TEST(AppStart, ItemInfoTitleWrapFollowsTheSetting) {
  for (const bool wrap : {true, false}) {
    Config config = no_archive_config();
    config.custom.window.wrap_item_info_title = wrap;
    EXPECT_EQ(
        App::create(config, audio::SoundManager::disabled())->world.windows.item_info.wrap_title,
        wrap);
  }
}

}  // namespace
}  // namespace kelvanor::client_core
