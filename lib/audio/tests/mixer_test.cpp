#include <kelvanor/audio/mixer.hpp>
#include <kelvanor/audio/panning.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvanor::audio::mixer_test {
namespace {

std::shared_ptr<const Pcm> constant_sound(std::uint16_t channels, std::size_t frames,
                                          std::vector<float> frame) {
  auto pcm = std::make_shared<Pcm>();
  pcm->channels = channels;
  for (std::size_t f = 0; f < frames; ++f)
    pcm->samples.insert(pcm->samples.end(), frame.begin(), frame.end());
  return pcm;
}

std::vector<float> render_frames(MixerCore& m, std::size_t frames, std::uint16_t channels) {
  std::vector<float> out(frames * channels, 9.0F);
  m.render(out, channels);
  return out;
}

TEST(MixerPool, RefusesThe31stAndReusesAnEndedSlotWithoutRender) {
  MixerCore m(44100, 1.0F, 1.0F);
  const auto long_sound = constant_sound(1, 1000, {0.0F});
  for (int i = 0; i < 29; ++i) ASSERT_TRUE(m.play(long_sound, 1.0F, 0.0F)) << i;
  ASSERT_TRUE(m.play(constant_sound(1, 1, {0.0F}), 1.0F, 0.0F));
  EXPECT_FALSE(m.play(long_sound, 1.0F, 0.0F));

  render_frames(m, 1, 2);             // the one-frame sound plays its last frame
  ASSERT_TRUE(m.voices()[29].sound);  // ended but not yet freed
  EXPECT_TRUE(m.play(long_sound, 1.0F, 0.0F));
  EXPECT_EQ(m.voices()[29].sound, long_sound);
  EXPECT_FALSE(m.play(long_sound, 1.0F, 0.0F));

  m.stop_all_sfx();
  for (const auto& v : m.voices()) EXPECT_FALSE(v.sound);
}

TEST(MixerPool, RenderLeavesFreeingToTheNextMainThreadCall) {
  MixerCore m(44100, 1.0F, 1.0F);
  std::weak_ptr<const Pcm> sfx;
  std::weak_ptr<const Pcm> old_track;
  {
    auto s = constant_sound(1, 1, {0.5F});
    auto t = constant_sound(1, 1, {0.5F});
    sfx = s;
    old_track = t;
    ASSERT_TRUE(m.play(std::move(s), 1.0F, 0.0F));
    m.play_bgm(std::move(t));
    m.stop_bgm();
  }
  render_frames(m, 60000, 2);  // the voice ends and the track fades out
  EXPECT_FALSE(m.voices()[0].sound);
  EXPECT_FALSE(m.music().sound);
  EXPECT_FALSE(sfx.expired());
  EXPECT_FALSE(old_track.expired());
  m.set_paused(false);
  EXPECT_TRUE(sfx.expired());
  EXPECT_TRUE(old_track.expired());
}

struct PanCase {
  float pan;
  bool stereo;
  std::uint16_t channels;
  std::vector<float> expected;  // one output frame
};

class MixerPan : public ::testing::TestWithParam<PanCase> {};

TEST_P(MixerPan, MonoSoundGains) {
  const auto& tc = GetParam();
  MixerCore m(44100, 1.0F, 1.0F);
  m.stereo = tc.stereo;
  ASSERT_TRUE(m.play(constant_sound(1, 4, {0.5F}), 1.0F, tc.pan));
  EXPECT_EQ(render_frames(m, 1, tc.channels), tc.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MixerPan,
    ::testing::Values(PanCase{1.0F, true, 2, {0.0F, 0.5F}}, PanCase{-1.0F, true, 2, {0.5F, 0.0F}},
                      PanCase{0.0F, true, 2, {0.5F, 0.5F}}, PanCase{0.5F, true, 2, {0.25F, 0.5F}},
                      PanCase{7.0F, true, 2, {0.0F, 0.5F}}, PanCase{-3.0F, true, 2, {0.5F, 0.0F}},
                      PanCase{1.0F, false, 2, {0.5F, 0.5F}}, PanCase{1.0F, true, 1, {0.5F}}));

TEST(MixerRender, StereoSoundOnFourChannelsRepeatsRightUnpanned) {
  MixerCore m(44100, 1.0F, 0.5F);
  ASSERT_TRUE(m.play(constant_sound(2, 4, {0.25F, 0.5F}), 2.0F, 0.5F));
  // g = 2 * 0.5 = 1; left gain 0.5, right gain 1.
  EXPECT_EQ(render_frames(m, 1, 4), (std::vector<float>{0.125F, 0.5F, 0.5F, 0.5F}));
}

TEST(MixerRender, SumsClampToExactlyOne) {
  MixerCore m(44100, 1.0F, 1.0F);
  ASSERT_TRUE(m.play(constant_sound(1, 2, {1.0F}), 1.0F, 0.0F));
  ASSERT_TRUE(m.play(constant_sound(1, 2, {1.0F}), 1.0F, 0.0F));
  ASSERT_TRUE(m.play(constant_sound(1, 2, {-1.0F}), 3.0F, 0.0F));
  ASSERT_TRUE(m.play(constant_sound(2, 2, {0.0F, 0.0F}), 1.0F, 0.0F));
  // Frame 0: 1 + 1 - 3 = -1 exactly; no voice clamps on its own.
  EXPECT_EQ(render_frames(m, 1, 2), (std::vector<float>{-1.0F, -1.0F}));
  MixerCore n(44100, 1.0F, 1.0F);
  ASSERT_TRUE(n.play(constant_sound(1, 2, {1.0F}), 1.0F, 0.0F));
  ASSERT_TRUE(n.play(constant_sound(1, 2, {1.0F}), 1.0F, 0.0F));
  EXPECT_EQ(render_frames(n, 1, 2), (std::vector<float>{1.0F, 1.0F}));
}

TEST(MixerRender, ShortBufferAndNoChannelsGiveZeros) {
  MixerCore m(44100, 1.0F, 1.0F);
  m.play_bgm(constant_sound(1, 4, {0.5F}));
  EXPECT_EQ(render_frames(m, 0, 2).size(), 0u);
  std::vector<float> one(1, 9.0F);
  m.render(one, 2);
  EXPECT_EQ(one, std::vector<float>{0.0F});
  std::vector<float> any(3, 9.0F);
  m.render(any, 0);
  EXPECT_EQ(any, std::vector<float>(3, 0.0F));
  EXPECT_EQ(m.music().position, 0u);
}

TEST(MixerMusic, OneFrameTrackLoopsAndTooShortTrackIsSilent) {
  MixerCore m(44100, 0.5F, 1.0F);
  m.play_bgm(constant_sound(1, 1, {0.8F}));
  EXPECT_EQ(render_frames(m, 3, 1), std::vector<float>(3, 0.4F));

  MixerCore n(44100, 1.0F, 1.0F);
  auto short_track = std::make_shared<Pcm>();
  short_track->channels = 2;
  short_track->samples = {0.5F};
  n.play_bgm(short_track);
  EXPECT_EQ(render_frames(n, 2, 2), std::vector<float>(4, 0.0F));
}

TEST(MixerMusic, StopWithoutMusicDoesNothing) {
  MixerCore m(44100, 1.0F, 1.0F);
  m.stop_bgm();
  EXPECT_FALSE(m.switch_pending());
  m.play_bgm(constant_sound(1, 2, {0.5F}));
  EXPECT_EQ(render_frames(m, 1, 1), std::vector<float>{0.5F});
  m.stop_bgm();
  const auto out = render_frames(m, 60000, 1);
  EXPECT_EQ(out[55970], 0.0F);
  EXPECT_GT(out[55969], 0.0F);
  EXPECT_FALSE(m.music().sound);
}

struct FadeCase {
  std::uint32_t rate;
  std::size_t first_b_index;
};

class MixerFade : public ::testing::TestWithParam<FadeCase> {};

TEST_P(MixerFade, NextTrackStartsHardAfterTheFade) {
  const auto& tc = GetParam();
  MixerCore m(tc.rate, 1.0F, 1.0F);
  m.play_bgm(constant_sound(1, 3, {0.25F}));
  EXPECT_EQ(render_frames(m, 1, 1), std::vector<float>{0.25F});  // full gain at once
  m.play_bgm(constant_sound(1, 3, {0.5F}));
  auto out = render_frames(m, 1000, 1);
  const float gain_before = m.fade_gain();
  // A third track during the fade only replaces the next one.
  m.play_bgm(constant_sound(1, 3, {0.75F}));
  EXPECT_EQ(m.fade_gain(), gain_before);
  const auto rest = render_frames(m, tc.first_b_index + 10 - 1000, 1);
  out.insert(out.end(), rest.begin(), rest.end());
  for (std::size_t i = 0; i < tc.first_b_index; ++i) ASSERT_LT(out[i], 0.25F) << i;
  for (std::size_t i = tc.first_b_index; i < out.size(); ++i) ASSERT_EQ(out[i], 0.75F) << i;
}

INSTANTIATE_TEST_SUITE_P(Rates, MixerFade,
                         ::testing::Values(FadeCase{44100, 55970}, FadeCase{48000, 60994}));

TEST(MixerPause, SilenceKeepsMusicPositionAndDropsEffects) {
  MixerCore m(44100, 1.0F, 1.0F);
  auto track = std::make_shared<Pcm>();
  track->channels = 1;
  track->samples = {0.1F, 0.2F, 0.3F, 0.4F, 0.5F};
  m.play_bgm(track);
  EXPECT_EQ(render_frames(m, 2, 1), (std::vector<float>{0.1F, 0.2F}));
  ASSERT_TRUE(m.play(constant_sound(1, 100, {0.25F}), 1.0F, 0.0F));
  m.set_paused(true);
  EXPECT_EQ(render_frames(m, 3, 1), std::vector<float>(3, 0.0F));
  m.set_paused(false);
  EXPECT_EQ(render_frames(m, 2, 1), (std::vector<float>{0.3F, 0.4F}));
  for (const auto& v : m.voices()) EXPECT_FALSE(v.sound);
}

TEST(Panning, CosineOfGroundAngle) {
  EXPECT_EQ(panning::pan(0.0F, 0.0F, 1.0F, 0.0F), 0.0F);
  EXPECT_EQ(panning::pan(1.0F, 0.0F, 1.0F, 0.0F), 1.0F);
  EXPECT_EQ(panning::pan(0.0F, 1.0F, 1.0F, 0.0F), 0.0F);
  EXPECT_EQ(panning::pan(-2.0F, 0.0F, 1.0F, 0.0F), -1.0F);
  EXPECT_EQ(panning::pan(3.0F, 4.0F, 0.0F, 0.0F), 0.0F);
  EXPECT_NEAR(panning::pan(1.0F, 1.0F, 1.0F, 0.0F), 0.70710678F, 1e-6F);
}

}  // namespace
}  // namespace kelvanor::audio::mixer_test
