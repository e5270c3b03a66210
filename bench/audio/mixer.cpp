// Rendering one 1,024-frame stereo output buffer with all 30 voices and the
// music sounding (the buffer lasts 21 ms at 48 kHz; the goal is 0.1 ms), and
// resampling 10 s of 22,050 Hz stereo to 48,000 Hz (goal: 10 ms).
#include <kelvanor/audio/decode.hpp>
#include <kelvanor/audio/mixer.hpp>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using kelvanor::audio::MixerCore;
using kelvanor::audio::Pcm;

std::shared_ptr<const Pcm> tone(std::size_t frames, float freq) {
  auto pcm = std::make_shared<Pcm>();
  pcm->channels = 2;
  pcm->samples.reserve(frames * 2);
  for (std::size_t f = 0; f < frames; ++f) {
    const float v = 0.1F * std::sin(static_cast<float>(f) * freq);
    pcm->samples.push_back(v);
    pcm->samples.push_back(-v);
  }
  return pcm;
}

void BM_RenderThirtyVoicesAndMusic(benchmark::State& state) {
  MixerCore mixer(48000, 0.8F, 0.9F);
  const auto music = tone(48000 * 5, 0.01F);
  mixer.play_bgm(music);
  std::vector<std::shared_ptr<const Pcm>> sounds;
  for (int i = 0; i < 30; ++i) sounds.push_back(tone(48000 * 60, 0.02F + 0.001F * i));
  const auto start_voices = [&] {
    mixer.stop_all_sfx();
    for (int i = 0; i < 30; ++i) mixer.play(sounds[i], 0.5F, -1.0F + i / 15.0F);
  };
  start_voices();
  std::vector<float> out(1024 * 2);
  std::size_t rendered = 0;
  for (auto _ : state) {
    // Restart the voices well before their 60 s end, so all 30 always sound.
    if (++rendered % 2000 == 0) {
      state.PauseTiming();
      start_voices();
      state.ResumeTiming();
    }
    mixer.render(out, 2);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RenderThirtyVoicesAndMusic)->Unit(benchmark::kMicrosecond);

void BM_ResampleTenSeconds(benchmark::State& state) {
  const auto input = tone(22050 * 10, 0.03F);
  for (auto _ : state) {
    auto out = kelvanor::audio::decode::resample(input->samples, 2, 22050, 48000);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ResampleTenSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
