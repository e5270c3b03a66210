// Models for the seeds of the targets that read them: the skinned-model
// sample in the form gr2_fuzz_input.hpp makes containers of, and RSM models
// of one and two nodes.
#pragma once

#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/test_support/gr2_tree_writer.hpp>
#include <kelvanor/test_support/rsm_writer.hpp>

#include <cstdint>
#include <string>

namespace kelvanor::fuzz {

// The member type codes the skinned-model reader compares.
inline void gr2_type_tokens(Seeds& seeds) {
  for (const std::uint32_t code : {1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 16, 19}) seeds.le32(code);
}

// The sample model whole (odd first byte, nothing xor-ed in, or a few bytes
// xor-ed in at two places) and as given (even first byte, the four header
// words, the data in two sectors), as test_support::gr2_fuzz_container
// reads them.
inline void gr2_container_input_seeds(Seeds& seeds) {
  seeds.input("sample", Bytes{1, 0, 0});
  seeds.input("sample-touched", Bytes{1, 0x40, 0, 1, 0, 0, 0x80});
  seeds.input("sample-touched-late", Bytes{1, 0x00, 0x02, 0xFF, 0x01});
  const auto sample = test_support::make_gr2_sample_model();
  Bytes given = {0};
  for (const std::uint32_t word : {0U, sample.root_type, 0U, sample.root_object}) {
    append_le(given, word, 4);
  }
  given.insert(given.end(), sample.data.begin(), sample.data.end());
  seeds.input("given", std::move(given));
  gr2_type_tokens(seeds);
}

// Version 1.5 models of one triangle and of two nodes, the second a child
// of the first with a texture of its own, and models of two nodes of the
// other versions.
inline void rsm_seeds(Seeds& seeds) {
  using test_support::flat_triangle_model;
  using test_support::kRsmV15;
  seeds.input("v1.5-triangle", test_support::write_rsm(kRsmV15, flat_triangle_model("wall.bmp")));
  auto two = flat_triangle_model("wall.bmp");
  two.textures.push_back("roof.bmp");
  auto child = two.nodes.front();
  child.name = "child";
  child.parent_name = "tri";
  child.texture_ids = {1};
  two.nodes.push_back(child);
  seeds.input("v1.5-two-nodes", test_support::write_rsm(kRsmV15, two));
  // Two nodes with every part of the version, for the versions whose layouts
  // differ most.
  for (const auto& layout : {test_support::kRsmV11, test_support::kRsmV21, test_support::kRsmV22,
                             test_support::kRsmV23, test_support::kRsmV30}) {
    seeds.input("v" + std::to_string(layout.major) + "." + std::to_string(layout.minor),
                test_support::rsm_sample_file(layout).first);
  }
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
    seeds.token(Bytes{'G', 'R', 'S', 'M', major, minor});
  }
}

}  // namespace kelvanor::fuzz
