// Decodes arbitrary bytes at 44,100 Hz, half of the time behind a RIFF/WAVE
// header so that the WAVE reader and the "data" chunk walk see them too.
// Nothing may crash or hang, and no sound may grow past the sample limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include <kelvanor/audio/decode.hpp>
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/wav_writer.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<std::uint8_t> bytes;
  const bool wave = (data[0] & 1) != 0;
  if (wave) {
    const std::uint8_t header[12] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    bytes.assign(header, header + 12);
  }
  bytes.insert(bytes.end(), data + 1, data + size);
  const auto pcm = kelvanor::audio::decode::decode(bytes, 44100);
  if (pcm) {
    if (pcm->channels == 0 || pcm->samples.size() > kelvanor::audio::decode::kMaxSamples)
      std::abort();
  }
  return 0;
}

namespace decode_seeds {
// An odd first byte puts the RIFF header in front (the seed leaves out its
// first twelve bytes); an even one gives the bytes as they are (MP3 frames).
void fill(kelvanor::fuzz::Seeds& seeds) {
  namespace ts = kelvanor::test_support;
  for (const std::uint32_t rate : {22050U, 44100U}) {
    const auto wav = ts::ramp_wav(64, rate);
    kelvanor::fuzz::Bytes input = {1};
    input.insert(input.end(), wav.begin() + 12, wav.end());
    seeds.input("wave-" + std::to_string(rate), std::move(input));
  }
  {
    // A list of text chunks before the samples, as many writers put their
    // tags there; our chunk walk checks each of them.
    const auto wav = ts::ramp_wav(16, 22050);
    ts::FixtureWriter list;
    list.text("LIST").u32(4 + 8 + 6 + 8 + 3 + 1).text("INFO");
    list.text("INAM").u32(6).text("Canto").u8(0);
    list.text("ICMT").u32(3).text("ok").u8(0).u8(0);
    kelvanor::fuzz::Bytes input = {1};
    input.insert(input.end(), wav.begin() + 12, wav.begin() + 36);  // "fmt "
    const auto chunk = list.take();
    input.insert(input.end(), chunk.begin(), chunk.end());
    input.insert(input.end(), wav.begin() + 36, wav.end());  // "data"
    seeds.input("wave-info-list", std::move(input));
  }
  seeds.input("mp3", kelvanor::fuzz::prefixed({0}, ts::silent_mp3_frames(3)));
  for (const char* token : {"fmt ", "data", "LIST", "INFO", "fact", "ID3", "\xFF\xFB"}) {
    seeds.token(std::string_view(token));
  }
  for (const std::uint32_t format : {1, 2, 0x11, 3}) seeds.le16(format);
}
}  // namespace decode_seeds
KELVANOR_FUZZ_SEEDS(decode_seeds::fill)
