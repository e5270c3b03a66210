// Feeds arbitrary bytes to the static model reader.
#include <kelvanor/formats/rsm.hpp>
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/test_support/rsm_writer.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)kelvanor::formats::rsm::RsmFile::parse({data, size});
  return 0;
}

namespace rsm_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  using namespace kelvanor::test_support;
  seeds.input("v1.5-triangle", write_rsm(kRsmV15, flat_triangle_model("wall.bmp")));
  auto two = flat_triangle_model("wall.bmp");
  two.textures.push_back("roof.bmp");
  auto child = two.nodes.front();
  child.name = "child";
  child.parent_name = "tri";
  child.texture_ids = {1};
  two.nodes.push_back(child);
  seeds.input("v1.5-two-nodes", write_rsm(kRsmV15, two));
  seeds.token("GRSM");
  for (const auto& [major, minor] : {std::pair<std::uint8_t, std::uint8_t>{1, 1},
                                     {1, 3},
                                     {1, 4},
                                     {1, 5},
                                     {1, 6},
                                     {2, 1},
                                     {2, 2},
                                     {2, 3},
                                     {3, 0}}) {
    seeds.token(kelvanor::fuzz::Bytes{'G', 'R', 'S', 'M', major, minor});
  }
}
}  // namespace rsm_seeds
KELVANOR_FUZZ_SEEDS(rsm_seeds::fill)
