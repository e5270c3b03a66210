// Feeds arbitrary bytes to the world file reader. The warning about unknown
// object types is silenced so that it does not flood the run.
#include <kelvanor/common/log.hpp>
#include <kelvanor/formats/rsw.hpp>
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/test_support/map_writers.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    kelvanor::common::logger("kelvanor_formats::rsw")->set_level(spdlog::level::off);
    return true;
  }();
  (void)quiet;
  (void)kelvanor::formats::rsw::RswFile::parse({data, size});
  return 0;
}

namespace rsw_seeds {
namespace map_files = kelvanor::test_support::map_files;
// A world of every kind of object at version major.minor, with the header
// parts that version carries.
kelvanor::fuzz::Bytes world(std::uint8_t major, std::uint8_t minor) {
  const auto at_least = [&](int a, int b) { return major > a || (major == a && minor >= b); };
  map_files::RswLayout l;
  l.major = major;
  l.minor = minor;
  if (at_least(2, 5)) l.build = 187;
  l.skipped_byte = at_least(2, 2);
  if (at_least(1, 4)) l.fourth = "map.src";
  if (!at_least(2, 6)) {
    if (at_least(1, 3)) l.water_level = 1.5f;
    if (at_least(1, 8)) l.waves = map_files::RswLayout::Waves{0, 1, 2, 3};
    if (at_least(1, 9)) l.water_animation = 3;
  }
  if (at_least(1, 5)) l.light = map_files::RswLayout::Light{45, 45, {1, 1, 1}, {0.3f, 0.3f, 0.3f}};
  if (at_least(1, 7)) l.opacity = 1;
  if (at_least(1, 6)) l.ground = std::array<std::int32_t, 4>{-500, 500, -500, 500};
  map_files::RswModelLayout model;
  if (at_least(1, 3)) model.details = map_files::RswModelLayout::Details{"tree", 0, 1, 0};
  model.file_name = "tree.rsm";
  model.node_name = "root";
  model.scale = {1, 1, 1};
  l.objects.emplace_back(model);
  l.objects.emplace_back(map_files::RswLightLayout{"lamp", {1, 2, 3}, {1, 0.5f, 0}, 40});
  map_files::RswSoundLayout sound{"wind", "wind.wav", {0, 0, 0}, 0.5f, 10, 10, 100, {}};
  if (major >= 2) sound.cycle = 4;
  l.objects.emplace_back(sound);
  l.objects.emplace_back(map_files::RswEffectLayout{"smoke", {4, 5, 6}, 47, 1, {1, 2, 3, 4}});
  return map_files::write_rsw(l).bytes;
}
void fill(kelvanor::fuzz::Seeds& seeds) {
  for (const auto& [major, minor] : {std::pair<std::uint8_t, std::uint8_t>{1, 2},
                                     {1, 5},
                                     {1, 9},
                                     {2, 1},
                                     {2, 2},
                                     {2, 5},
                                     {2, 6}}) {
    seeds.input("v" + std::to_string(major) + "." + std::to_string(minor), world(major, minor));
  }
  seeds.token("GRSW");
  for (std::uint32_t type = 1; type <= 4; ++type) seeds.le32(type);
  for (const auto& [major, minor] : {std::pair<std::uint8_t, std::uint8_t>{1, 3},
                                     {1, 4},
                                     {1, 5},
                                     {1, 6},
                                     {1, 7},
                                     {1, 8},
                                     {1, 9},
                                     {2, 2},
                                     {2, 5},
                                     {2, 6}}) {
    seeds.token(kelvanor::fuzz::Bytes{'G', 'R', 'S', 'W', major, minor});
  }
}
}  // namespace rsw_seeds
KELVANOR_FUZZ_SEEDS(rsw_seeds::fill)
