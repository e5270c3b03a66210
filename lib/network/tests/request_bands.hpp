// The packet versions where a version-padded request can change: the edges of
// its id bands and of its type's filler bands, with the day before each (the
// two tables change at different versions), and the check that the request
// has its type's length and its band's id at each of them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <vector>

#include <kelvanor/packets/layout.hpp>

#include "expected_request_ids.hpp"
#include "packet_versions.hpp"
#include "sender/request.hpp"

namespace kelvanor::network::testing {

inline std::set<packets::PacketVer> band_edges(std::span<const expected_ids::Band> ids,
                                               const packets::TypeDesc& type) {
  std::set<packets::PacketVer> edges;
  const auto add = [&](packets::PacketVer first) {
    if (first == 0 || first == packets::kAnyPacketVer) return;
    edges.insert(first);
    edges.insert(day_before(first));
  };
  for (const auto& band : ids) add(band.first);
  for (const auto& field : type.fields) {
    add(field.min_pv);
    if (field.max_pv != packets::kAnyPacketVer) add(field.max_pv + 1);
  }
  return edges;
}

template <class T>
void expect_lengths(std::span<const expected_ids::Band> ids,
                    const std::function<std::vector<std::uint8_t>(packets::PacketVer)>& build) {
  const auto edges = band_edges(ids, T::type_desc());
  EXPECT_GT(edges.size(), 20u);  // the filler bands are many more than the id bands
  for (const packets::PacketVer pv : edges) {
    const auto bytes = build(pv);
    if (bytes.empty()) continue;  // refused: checked on its own
    EXPECT_EQ(bytes.size(), T::base_len_for(pv)) << T::type_desc().name << " at " << pv;
    EXPECT_EQ(bytes[0] | bytes[1] << 8, expected_ids::id_at(ids, pv))
        << T::type_desc().name << " at " << pv;
  }
}

}  // namespace kelvanor::network::testing
