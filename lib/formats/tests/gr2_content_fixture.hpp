// Wraps a laid-out data tree into a container of one stored sector, as the
// container parser would hand it over.
#pragma once

#include <kelvanor/formats/gr2/container.hpp>
#include <kelvanor/test_support/gr2_tree_writer.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvanor::formats::gr2::testing {

inline Gr2Container container_of(std::vector<std::uint8_t> data, std::uint32_t root_type,
                                 std::uint32_t root_object) {
  Gr2Container c;
  SectorInfo sector;
  sector.decompressed_size = static_cast<std::uint32_t>(data.size());
  c.data = std::move(data);
  c.sector_offsets = {0};
  c.sectors = {sector};
  c.type_offset = root_type;
  c.root_offset = root_object;
  c.version = 7;
  return c;
}

inline Gr2Container container_of(const test_support::Gr2Tree& tree) {
  return container_of(tree.data, tree.root_type, tree.root_object);
}

// One root list: its field name, the type of its objects and the references
// the root holds.
struct RootList {
  std::string_view name;
  std::uint32_t type = 0;
  std::vector<std::uint32_t> refs;
};

// Writes a root type and object holding `lists` and wraps the data.
inline Gr2Container with_root(test_support::Gr2TreeWriter& w, const std::vector<RootList>& lists) {
  std::vector<test_support::Gr2Member> members;
  test_support::FixtureWriter root;
  for (const auto& list : lists) {
    members.push_back({test_support::gr2_code::kReferenceArray, list.name, list.type});
    test_support::FixtureWriter refs;
    for (const auto ref : list.refs) refs.u32(ref);
    const auto array = list.refs.empty() ? 0 : w.put(refs);
    root.u32(static_cast<std::uint32_t>(list.refs.size())).u32(array);
  }
  const auto root_type = w.type(members);
  const auto root_object = w.put(root);
  return container_of(w.data(), root_type, root_object);
}

}  // namespace kelvanor::formats::gr2::testing
