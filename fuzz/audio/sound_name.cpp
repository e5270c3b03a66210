// Every sound name the guard accepts, joined under a sound folder (with '\'
// read as '/', as the loaders of sound effects do, and as it stands, as the
// music loader does) and normalised lexically, must stay inside that folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <kelvanor/audio/sound_name.hpp>
#include <kelvanor/fuzz/seeds.hpp>

namespace {

bool stays_under(const std::filesystem::path& base, const std::string& name) {
  const auto joined = (base / name).lexically_normal();
  auto b = base.begin();
  auto j = joined.begin();
  for (; b != base.end(); ++b, ++j) {
    if (j == joined.end() || *b != *j) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  if (!kelvanor::audio::is_safe_sound_name(name)) return 0;
  const std::filesystem::path base("/game/data/wav");
  std::string slashed = name;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  if (!stays_under(base, name) || !stays_under(base, slashed)) std::abort();
  return 0;
}

namespace sound_name_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.text("plain", "effect\\\\hit.wav");
  seeds.text("folder", "npc/voice_01.wav");
  seeds.text("dots", "a..b.wav");
  for (const char* token : {"\\", "/", "..", ".wav"}) seeds.token(std::string_view(token));
}
}  // namespace sound_name_seeds
KELVANOR_FUZZ_SEEDS(sound_name_seeds::fill)
