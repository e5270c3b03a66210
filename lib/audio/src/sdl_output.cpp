// The audio output over SDL2. SDL converts from the format it is given to
// the device's own, so every device here reports an f32 configuration at
// its default rate and channel count.
#include <kelvanor/audio/output.hpp>

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace kelvanor::audio::output {

namespace {

OutputError sdl_error() { return OutputError(SDL_GetError()); }

// One start of SDL's audio subsystem, stopped when the last device or stream
// that needs it is released.
class SdlAudioInit {
 public:
  static std::shared_ptr<SdlAudioInit> start() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    return std::shared_ptr<SdlAudioInit>(new SdlAudioInit());
  }
  ~SdlAudioInit() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
  SdlAudioInit(const SdlAudioInit&) = delete;
  SdlAudioInit& operator=(const SdlAudioInit&) = delete;

 private:
  SdlAudioInit() = default;
};

// What SDL's callback reaches through its user pointer.
struct Callbacks {
  DataCallback data;
  ErrorCallback error;
};

void SDLCALL fill(void* user, Uint8* stream, int len) {
  auto* callbacks = static_cast<Callbacks*>(user);
  // SDL's buffers are allocated for samples of the opened format.
  std::span<float> out(reinterpret_cast<float*>(stream),
                       static_cast<std::size_t>(std::max(len, 0)) / sizeof(float));
  callbacks->data(out);
}

class SdlStream final : public OutputStream {
 public:
  SdlStream(std::shared_ptr<SdlAudioInit> init, SDL_AudioDeviceID device,
            std::unique_ptr<Callbacks> callbacks)
      : init_(std::move(init)), device_(device), callbacks_(std::move(callbacks)) {}
  ~SdlStream() override {
    // Closing waits for a running callback; the callbacks (and the mixer
    // they share) are released only after it.
    SDL_CloseAudioDevice(device_);
    callbacks_.reset();
  }
  SdlStream(const SdlStream&) = delete;
  SdlStream& operator=(const SdlStream&) = delete;

  tl::expected<void, OutputError> play() override {
    SDL_PauseAudioDevice(device_, 0);
    return {};
  }

  void device_removed(std::uint32_t device) override {
    if (device == device_ && callbacks_->error) callbacks_->error("audio device removed");
  }

 private:
  std::shared_ptr<SdlAudioInit> init_;
  SDL_AudioDeviceID device_;
  std::unique_ptr<Callbacks> callbacks_;
};

class SdlDevice final : public OutputDevice {
 public:
  explicit SdlDevice(std::shared_ptr<SdlAudioInit> init) : init_(std::move(init)) {}

  tl::expected<StreamConfig, OutputError> default_output_config() override {
    SDL_AudioSpec device_default;
    std::memset(&device_default, 0, sizeof device_default);
    if (SDL_GetDefaultAudioInfo(nullptr, &device_default, 0) == 0) {
      return StreamConfig{device_default.channels, static_cast<std::uint32_t>(device_default.freq),
                          SampleFormat::F32};
    }
    // A driver that cannot tell its default (the dummy driver among them)
    // is asked instead what it grants a stereo f32 stream at 44,100 Hz.
    if (std::strcmp(SDL_GetError(), "That operation is not supported") != 0) {
      return tl::make_unexpected(sdl_error());
    }
    SDL_AudioSpec want;
    std::memset(&want, 0, sizeof want);
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    SDL_AudioSpec have;
    std::memset(&have, 0, sizeof have);
    const SDL_AudioDeviceID probe =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (probe == 0) return tl::make_unexpected(sdl_error());
    SDL_CloseAudioDevice(probe);
    return StreamConfig{have.channels, static_cast<std::uint32_t>(have.freq), SampleFormat::F32};
  }

  tl::expected<std::vector<ConfigRange>, OutputError> supported_output_configs() override {
    return default_output_config().map([](const StreamConfig& c) {
      return std::vector<ConfigRange>{{c.channels, c.sample_rate, c.sample_rate, c.format}};
    });
  }

  tl::expected<std::unique_ptr<OutputStream>, OutputError> build_output_stream(
      std::uint16_t channels, std::uint32_t sample_rate, DataCallback data,
      ErrorCallback error) override {
    auto callbacks = std::make_unique<Callbacks>(Callbacks{std::move(data), std::move(error)});
    SDL_AudioSpec want;
    std::memset(&want, 0, sizeof want);
    want.freq = static_cast<int>(sample_rate);
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(std::min<std::uint16_t>(channels, 255));
    want.samples = 0;  // SDL's default buffer size
    want.callback = fill;
    want.userdata = callbacks.get();
    SDL_AudioSpec have;
    std::memset(&have, 0, sizeof have);
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) return tl::make_unexpected(sdl_error());
    return std::make_unique<SdlStream>(init_, device, std::move(callbacks));
  }

 private:
  std::shared_ptr<SdlAudioInit> init_;
};

class SdlHost final : public AudioHost {
 public:
  std::unique_ptr<OutputDevice> default_output_device() override {
    auto init = SdlAudioInit::start();
    if (!init || SDL_GetNumAudioDevices(0) <= 0) return nullptr;
    return std::make_unique<SdlDevice>(std::move(init));
  }
};

}  // namespace

std::unique_ptr<AudioHost> sdl_audio_host() { return std::make_unique<SdlHost>(); }

}  // namespace kelvanor::audio::output
