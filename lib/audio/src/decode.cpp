#include <kelvanor/audio/decode.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "decoder_source.hpp"
#include "wave_chunks.hpp"

namespace kelvanor::audio::decode {

tl::expected<Pcm, DecodeError> decode_probe(std::span<const std::uint8_t> bytes,
                                            std::uint32_t target_rate, std::string* left_out) {
  auto source = open_source(bytes);
  if (!source) return tl::make_unexpected(source.error());
  const std::uint32_t source_rate = (*source)->sample_rate();
  if (source_rate == 0) return tl::make_unexpected(DecodeError("no sample rate"));

  std::vector<float> samples;
  std::uint16_t channels = 0;
  std::vector<float> packet;
  // Bounded work: a decoder that keeps answering without getting through its
  // input ends here, as a failure would.
  for (std::size_t calls = call_budget(bytes.size()); calls > 0; --calls) {
    std::uint16_t packet_channels = 0;
    const PacketResult r = (*source)->next_packet(packet, packet_channels);
    if (r == PacketResult::kEnd) break;
    if (r == PacketResult::kMalformed) continue;
    // Past the size limit, keep what was collected, as for a decoder failure.
    if (packet.size() > kMaxSamples - samples.size()) break;
    samples.insert(samples.end(), packet.begin(), packet.end());
    channels = packet_channels;
  }
  if (samples.empty() || channels == 0)
    return tl::make_unexpected(DecodeError("no samples decoded"));
  if (source_rate != target_rate) samples = resample(samples, channels, source_rate, target_rate);
  if (left_out != nullptr) *left_out = (*source)->left_out();
  return Pcm{std::move(samples), channels};
}

tl::expected<Pcm, DecodeError> decode(std::span<const std::uint8_t> bytes,
                                      std::uint32_t target_rate, std::string* left_out) {
  if (left_out != nullptr) left_out->clear();
  auto first = decode_probe(bytes, target_rate, left_out);
  if (first) return first;
  // A RIFF/WAVE file whose head the decoder refused may still carry a
  // decodable stream (MP3 frames) as its "data" payload.
  const auto chunks = walk_wave(bytes);
  if (chunks.data) {
    auto second = decode_probe(*chunks.data, target_rate);
    if (second) {
      if (left_out != nullptr) *left_out = left_out_text(chunks.left_out);
      return second;
    }
  }
  return first;
}

std::vector<float> resample(std::span<const float> samples, std::uint16_t channels,
                            std::uint32_t source_rate, std::uint32_t target_rate) {
  if (channels == 0 || source_rate == 0 || samples.size() < channels) return {};
  const std::uint64_t frames = samples.size() / channels;
  std::uint64_t out_frames = std::uint64_t{target_rate} * frames / source_rate;
  // An output past the size limit is cut there.
  out_frames = std::min<std::uint64_t>(out_frames, kMaxSamples / channels);
  const double step = static_cast<double>(source_rate) / static_cast<double>(target_rate);
  const std::uint64_t last = frames - 1;

  std::vector<float> out;
  out.reserve(static_cast<std::size_t>(out_frames * channels));
  for (std::uint64_t m = 0; m < out_frames; ++m) {
    const double pos = static_cast<double>(m) * step;
    const double fl = std::floor(pos);
    std::uint64_t i0 = 0;
    if (fl >= 18446744073709551616.0)
      i0 = std::numeric_limits<std::uint64_t>::max();
    else if (fl > 0.0)
      i0 = static_cast<std::uint64_t>(fl);
    i0 = std::min(i0, last);
    const std::uint64_t i1 = std::min(i0 + 1, last);
    const auto t = static_cast<float>(pos - static_cast<double>(i0));
    const float* s0 = samples.data() + i0 * channels;
    const float* s1 = samples.data() + i1 * channels;
    for (std::size_t ch = 0; ch < channels; ++ch) out.push_back((s1[ch] - s0[ch]) * t + s0[ch]);
  }
  return out;
}

}  // namespace kelvanor::audio::decode
