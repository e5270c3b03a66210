// Wraps a laid-out data tree into a container of one stored sector, as the
// container parser would hand it over.
#pragma once

#include <kelvanor/formats/gr2/container.hpp>
#include <kelvanor/test_support/gr2_tree_writer.hpp>

#include <cstdint>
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

}  // namespace kelvanor::formats::gr2::testing
