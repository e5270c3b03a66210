// An audio output that plays nowhere: its device answers with the
// configurations, errors and device id the test sets, and the stream it
// builds keeps its callbacks so that the test can call them as the audio
// thread would. A sound manager opened over it never touches a real device.
// Test-only; needs kelvanor_audio linked.
#pragma once

#include <kelvanor/audio/output.hpp>
#include <kelvanor/audio/sound_manager.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::test_support {

class FakeAudioHost final : public audio::output::AudioHost {
 public:
  // What a stream built by the device holds.
  struct Stream {
    std::uint16_t channels = 0;
    std::uint32_t sample_rate = 0;
    audio::output::DataCallback data;
    audio::output::ErrorCallback error;
    bool playing = false;
    bool released = false;
  };

  bool has_device = true;
  tl::expected<audio::output::StreamConfig, audio::output::OutputError> default_config =
      audio::output::StreamConfig{2, 48000, audio::output::SampleFormat::F32};
  tl::expected<std::vector<audio::output::ConfigRange>, audio::output::OutputError> ranges =
      std::vector<audio::output::ConfigRange>{};
  std::optional<std::string> build_error;
  std::optional<std::string> play_error;
  std::uint32_t device_id = 7;
  // The last stream the device built.
  std::shared_ptr<Stream> stream;

  std::unique_ptr<audio::output::OutputDevice> default_output_device() override {
    if (!has_device) return nullptr;
    return std::make_unique<Device>(*this);
  }

  // One buffer of `frames` frames from the stream's data callback.
  std::vector<float> render(std::size_t frames) const {
    std::vector<float> out(frames * stream->channels, -2.0F);
    stream->data(out);
    return out;
  }

 private:
  class StreamHandle final : public audio::output::OutputStream {
   public:
    StreamHandle(std::shared_ptr<Stream> stream, const FakeAudioHost& host)
        : stream_(std::move(stream)), play_error_(host.play_error), device_(host.device_id) {}
    ~StreamHandle() override {
      stream_->playing = false;
      stream_->released = true;
      // Like a closed device, a released stream lets its callbacks go.
      stream_->data = nullptr;
      stream_->error = nullptr;
    }
    StreamHandle(const StreamHandle&) = delete;
    StreamHandle& operator=(const StreamHandle&) = delete;
    tl::expected<void, audio::output::OutputError> play() override {
      if (play_error_) return tl::make_unexpected(audio::output::OutputError(*play_error_));
      stream_->playing = true;
      return {};
    }
    void device_removed(std::uint32_t device) override {
      if (device == device_ && stream_->error) stream_->error("audio device removed");
    }

   private:
    std::shared_ptr<Stream> stream_;
    std::optional<std::string> play_error_;
    std::uint32_t device_;
  };

  class Device final : public audio::output::OutputDevice {
   public:
    explicit Device(FakeAudioHost& host) : host_(host) {}
    tl::expected<audio::output::StreamConfig, audio::output::OutputError> default_output_config()
        override {
      return host_.default_config;
    }
    tl::expected<std::vector<audio::output::ConfigRange>, audio::output::OutputError>
    supported_output_configs() override {
      return host_.ranges;
    }
    tl::expected<std::unique_ptr<audio::output::OutputStream>, audio::output::OutputError>
    build_output_stream(std::uint16_t channels, std::uint32_t sample_rate,
                        audio::output::DataCallback data,
                        audio::output::ErrorCallback error) override {
      if (host_.build_error) {
        return tl::make_unexpected(audio::output::OutputError(*host_.build_error));
      }
      host_.stream = std::make_shared<Stream>(
          Stream{channels, sample_rate, std::move(data), std::move(error), false, false});
      return std::make_unique<StreamHandle>(host_.stream, host_);
    }

   private:
    FakeAudioHost& host_;
  };
};

// A monotonic clock the test moves.
struct ManualClock {
  std::shared_ptr<std::chrono::steady_clock::time_point> now =
      std::make_shared<std::chrono::steady_clock::time_point>(
          std::chrono::steady_clock::time_point{} + std::chrono::hours(1));
  audio::MonotonicClock fn() const {
    return [now = now] { return *now; };
  }
  void advance(std::chrono::nanoseconds by) const { *now += by; }
};

// An enabled sound manager (48,000 Hz stereo, full volumes) over an output
// that plays nowhere.
inline audio::SoundManager open_fake_sound_manager(
    audio::MonotonicClock now = std::chrono::steady_clock::now) {
  FakeAudioHost host;
  return audio::SoundManager::open(host, 1.0F, 1.0F, std::move(now));
}

}  // namespace kelvanor::test_support
