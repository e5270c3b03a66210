#include <kelvanor/game/shadow.hpp>

#include <algorithm>
#include <iterator>

namespace kelvanor::game::shadow {
namespace {

struct ShadowScaleRow {
  std::uint16_t first;
  std::uint16_t last;
  float scale;
};

#include "shadow_scales_table.inc"

constexpr bool ascending_and_disjoint() {
  for (std::size_t i = 1; i < std::size(kShadowScaleRows); ++i) {
    if (kShadowScaleRows[i].first <= kShadowScaleRows[i - 1].last) return false;
  }
  return true;
}
static_assert(ascending_and_disjoint(), "the shadow ranges must ascend without overlap");

}  // namespace

float shadow_size(std::uint16_t class_id) {
  const auto* row =
      std::upper_bound(std::begin(kShadowScaleRows), std::end(kShadowScaleRows), class_id,
                       [](std::uint16_t id, const ShadowScaleRow& r) { return id < r.first; });
  if (row == std::begin(kShadowScaleRows)) return 1.0f;
  --row;
  return class_id <= row->last ? row->scale : 1.0f;
}

}  // namespace kelvanor::game::shadow
