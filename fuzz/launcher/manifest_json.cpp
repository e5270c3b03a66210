// Reads arbitrary bytes as an update manifest: no crash, and whatever is
// accepted holds no more texts or files than the input could spell.
#include <kelvanor/fuzz/seeds.hpp>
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

namespace manifest_json_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.text(
      "manifest",
      R"({"schema": 1, "version": "1.2", "launch": "kelvanor-client", "files": [{"path": "data/data.grf", "url": "https://127.0.0.1/d", "size": 3, "sha256": "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"}], "connection": {"name": "Local", "host": "127.0.0.1", "port": 6900, "packetver": 20111102, "data_dir": "data", "account_backgrounds": ["bg.jpg"]}})");
  kelvanor::fuzz::json_tokens(seeds);
  for (const char* key :
       {"schema", "version", "launch", "files", "path", "url", "size", "sha256", "connection",
        "host", "port", "packetver", "data_dir", "account_backgrounds"}) {
    seeds.token(std::string_view(key));
  }
}
}  // namespace manifest_json_seeds
KELVANOR_FUZZ_SEEDS(manifest_json_seeds::fill)
