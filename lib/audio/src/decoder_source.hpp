// The codec libraries behind one small interface: a recognised container's
// default track, read packet by packet as interleaved f32.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <tl/expected.hpp>

#include <kelvanor/audio/decode.hpp>

namespace kelvanor::audio::decode {

enum class PacketResult {
  kDecoded,    // `out` holds the packet's samples, `channels` its channel count
  kMalformed,  // a damaged packet: skip it and go on
  kEnd,        // end of data, or a failure nothing can follow
};

class DecoderSource {
 public:
  virtual ~DecoderSource() = default;
  // 0 when the track does not state it.
  virtual std::uint32_t sample_rate() const = 0;
  virtual PacketResult next_packet(std::vector<float>& out, std::uint16_t& channels) = 0;
  // What of a damaged file the source leaves out and plays without, one
  // text for all; empty when nothing was.
  [[nodiscard]] virtual std::string left_out() const { return {}; }
};

// The most packets one sound may take, and the most calls the MPEG decoder
// may make to find its first frame: each call gets through some of the
// input (a WAVE block of samples, an MPEG frame of at least its header), so
// one per byte and a few more is far more than any file needs, and a
// decoder that keeps answering without getting on stops there.
inline std::size_t call_budget(std::size_t input_bytes) { return input_bytes + 64; }

// Recognises the container without any hint: RIFF/WAVE through libsndfile,
// which reads only the minimal wave our own chunk walk lays out (what plays
// and what is refused is told beside `minimal_wave`), anything else as MPEG
// audio through libmpg123. The bytes must outlive the source. Errors are the
// full "probe: …" / "no track" / "codec: …" texts.
tl::expected<std::unique_ptr<DecoderSource>, DecodeError> open_source(
    std::span<const std::uint8_t> bytes);

}  // namespace kelvanor::audio::decode
