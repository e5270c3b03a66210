// Decodes arbitrary bytes at 44,100 Hz, half of the time behind a RIFF/WAVE
// header so that the WAVE reader and the "data" chunk walk see them too.
// Nothing may crash or hang, and no sound may grow past the sample limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include <kelvanor/audio/decode.hpp>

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
