// Turns the complete bytes of a sound file (MP3, or RIFF WAVE with PCM or
// ADPCM data) into interleaved f32 samples at the output device's rate.
// Called on the main thread; pure functions with no shared state. Every
// failure comes back as a DecodeError; nothing is logged here. A damaged
// file cannot hold the caller: the chunks of a RIFF/WAVE file are checked by
// our own walk, and the sound-file library reads only a minimal wave of its
// "fmt " and "data" chunks laid out anew (a wave plays whenever its format
// and samples are whole; what it was played without is told back for the
// caller's log); and the decoders are called at most about once per byte of
// the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <tl/expected.hpp>

namespace kelvanor::audio {

// A decoded sound: samples interleaved frame by frame (frame f, channel c at
// f * channels + c), always at the rate that was asked of decode::decode.
struct Pcm {
  std::vector<float> samples;
  std::uint16_t channels = 1;

  std::size_t frames() const { return channels == 0 ? 0 : samples.size() / channels; }
};

class DecodeError {
 public:
  explicit DecodeError(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }
  const std::string& to_string() const { return message_; }

 private:
  std::string message_;
};

namespace decode {

// No decoded or resampled sound grows past this many bytes of samples: what
// was collected before the limit is kept.
inline constexpr std::size_t kMaxSampleBytes = std::size_t{256} << 20;
inline constexpr std::size_t kMaxSamples = kMaxSampleBytes / sizeof(float);

// One decoding attempt on the whole buffer. On success `left_out`, when
// given, holds what of a damaged wave was left out to play it (a tag list
// damaged inside, a chunk after the samples that runs past the file), one
// text for all, empty when nothing was.
tl::expected<Pcm, DecodeError> decode_probe(std::span<const std::uint8_t> bytes,
                                            std::uint32_t target_rate,
                                            std::string* left_out = nullptr);

// One attempt, then for a RIFF/WAVE file that fails, a second attempt on the
// payload of its "data" chunk alone; the first error when both fail.
// `left_out` as for `decode_probe` (empty after a failure).
tl::expected<Pcm, DecodeError> decode(std::span<const std::uint8_t> bytes,
                                      std::uint32_t target_rate, std::string* left_out = nullptr);

// Linear interpolation without filtering; the last input frame is held rather
// than extrapolated. Empty when there is not one whole frame.
std::vector<float> resample(std::span<const float> samples, std::uint16_t channels,
                            std::uint32_t source_rate, std::uint32_t target_rate);

}  // namespace decode
}  // namespace kelvanor::audio
