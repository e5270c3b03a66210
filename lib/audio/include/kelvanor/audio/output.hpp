// The audio output platform as the sound manager uses it: the default output
// device, its configurations, and a stream of interleaved f32 samples whose
// data callback runs on the platform's own audio thread. `sdl_audio_host`
// is the implementation over SDL2's audio; tests pass a fake host.
//
// Threads: hosts, devices and streams are made and released on the main
// thread. A stream calls its data callback on its audio thread, repeatedly,
// while it plays; its error callback on the thread that noticed the error.
// Failure: every query returns an `OutputError` with the platform's text; no
// default device is none.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <tl/expected.hpp>

namespace kelvanor::audio::output {

enum class SampleFormat : std::uint8_t { I8, I16, I32, U8, U16, F32, Other };

struct StreamConfig {
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  SampleFormat format = SampleFormat::F32;

  friend bool operator==(const StreamConfig&, const StreamConfig&) = default;
};

// A range of sample rates a device can play at one channel count and format.
struct ConfigRange {
  std::uint16_t channels = 0;
  std::uint32_t min_sample_rate = 0;
  std::uint32_t max_sample_rate = 0;
  SampleFormat format = SampleFormat::F32;
};

class OutputError {
 public:
  explicit OutputError(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }
  const std::string& to_string() const { return message_; }

 private:
  std::string message_;
};

// Fills the whole buffer (interleaved, the stream's channel count per frame).
// Runs on the audio thread: must neither block nor allocate.
using DataCallback = std::function<void(std::span<float> out)>;
// Told the platform's text of a stream failure.
using ErrorCallback = std::function<void(std::string_view error)>;

// A built stream; releasing it stops it, and no callback runs afterwards.
class OutputStream {
 public:
  virtual ~OutputStream() = default;
  virtual tl::expected<void, OutputError> play() = 0;
  // The platform tells that an output device is gone; when it is this
  // stream's device, the stream's error callback hears of it.
  virtual void device_removed(std::uint32_t device) = 0;
};

class OutputDevice {
 public:
  virtual ~OutputDevice() = default;
  virtual tl::expected<StreamConfig, OutputError> default_output_config() = 0;
  // In the platform's order.
  virtual tl::expected<std::vector<ConfigRange>, OutputError> supported_output_configs() = 0;
  // An f32 stream at the platform's default buffer size; not yet playing.
  virtual tl::expected<std::unique_ptr<OutputStream>, OutputError> build_output_stream(
      std::uint16_t channels, std::uint32_t sample_rate, DataCallback data,
      ErrorCallback error) = 0;
};

class AudioHost {
 public:
  virtual ~AudioHost() = default;
  // None when the system has no output device (or no audio at all).
  virtual std::unique_ptr<OutputDevice> default_output_device() = 0;
};

// The system's audio through SDL2. The audio subsystem is started by
// `default_output_device` and stopped once the last device and stream made
// from it are released; call it between `SDL_Init` and `SDL_Quit`.
[[nodiscard]] std::unique_ptr<AudioHost> sdl_audio_host();

}  // namespace kelvanor::audio::output
