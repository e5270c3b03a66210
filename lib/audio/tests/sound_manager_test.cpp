#include <kelvanor/audio/sound_manager.hpp>
#include <kelvanor/common/reported_once.hpp>
#include <kelvanor/test_support/fake_audio_output.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/wav_writer.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kelvanor::audio::sound_manager_test {
namespace {

using output::ConfigRange;
using output::OutputError;
using output::SampleFormat;
using output::StreamConfig;
using test_support::FakeAudioHost;
using test_support::LogCapture;
using test_support::ramp_wav;
using namespace std::chrono_literals;

// A loader that counts its calls and gives `bytes`.
struct CountingLoader {
  std::optional<std::vector<std::uint8_t>> bytes;
  std::shared_ptr<int> calls = std::make_shared<int>(0);
  SoundLoader fn() const {
    return [bytes = bytes, calls = calls] {
      ++*calls;
      return bytes;
    };
  }
};

std::vector<std::string> warnings(LogCapture& log) { return log.texts(spdlog::level::warn); }

struct Opened {
  FakeAudioHost host;
  test_support::ManualClock clock;
  SoundManager manager = SoundManager::disabled();

  Opened() { manager = SoundManager::open(host, 1.0F, 1.0F, clock.fn()); }
  std::size_t sounding() {
    std::lock_guard lock(manager.mixer()->mutex);
    std::size_t n = 0;
    for (const auto& voice : manager.mixer()->core.voices()) n += voice.sound ? 1 : 0;
    return n;
  }
  std::shared_ptr<const Pcm> music() {
    std::lock_guard lock(manager.mixer()->mutex);
    return manager.mixer()->core.music().sound;
  }
};

// Cases: what the output offers, and the warning and decode rate it gives.
TEST(SoundManagerOpen, ChoosesAnF32ConfigurationOrRunsSilent) {
  const ConfigRange i16{2, 8000, 22050, SampleFormat::I16};
  const ConfigRange f32{2, 11025, 96000, SampleFormat::F32};
  const ConfigRange mono_f32{1, 8000, 44100, SampleFormat::F32};
  const StreamConfig default_i16{2, 44100, SampleFormat::I16};
  struct Case {
    const char* name;
    std::function<void(FakeAudioHost&)> setup;
    std::optional<std::string> warning;
    std::uint32_t rate;
  };
  const Case cases[] = {
      {"default f32", [](FakeAudioHost&) {}, std::nullopt, 48000},
      {"no device", [](FakeAudioHost& h) { h.has_device = false; },
       "audio disabled: no output device", 44100},
      {"first f32 range at its maximum",
       [&](FakeAudioHost& h) {
         h.default_config = default_i16;
         h.ranges = std::vector<ConfigRange>{i16, f32, mono_f32};
       },
       std::nullopt, 96000},
      {"no f32 anywhere",
       [&](FakeAudioHost& h) {
         h.default_config = default_i16;
         h.ranges = std::vector<ConfigRange>{i16};
       },
       "audio disabled: no f32 output config", 44100},
      {"default config fails",
       [](FakeAudioHost& h) { h.default_config = tl::make_unexpected(OutputError("device busy")); },
       "audio disabled: device busy", 44100},
      {"ranges fail",
       [&](FakeAudioHost& h) {
         h.default_config = default_i16;
         h.ranges = tl::make_unexpected(OutputError("no ranges"));
       },
       "audio disabled: no ranges", 44100},
      {"build fails", [](FakeAudioHost& h) { h.build_error = "cannot build"; },
       "audio disabled: cannot build", 44100},
      {"start fails", [](FakeAudioHost& h) { h.play_error = "cannot start"; },
       "audio disabled: cannot start", 44100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    FakeAudioHost host;
    c.setup(host);
    auto manager = SoundManager::open(host, 0.5F, 0.25F);
    EXPECT_EQ(manager.sample_rate(), c.rate);
    EXPECT_EQ(manager.enabled(), !c.warning);
    if (c.warning) {
      EXPECT_EQ(warnings(log), std::vector<std::string>{*c.warning});
      // A stream that was built but could not start is released.
      if (host.stream) {
        EXPECT_TRUE(host.stream->released);
      }
    } else {
      EXPECT_TRUE(warnings(log).empty());
      ASSERT_TRUE(host.stream);
      EXPECT_TRUE(host.stream->playing);
      EXPECT_EQ(host.stream->sample_rate, c.rate);
      std::lock_guard lock(manager.mixer()->mutex);
      EXPECT_EQ(manager.mixer()->core.bgm_volume, 0.5F);
      EXPECT_EQ(manager.mixer()->core.sfx_volume, 0.25F);
    }
  }
}

TEST(SoundManagerOpen, SoundsAreDecodedToTheChosenRate) {
  FakeAudioHost host;
  host.default_config = StreamConfig{2, 44100, SampleFormat::I16};
  host.ranges = std::vector<ConfigRange>{{2, 8000, 96000, SampleFormat::F32}};
  auto manager = SoundManager::open(host, 1.0F, 1.0F);
  manager.play_sfx("a.wav", 1.0F, 0.0F, CountingLoader{ramp_wav(100)}.fn());
  std::lock_guard lock(manager.mixer()->mutex);
  const auto& sound = manager.mixer()->core.voices()[0].sound;
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->frames(), 200U);
}

TEST(SoundManagerOpen, ADisabledManagerDoesNothing) {
  test_support::ManualClock clock;
  auto manager = SoundManager::disabled(clock.fn());
  CountingLoader loader{std::nullopt};
  manager.play_bgm("01.mp3", loader.fn());
  manager.play_sfx("a.wav", 1.0F, 0.0F, loader.fn());
  manager.stop_bgm();
  manager.stop_all_sfx();
  manager.set_stereo(false);
  manager.set_volumes(0.0F, 0.0F);
  manager.on_device_removed(7);
  clock.advance(1min);
  manager.tick();
  EXPECT_EQ(*loader.calls, 0);
  EXPECT_FALSE(manager.take_bgm_retry());
  EXPECT_FALSE(manager.current_bgm());
  EXPECT_FALSE(manager.mixer());
  EXPECT_EQ(manager.sample_rate(), 44100U);
  // The pause is the one setting a disabled manager keeps.
  manager.set_paused(true);
  EXPECT_TRUE(manager.paused());
}

TEST(SoundManagerStream, AStreamErrorIsLoggedAndTheManagerPlaysOn) {
  LogCapture log;
  Opened o;
  o.host.stream->error("device lost");
  o.manager.on_device_removed(o.host.device_id + 1);
  o.manager.on_device_removed(o.host.device_id);
  EXPECT_EQ(warnings(log), (std::vector<std::string>{"audio stream error: device lost",
                                                     "audio stream error: audio device removed"}));
  EXPECT_TRUE(o.manager.enabled());
  o.manager.play_sfx("a.wav", 1.0F, 0.0F, CountingLoader{ramp_wav(10)}.fn());
  EXPECT_EQ(o.sounding(), 1U);
}

TEST(SoundManagerStream, AMixerHeldByTheMainThreadGivesOneSilentBuffer) {
  Opened o;
  o.manager.play_sfx("a.wav", 1.0F, 0.0F, CountingLoader{ramp_wav(64)}.fn());
  const auto first = o.host.render(4);
  EXPECT_NEAR(first[0], 1000.0F / 32768.0F, 1e-6F);
  {
    // The callback runs on a thread of its own, as the platform's would.
    std::lock_guard lock(o.manager.mixer()->mutex);
    std::vector<float> silent;
    std::thread([&] { silent = o.host.render(4); }).join();
    EXPECT_EQ(silent, std::vector<float>(8, 0.0F));
    EXPECT_EQ(o.manager.mixer()->core.voices()[0].position, 4U);
  }
  const auto next = o.host.render(4);
  EXPECT_NEAR(next[0], 1004.0F / 32768.0F, 1e-6F) << "playback goes on where it was";
}

TEST(SoundManagerStream, ReleasingTheManagerStopsTheStream) {
  FakeAudioHost host;
  { auto manager = SoundManager::open(host, 1.0F, 1.0F); }
  ASSERT_TRUE(host.stream);
  EXPECT_TRUE(host.stream->released);
  EXPECT_FALSE(host.stream->data);
}

TEST(SoundManagerMusic, CurrentTrackMissingTrackAndTheRetry) {
  LogCapture log;
  Opened o;
  auto& m = o.manager;
  CountingLoader a{ramp_wav(10)};
  m.play_bgm("a.mp3", a.fn());
  m.play_bgm("a.mp3", a.fn());
  EXPECT_EQ(*a.calls, 1) << "the current track is not loaded again";
  EXPECT_EQ(m.current_bgm(), "a.mp3");
  const auto playing = o.music();

  CountingLoader missing{std::nullopt};
  m.play_bgm("b.mp3", missing.fn());
  EXPECT_EQ(warnings(log), std::vector<std::string>{"bgm not found: b.mp3"});
  EXPECT_EQ(m.current_bgm(), "a.mp3");
  EXPECT_EQ(o.music(), playing);
  // A request for the current track leaves the pending retry alone.
  m.play_bgm("a.mp3", a.fn());
  o.clock.advance(10s - 1ns);
  EXPECT_FALSE(m.take_bgm_retry());
  o.clock.advance(1ns);
  EXPECT_EQ(m.take_bgm_retry(), "b.mp3");
  EXPECT_FALSE(m.take_bgm_retry()) << "once per failure";
  o.clock.advance(1min);
  EXPECT_FALSE(m.take_bgm_retry());

  // Bytes that do not decode are retried too.
  m.play_bgm("c.mp3", CountingLoader{std::vector<std::uint8_t>{1, 2, 3}}.fn());
  EXPECT_EQ(warnings(log).back().rfind("failed to decode bgm c.mp3: probe: ", 0), 0U);
  // Any successful request clears the retry.
  m.play_bgm("d.mp3", CountingLoader{ramp_wav(10)}.fn());
  o.clock.advance(1min);
  EXPECT_FALSE(m.take_bgm_retry());
  EXPECT_EQ(m.current_bgm(), "d.mp3");

  m.play_bgm("e.mp3", missing.fn());
  m.stop_bgm();
  o.clock.advance(1min);
  EXPECT_FALSE(m.take_bgm_retry());
  EXPECT_FALSE(m.current_bgm());
  std::lock_guard lock(m.mixer()->mutex);
  EXPECT_TRUE(m.mixer()->core.switch_pending()) << "the music fades out";
}

// Over a minute of the manager's clock, a frame a second taking the retry
// as the client does: a damaged track and a missing one are tried every
// 10 s and named once each; the damaged one, mended, plays at its next try
// with no word more.
TEST(SoundManagerMusic, AFailingTrackIsTriedEveryTenSecondsAndNamedOnce) {
  const std::vector<std::uint8_t> damaged = test_support::list_sized_as_format_text_wave();
  for (const bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "missing" : "damaged");
    LogCapture log;
    Opened o;
    auto& m = o.manager;
    m.play_bgm("01.mp3", CountingLoader{ramp_wav(10)}.fn());
    CountingLoader town{missing ? std::nullopt : std::optional(damaged)};
    m.play_bgm("town.wav", town.fn());
    for (int second = 1; second <= 60; ++second) {
      o.clock.advance(1s);
      if (auto due = m.take_bgm_retry()) m.play_bgm(*due, town.fn());
    }
    EXPECT_EQ(*town.calls, 7) << "at 0, 10, ..., 60 s";
    EXPECT_EQ(m.current_bgm(), "01.mp3");
    const auto lines = warnings(log);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].rfind(missing ? "bgm not found: town.wav"
                                     : "failed to decode bgm town.wav: probe: damaged RIFF",
                             0),
              0U)
        << lines[0];

    town.bytes = ramp_wav(10);
    o.clock.advance(10s);
    if (auto due = m.take_bgm_retry()) m.play_bgm(*due, town.fn());
    EXPECT_EQ(m.current_bgm(), "town.wav");
    EXPECT_EQ(warnings(log).size(), 1U);
  }
}

// A wave whose tag list is damaged inside plays from its whole samples; the
// damage is named once per sound, however often the sound is decoded again
// (music at every request, an effect once the cache let it go).
TEST(SoundManagerEffects, AWavePlayedWithoutItsDamagedListIsNamedOnce) {
  test_support::FixtureWriter format;
  format.u16(1).u16(1).u32(48000).u32(96000).u16(2).u16(16);
  test_support::FixtureWriter list;
  list.text("INFO").text("INAM").u32(30).text("Sino");
  test_support::FixtureWriter samples;
  for (int i = 0; i < 100; ++i) samples.i16(static_cast<std::int16_t>(1000 + i));
  const auto wave = test_support::riff_wave({test_support::riff_chunk("fmt ", format.take()),
                                             test_support::riff_chunk("LIST", list.take()),
                                             test_support::riff_chunk("data", samples.take())});
  LogCapture log;
  Opened o;
  auto& m = o.manager;
  CountingLoader loader{wave};
  for (int i = 0; i < 3; ++i) {
    m.play_bgm("town.wav", loader.fn());
    m.play_bgm("01.mp3", CountingLoader{ramp_wav(10)}.fn());
    m.play_sfx("data/wav/bell.wav", 1.0F, 0.0F, loader.fn());
    o.clock.advance(1min);
    m.tick();
  }
  EXPECT_EQ(*loader.calls, 6) << "each decoded three times";
  const std::string damage =
      " plays without the list at byte 36, whose chunk \"INAM\" at byte 48 declares 30 bytes "
      "where 4 are left";
  EXPECT_EQ(warnings(log), (std::vector<std::string>{"bgm town.wav" + damage,
                                                     "sound data/wav/bell.wav" + damage}));
  EXPECT_EQ(o.sounding(), 3U) << "the effect plays at every request";
}

TEST(SoundManagerEffects, AMissingSoundIsLoadedOnceAndThenIgnored) {
  LogCapture log;
  Opened o;
  CountingLoader missing{std::nullopt};
  CountingLoader broken{std::vector<std::uint8_t>{1, 2, 3}};
  for (int i = 0; i < 3; ++i) {
    o.manager.play_sfx("missing.wav", 1.0F, 0.0F, missing.fn());
    o.manager.play_sfx("broken.wav", 1.0F, 0.0F, broken.fn());
    o.clock.advance(1min);
    o.manager.tick();
  }
  EXPECT_EQ(*missing.calls, 1);
  EXPECT_EQ(*broken.calls, 1);
  const auto lines = warnings(log);
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0], "sound not found: missing.wav");
  EXPECT_EQ(lines[1].rfind("failed to decode sound broken.wav: probe: ", 0), 0U);
  EXPECT_EQ(o.sounding(), 0U);
}

// A server naming ever new sounds: the missing names held, and logged,
// stop at their bound; one past it is tried again each time, unlogged.
TEST(SoundManagerEffects, TheMissingSoundsHeldStopAtTheirBound) {
  LogCapture log;
  Opened o;
  CountingLoader missing{std::nullopt};
  constexpr std::size_t bound = kelvanor::common::ReportedOnce<std::string>::kLimit;
  for (std::size_t i = 0; i < bound + 100; ++i) {
    o.manager.play_sfx("new" + std::to_string(i) + ".wav", 1.0F, 0.0F, missing.fn());
  }
  EXPECT_EQ(warnings(log).size(), bound);
  const auto calls = *missing.calls;
  o.manager.play_sfx("new0.wav", 1.0F, 0.0F, missing.fn());
  EXPECT_EQ(*missing.calls, calls) << "a name held is not tried again";
  o.manager.play_sfx("past.wav", 1.0F, 0.0F, missing.fn());
  o.manager.play_sfx("past.wav", 1.0F, 0.0F, missing.fn());
  EXPECT_EQ(*missing.calls, calls + 2);
  EXPECT_EQ(warnings(log).size(), bound);
}

// Cases: seconds between two uses of a sound (a tick every second between
// them), and whether the second use loads the file again.
TEST(SoundManagerEffects, ACachedSoundIsKeptWhileItIsUsed) {
  const std::pair<int, bool> cases[] = {{10, false}, {14, false}, {15, true}, {60, true}};
  for (const auto& [gap, reloaded] : cases) {
    Opened o;
    CountingLoader loader{ramp_wav(10)};
    o.manager.play_sfx("a.wav", 1.0F, 0.0F, loader.fn());
    for (int s = 0; s < gap; ++s) {
      o.clock.advance(1s);
      o.manager.tick();
    }
    o.manager.play_sfx("a.wav", 1.0F, 0.0F, loader.fn());
    EXPECT_EQ(*loader.calls, reloaded ? 2 : 1) << gap << " s";
  }
  // Used every 10 s, a sound stays cached for good.
  Opened o;
  CountingLoader loader{ramp_wav(10)};
  for (int i = 0; i < 6; ++i) {
    o.manager.play_sfx("a.wav", 1.0F, 0.0F, loader.fn());
    o.clock.advance(10s);
    o.manager.tick();
  }
  EXPECT_EQ(*loader.calls, 1);
}

TEST(SoundManagerEffects, WhilePausedEffectsAreDroppedAndMusicStillSwitches) {
  Opened o;
  auto& m = o.manager;
  m.play_sfx("a.wav", 1.0F, 0.0F, CountingLoader{ramp_wav(10)}.fn());
  m.set_paused(true);
  EXPECT_EQ(o.sounding(), 0U) << "pausing silences the effect voices";
  CountingLoader sfx{ramp_wav(10)};
  m.play_sfx("b.wav", 1.0F, 0.0F, sfx.fn());
  EXPECT_EQ(*sfx.calls, 0);
  EXPECT_EQ(o.sounding(), 0U);
  m.play_bgm("a.mp3", CountingLoader{ramp_wav(10)}.fn());
  EXPECT_EQ(m.current_bgm(), "a.mp3");
  EXPECT_TRUE(o.music());
  EXPECT_EQ(o.host.render(2), std::vector<float>(4, 0.0F));
  m.set_paused(false);
  EXPECT_NE(o.host.render(2)[0], 0.0F) << "the music is heard after the pause";
}

TEST(SoundManagerEffects, AFullVoicePoolDropsAndCounts) {
  LogCapture log(spdlog::level::trace);
  Opened o;
  for (int i = 0; i < 30; ++i) {
    o.manager.play_sfx("s" + std::to_string(i) + ".wav", 1.0F, 0.0F,
                       CountingLoader{ramp_wav(10)}.fn());
  }
  EXPECT_EQ(o.manager.dropped_sounds(), 0U);
  o.manager.play_sfx("late.wav", 1.0F, 0.0F, CountingLoader{ramp_wav(10)}.fn());
  o.manager.play_sfx("s0.wav", 1.0F, 0.0F, nullptr);
  EXPECT_EQ(o.manager.dropped_sounds(), 2U);
  EXPECT_EQ(log.texts(spdlog::level::trace),
            (std::vector<std::string>{"sfx voice pool full, dropped late.wav (1 total)",
                                      "sfx voice pool full, dropped s0.wav (2 total)"}));
}

TEST(SoundManagerSettings, VolumesStereoAndPauseReachTheMixer) {
  Opened o;
  o.manager.set_volumes(0.25F, 0.75F);
  o.manager.set_stereo(false);
  o.manager.set_paused(true);
  std::lock_guard lock(o.manager.mixer()->mutex);
  const auto& core = o.manager.mixer()->core;
  EXPECT_EQ(core.bgm_volume, 0.25F);
  EXPECT_EQ(core.sfx_volume, 0.75F);
  EXPECT_FALSE(core.stereo);
  EXPECT_TRUE(core.paused());
}

// The system's output through SDL's dummy driver (the test's environment).
TEST(SoundManagerSdl, OpensTheDummyDeviceAndPlaysThroughItsThread) {
  auto host = output::sdl_audio_host();
  {
    auto device = host->default_output_device();
    ASSERT_TRUE(device);
    const auto config = device->default_output_config();
    ASSERT_TRUE(config) << config.error().message();
    EXPECT_EQ(*config, (StreamConfig{2, 44100, SampleFormat::F32}));
  }
  auto manager = SoundManager::open(*host, 1.0F, 1.0F);
  ASSERT_TRUE(manager.enabled());
  EXPECT_EQ(manager.sample_rate(), 44100U);
  manager.play_sfx("a.wav", 1.0F, 0.0F, CountingLoader{ramp_wav(44100, 44100)}.fn());
  const auto position = [&] {
    std::lock_guard lock(manager.mixer()->mutex);
    return manager.mixer()->core.voices()[0].position;
  };
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (position() == 0 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_GT(position(), 0U) << "SDL's audio thread renders the mixer";
}

TEST(SoundManagerSdl, AnUnknownDriverMeansNoOutputDevice) {
  const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  auto manager = SoundManager::open(*output::sdl_audio_host(), 1.0F, 1.0F);
  if (driver.empty()) {
    ::unsetenv("SDL_AUDIODRIVER");
  } else {
    ::setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  }
  EXPECT_FALSE(manager.enabled());
  EXPECT_EQ(warnings(log), std::vector<std::string>{"audio disabled: no output device"});
}

}  // namespace
}  // namespace kelvanor::audio::sound_manager_test
