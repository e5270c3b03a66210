// Reads arbitrary bytes as an update manifest: no crash, and whatever is
// accepted holds no more texts or files than the input could spell.
#include <merovance/manifest.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto manifest = merovance::read_manifest({data, size});
  if (!manifest) return 0;
  // Every file is at least "[]" or "{}" in the text; every text at most the input.
  if (manifest->files.size() > size / 2) std::abort();
  if (manifest->version.size() > size || manifest->launch.size() > size) std::abort();
  for (const auto& file : manifest->files) {
    if (file.path.size() > size || file.url.size() > size || file.sha256.size() > size)
      std::abort();
  }
  return 0;
}
