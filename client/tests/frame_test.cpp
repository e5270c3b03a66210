#include "support/event_app.hpp"
#include "support/fake_effect_holder.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/frame.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/test_support/fake_audio_output.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/test_support/wav_writer.hpp>

#include "scene_fixture.hpp"
#include "support/map_archive.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvanor::client_core {
namespace {

using namespace std::chrono_literals;

// Cases: (fps before, step, fps after, dt).
TEST(FrameClock, SmoothsTheRateAndCapsTheStep) {
  struct Case {
    const char* what;
    float fps_before;
    Clock::duration step;
    float fps_after;
    float dt;
  };
  const Case cases[] = {
      {"first frame after a half-second start", 0.0F, 500ms, 2.0F, 0.1F},
      {"first frame at 50 Hz", 0.0F, 20ms, 50.0F, 0.02F},
      {"a steady frame blends a tenth in", 50.0F, 20ms, 50.0F, 0.02F},
      {"a late frame: real gap for the rate, capped step", 60.0F, 200ms, 54.5F, 0.1F},
      {"a clock going back counts as no time", 60.0F, -5ms, 60.0F, 0.0F},
  };
  for (const auto& c : cases) {
    const auto last = Clock::time_point{} + 1h;
    auto last_frame = last;
    float fps = c.fps_before;
    const auto step = advance_frame_clock(last_frame, last + c.step, fps);
    EXPECT_NEAR(fps, c.fps_after, 1e-3) << c.what;
    EXPECT_NEAR(step.dt, c.dt, 1e-6) << c.what;
    EXPECT_GE(step.raw, 0.0F) << c.what;
    EXPECT_EQ(last_frame, last + c.step) << c.what;
  }
}

// Right-aligned to end 140 pixels left of the right edge, never left of 0.
TEST(DebugLines, PlacedRightAlignedOneUnderAnother) {
  struct Case {
    std::size_t index;
    float width;
    float screen_width;
    float x;
    float y;
  };
  for (const Case c :
       {Case{0, 50.0F, 1280.0F, 1090.0F, 10.0F}, Case{4, 120.0F, 1280.0F, 1020.0F, 74.0F},
        Case{0, 50.0F, 100.0F, -50.0F, 10.0F}, Case{3, 80.0F, 100.0F, -80.0F, 58.0F}}) {
    const auto place = debug_line_place(c.index, c.width, c.screen_width);
    EXPECT_FLOAT_EQ(place.x, c.x) << c.index << " " << c.screen_width;
    EXPECT_FLOAT_EQ(place.y, c.y) << c.index << " " << c.screen_width;
  }
}

TEST(DebugLines, TextsOfTheFpsAndPingLines) {
  EXPECT_TRUE(debug_lines(false, 60.0F, false, {}, 0).empty());
  EXPECT_EQ(debug_lines(true, 59.6F, false, {}, 0), (std::vector<std::string>{"fps: 60"}));

  // Without a server clock the estimate is the local time.
  EXPECT_EQ(debug_lines(false, 0.0F, true, {}, 1234),
            (std::vector<std::string>{"net sync: no", "rtt: 0 ms (avg 0)", "server tick est: 1234",
                                      "offset: 0 ms"}));

  PingReading synced;
  synced.known = true;
  synced.compensate = true;
  synced.server_tick = 100000;
  synced.local_ms_at_sync = 1000;
  synced.last_rtt_ms = 40;
  synced.avg_rtt_ms = 37.6F;
  EXPECT_EQ(debug_lines(true, 30.0F, true, synced, 5000),
            (std::vector<std::string>{"fps: 30", "net sync: yes", "rtt: 40 ms (avg 38)",
                                      "server tick est: 103928", "offset: 98928 ms"}));
  // A server behind the local clock gives a negative offset.
  synced.compensate = false;
  synced.server_tick = 10;
  EXPECT_EQ(debug_lines(false, 0.0F, true, synced, 5000).back(), "offset: -990 ms");
}

// Each step of the frame sees what the steps before it left in the same
// frame: the events before the intents, the interface's intents before the
// end of the frame clears its input, the events before the updates that run
// the effects they spawn, and the effects' sounds before the sound queue is
// played.
TEST(Frame, EventsComeBeforeTheIntentsThatAnswerThem) {
  testing::EventApp t;
  t.push(game::event::MarriageProposed{"Bob", 66, 77});
  t.app->screens.pending_ui_events.push_back(
      GameEvent::make(game::event::AnswerMarriageProposal{0, 0, true}));
  t.app->run_frame(t.loop);
  EXPECT_EQ(t.sent_requests(), std::vector<std::vector<std::uint8_t>>{
                                   network::sender::build_marry_reply_packet(66, 77, 1)});
}

TEST(Frame, TheInterfacesIntentsAreCarriedOutBeforeItsInputIsCleared) {
  auto app = testing::windowed_app();
  app->screens.config.login_servers = {{"First", "10.0.0.1", 6900, 20120410},
                                       {"Second", "10.0.0.2", 6900, 20180620}};
  app->setup_initial_screen();
  auto [command_tx, command_rx] = common::make_channel<NetworkCommand>();
  auto [event_tx, event_rx] = common::make_channel<GameEvent>();
  app->network.game_channel.replace(std::move(command_tx), std::move(event_rx));
  ASSERT_TRUE(command_rx.drain().empty());
  // Enter on the server list chooses the selected server.
  app->screens.ui_context->enter_pressed = true;
  EventLoop loop;
  app->run_frame(loop);
  EXPECT_EQ(app->game.game_state.session.screen, screen::kLogin);
  const auto commands = command_rx.drain();
  ASSERT_EQ(commands.size(), 1U);
  const auto* version = std::get_if<network::command::SetPacketver>(&commands[0]);
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->packetver, 20120410U);
  EXPECT_FALSE(app->screens.ui_context->enter_pressed) << "the frame's end clears its keys";
}

TEST(Frame, EffectsOfTheFramesEventsRunAndSoundInTheSameFrame) {
  test_support::TempDir dir;
  auto files = testing::base_files();
  files["data/wav/levelup.wav"] = test_support::ramp_wav(20);
  files["data/wav/effect/angel.wav"] = test_support::ramp_wav(30);
  testing::EventApp t;
  auto& app = *t.app;
  app.assets.archive = testing::write_archive(dir.path() / "data.grf", files);
  testing::give_small_map(app);
  app.game.game_state.world.entities.insert(
      testing::standing_unit(7, game::EntityType::Player, 0, 0, 0));
  testing::FakeEffects fx(app.assets.effect_holder);
  using models::enums::EffectId;
  fx.source().add_code_kind(EffectId::Angel);
  effects::sfx::SfxCue cue;
  cue.wave = "effect\\angel.wav";
  cue.placement = effects::sfx_placement::Interface{0.0F};
  fx.source().cues[EffectId::Angel] = {cue};

  // A base level-up: its own sound, and an effect whose cue is a sound.
  t.push(game::event::OldEffectShown{7, 0});
  app.run_frame(t.loop);

  std::vector<std::size_t> playing;
  const auto& mixer = app.assets.sound.mixer();
  std::lock_guard lock(mixer->mutex);
  for (const auto& voice : mixer->core.voices()) {
    if (voice.sound) playing.push_back(voice.sound->frames());
  }
  std::sort(playing.begin(), playing.end());
  EXPECT_EQ(playing, (std::vector<std::size_t>{20, 30}));
}

// The quit flag ends the loop after the frame, which still runs to its end;
// pending intents are taken.
TEST(Frame, QuitFlagEndsTheLoopAndPendingIntentsAreTaken) {
  auto app = testing::windowed_app();
  app->screens.pending_ui_events.push_back(
      GameEvent::from_kind(static_cast<game::event::GameEventKind>(0)));
  app->game.game_state.session.quit = true;
  app->screens.ui_context->right_pressed = true;
  EventLoop loop;
  app->run_frame(loop);
  EXPECT_TRUE(loop.exiting());
  EXPECT_TRUE(app->screens.pending_ui_events.empty());
  EXPECT_FALSE(app->screens.ui_context->right_pressed) << "the frame's end still ran";
}

// Effect sounds become world or interface requests of the sound queue, at
// their placement's depth and with "/" for the tables' backslash.
TEST(Frame, EffectSoundsJoinTheSoundQueue) {
  auto config = client::config::Config::default_();
  config.grf_paths.clear();
  auto app = App::create(config, audio::SoundManager::disabled());
  testing::FakeEffects fx(app->assets.effect_holder);
  using models::enums::EffectId;
  const struct {
    EffectId id;
    effects::SfxPlacement placement;
    const char* wave;
  } cues[] = {
      {EffectId::Hit1, effects::sfx_placement::World{}, "effect\\a.wav"},
      {EffectId::Hit2, effects::sfx_placement::WorldAtDepth{-150.0F}, "effect\\sub\\b.wav"},
      {EffectId::Hit3, effects::sfx_placement::Interface{-100.0F}, "c.wav"},
  };
  float x = 0.0F;
  for (const auto& c : cues) {
    effects::sfx::SfxCue cue;
    cue.wave = c.wave;
    cue.placement = c.placement;
    fx.source().cues[c.id] = {cue};
    x += 1.0F;
    fx.spawn(c.id, effects::attach::WorldPos{{x, 2, 3}});
  }
  app->assets.effect_holder.update(effects::FrameContext{std::nullopt, std::nullopt, 0.016F}, {},
                                   {});
  app->queue_effect_sounds();
  auto requests = app->world.sound_queue.drain();
  ASSERT_EQ(requests.size(), 3U);
  std::sort(requests.begin(), requests.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  EXPECT_EQ(requests[0].name, "c.wav");
  EXPECT_EQ(requests[0].placement, (game::sound::Placement{game::sound::Ui{-100.0F}}));
  EXPECT_EQ(requests[1].name, "effect/a.wav");
  EXPECT_EQ(requests[1].placement,
            (game::sound::Placement{game::sound::World{{1.0F, 2.0F, 3.0F}, 0.0F}}));
  EXPECT_EQ(requests[2].name, "effect/sub/b.wav");
  EXPECT_EQ(requests[2].placement,
            (game::sound::Placement{game::sound::World{{2.0F, 2.0F, 3.0F}, -150.0F}}));
  EXPECT_TRUE(app->assets.effect_holder.take_pending_sounds().empty());
}

// The frame's audio step over a town with a river sound at its centre and
// the player three cells from it; a hit sound 80 units to the player's
// right. Cases: whether the map is loaded, and what is heard of the hit.
TEST(Frame, AudioStepHearsTheWorldFromThePlayer) {
  struct Case {
    bool map_loaded;
    float hit_volume;
    float hit_pan;
    bool river_heard;
  };
  for (const Case c : {Case{true, 0.5F, 1.0F, true}, Case{false, 1.0F, 0.0F, false}}) {
    SCOPED_TRACE(c.map_loaded ? "map loaded" : "no map");
    test_support::TempDir dir;
    auto files = testing::base_files();
    test_support::map_files::RswSoundLayout river;
    river.file_name = "river.wav";
    river.volume = 1.0F;
    river.range = 100.0F;
    river.cycle = 4.0F;
    testing::add_map(files, "town", {1, 1, 1}, {0.3F, 0.3F, 0.3F}, {river});
    files["data/wav/river.wav"] = test_support::ramp_wav(20);
    files["data/wav/effect/hit.wav"] = test_support::ramp_wav(30);
    auto config = client::config::Config::default_();
    config.grf_paths.clear();
    auto app = App::create(config, test_support::open_fake_sound_manager());
    app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
    app->load_map("town");
    auto& state = app->game.game_state;
    state.world.entities.insert(game::Entity::new_player(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 0));
    state.world.entities.set_player_id(1);
    state.session.map_loaded = c.map_loaded;

    const auto player = state.session.coordinates->cell_to_world(3.5F, 3.5F);
    app->world.sound_queue.world_at_depth("effect\\hit.wav", {player.x + 80.0F, 0, player.z}, 0.0F);
    app->drain_sound_queue(0.016F);

    const auto& mixer = app->assets.sound.mixer();
    std::lock_guard lock(mixer->mutex);
    const audio::Voice* hit = nullptr;
    const audio::Voice* river_voice = nullptr;
    for (const auto& voice : mixer->core.voices()) {
      if (!voice.sound) continue;
      (voice.sound->frames() == 30 ? hit : river_voice) = &voice;
    }
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->volume, c.hit_volume);
    EXPECT_FLOAT_EQ(hit->pan, c.hit_pan);
    EXPECT_EQ(river_voice != nullptr, c.river_heard);
  }
}

}  // namespace
}  // namespace kelvanor::client_core
