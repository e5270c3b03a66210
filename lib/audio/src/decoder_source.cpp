#include "decoder_source.hpp"

#include "wave_chunks.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include <fmt/format.h>
#include <mpg123.h>
#include <sndfile.h>

namespace kelvanor::audio::decode {

namespace {

// ---- RIFF/WAVE through libsndfile's virtual I/O ----

// The minimal wave laid out by our own chunk walk, read by the library as
// one file: the new head, then the file's own data payload, then its pad.
struct MemoryFile {
  MinimalWave wave;
  sf_count_t pos = 0;

  [[nodiscard]] sf_count_t size() const { return static_cast<sf_count_t>(wave.size()); }

  // Copies from `pos` on, segment by segment, up to `count` bytes.
  sf_count_t read(std::uint8_t* out, sf_count_t count) {
    static constexpr std::uint8_t kPad[1] = {0};
    const std::array<ByteSpan, 3> segments = {ByteSpan(wave.head), wave.data,
                                              ByteSpan(kPad, wave.pad)};
    sf_count_t done = 0;
    sf_count_t start = 0;
    for (const ByteSpan segment : segments) {
      const auto segment_size = static_cast<sf_count_t>(segment.size());
      const sf_count_t at = pos + done;
      if (done < count && at >= start && at < start + segment_size) {
        const sf_count_t n = std::min(count - done, start + segment_size - at);
        std::memcpy(out + done, segment.data() + (at - start), static_cast<std::size_t>(n));
        done += n;
      }
      start += segment_size;
    }
    pos += done;
    return done;
  }
};

sf_count_t mem_length(void* user) { return static_cast<MemoryFile*>(user)->size(); }

sf_count_t mem_seek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  sf_count_t base = 0;
  if (whence == SEEK_CUR) base = f->pos;
  if (whence == SEEK_END) base = f->size();
  const sf_count_t target = base + offset;
  if (target < 0) return -1;
  f->pos = target;
  return f->pos;
}

sf_count_t mem_read(void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  if (count <= 0 || f->pos < 0 || f->pos >= f->size()) return 0;
  return f->read(static_cast<std::uint8_t*>(ptr), count);
}

sf_count_t mem_write(const void*, sf_count_t, void*) { return 0; }

sf_count_t mem_tell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

struct SndfileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

class WaveSource final : public DecoderSource {
 public:
  static tl::expected<std::unique_ptr<DecoderSource>, DecodeError> open(
      std::span<const std::uint8_t> bytes) {
    auto wave = minimal_wave(bytes);
    if (!wave) return tl::make_unexpected(DecodeError(fmt::format("probe: {}", wave.error())));
    auto src = std::unique_ptr<WaveSource>(new WaveSource(std::move(*wave)));
    SF_VIRTUAL_IO io{mem_length, mem_seek, mem_read, mem_write, mem_tell};
    SNDFILE* f = sf_open_virtual(&io, SFM_READ, &src->info_, &src->file_);
    if (f == nullptr)
      return tl::make_unexpected(DecodeError(fmt::format("probe: {}", sf_strerror(nullptr))));
    src->handle_.reset(f);
    if (src->info_.channels <= 0) return tl::make_unexpected(DecodeError("no track"));
    if (src->info_.channels > 0xFFFF)
      return tl::make_unexpected(DecodeError("codec: unsupported channel count"));
    return std::unique_ptr<DecoderSource>(std::move(src));
  }

  std::uint32_t sample_rate() const override {
    return info_.samplerate > 0 ? static_cast<std::uint32_t>(info_.samplerate) : 0;
  }

  PacketResult next_packet(std::vector<float>& out, std::uint16_t& channels) override {
    const auto c = static_cast<std::size_t>(info_.channels);
    out.resize(kBlockFrames * c);
    const sf_count_t got = sf_readf_float(handle_.get(), out.data(), kBlockFrames);
    if (got <= 0) return PacketResult::kEnd;
    out.resize(static_cast<std::size_t>(got) * c);
    channels = static_cast<std::uint16_t>(c);
    return PacketResult::kDecoded;
  }

  [[nodiscard]] std::string left_out() const override { return left_out_text(file_.wave.left_out); }

 private:
  static constexpr sf_count_t kBlockFrames = 4096;

  explicit WaveSource(MinimalWave wave) : file_{std::move(wave), 0} {}

  MemoryFile file_;
  SF_INFO info_{};
  std::unique_ptr<SNDFILE, SndfileCloser> handle_;
};

// ---- MPEG audio through libmpg123's feed API ----

struct Mpg123Closer {
  void operator()(mpg123_handle* h) const { mpg123_delete(h); }
};

std::string mpg123_text(mpg123_handle* h, int result) {
  if (result == MPG123_ERR && h != nullptr) return mpg123_strerror(h);
  return mpg123_plain_strerror(result);
}

bool is_malformed(mpg123_handle* h, int result) {
  if (result != MPG123_ERR) return false;
  const int code = mpg123_errcode(h);
  return code == MPG123_RESYNC_FAIL || code == MPG123_OUT_OF_SYNC;
}

class MpegSource final : public DecoderSource {
 public:
  static tl::expected<std::unique_ptr<DecoderSource>, DecodeError> open(
      std::span<const std::uint8_t> bytes) {
    static const int init = mpg123_init();  // a no-op on current versions; once
    (void)init;
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, Mpg123Closer> h(mpg123_new(nullptr, &err));
    if (!h)
      return tl::make_unexpected(DecodeError(fmt::format("probe: {}", mpg123_plain_strerror(err))));
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT, 0.0);
    if ((err = mpg123_open_feed(h.get())) != MPG123_OK)
      return tl::make_unexpected(DecodeError(fmt::format("probe: {}", mpg123_text(h.get(), err))));
    if (!bytes.empty()) {
      if ((err = mpg123_feed(h.get(), bytes.data(), bytes.size())) != MPG123_OK)
        return tl::make_unexpected(
            DecodeError(fmt::format("probe: {}", mpg123_text(h.get(), err))));
    }
    // The format is known once the first frame header has been parsed.
    auto src = std::unique_ptr<MpegSource>(new MpegSource(std::move(h)));
    for (std::size_t calls = call_budget(bytes.size());; --calls) {
      if (calls == 0) return tl::make_unexpected(DecodeError("probe: no MPEG audio frame found"));
      off_t num = 0;
      unsigned char* audio = nullptr;
      std::size_t size = 0;
      err = mpg123_decode_frame(src->handle_.get(), &num, &audio, &size);
      if (err == MPG123_NEW_FORMAT) break;
      if (err == MPG123_OK && size == 0) continue;
      // Anything else before a format is found means no MPEG stream here.
      if (err == MPG123_NEED_MORE || err == MPG123_DONE)
        return tl::make_unexpected(DecodeError("probe: no MPEG audio frame found"));
      return tl::make_unexpected(
          DecodeError(fmt::format("probe: {}", mpg123_text(src->handle_.get(), err))));
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    err = mpg123_getformat(src->handle_.get(), &rate, &channels, &encoding);
    if (err != MPG123_OK)
      return tl::make_unexpected(
          DecodeError(fmt::format("codec: {}", mpg123_text(src->handle_.get(), err))));
    if (channels <= 0) return tl::make_unexpected(DecodeError("no track"));
    if (encoding != MPG123_ENC_FLOAT_32)
      return tl::make_unexpected(DecodeError("codec: no 32-bit float output"));
    src->rate_ = rate > 0 ? static_cast<std::uint32_t>(rate) : 0;
    src->channels_ = static_cast<std::uint16_t>(channels);
    return std::unique_ptr<DecoderSource>(std::move(src));
  }

  std::uint32_t sample_rate() const override { return rate_; }

  PacketResult next_packet(std::vector<float>& out, std::uint16_t& channels) override {
    for (;;) {
      off_t num = 0;
      unsigned char* audio = nullptr;
      std::size_t size = 0;
      const off_t before = mpg123_tell_stream(handle_.get());
      const int err = mpg123_decode_frame(handle_.get(), &num, &audio, &size);
      if (err == MPG123_NEW_FORMAT) {
        long rate = 0;
        int c = 0;
        int enc = 0;
        if (mpg123_getformat(handle_.get(), &rate, &c, &enc) != MPG123_OK || c <= 0 ||
            enc != MPG123_ENC_FLOAT_32)
          return PacketResult::kEnd;
        channels_ = static_cast<std::uint16_t>(c);
        continue;
      }
      if (err == MPG123_OK) {
        const std::size_t count = size / sizeof(float);
        out.resize(count);
        if (count > 0) std::memcpy(out.data(), audio, count * sizeof(float));
        channels = channels_;
        return PacketResult::kDecoded;
      }
      if (is_malformed(handle_.get(), err)) {
        // A damaged frame the decoder could not get past ends the data.
        if (mpg123_tell_stream(handle_.get()) == before) return PacketResult::kEnd;
        return PacketResult::kMalformed;
      }
      return PacketResult::kEnd;
    }
  }

 private:
  explicit MpegSource(std::unique_ptr<mpg123_handle, Mpg123Closer> h) : handle_(std::move(h)) {}

  std::unique_ptr<mpg123_handle, Mpg123Closer> handle_;
  std::uint32_t rate_ = 0;
  std::uint16_t channels_ = 0;
};

}  // namespace

tl::expected<std::unique_ptr<DecoderSource>, DecodeError> open_source(
    std::span<const std::uint8_t> bytes) {
  if (is_riff_wave(bytes)) return WaveSource::open(bytes);
  return MpegSource::open(bytes);
}

}  // namespace kelvanor::audio::decode
