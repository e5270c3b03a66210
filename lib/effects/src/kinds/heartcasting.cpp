#include "kinds/heartcasting.hpp"

#include <array>

namespace kelvanor::effects {

namespace {

// The heart's outline, from the dip at the top round to the point and back,
// in units of 1/0.27 world units.
constexpr std::array<std::array<float, 2>, 20> kHeartOutline{
    {{0, 37},    {-13, 44},  {-29, 48},  {-46, 42}, {-56, 26}, {-57, 6},  {-51, -12},
     {-40, -26}, {-25, -38}, {-10, -47}, {0, -60},  {11, -47}, {26, -38}, {41, -26},
     {52, -12},  {58, 6},    {57, 26},   {47, 42},  {30, 48},  {14, 44}}};

}  // namespace

HeartcastingEffect::HeartcastingEffect(Float3 position) {
  rings_.reserve(kHeartOutline.size());
  for (const auto& [px, pz] : kHeartOutline) {
    rings_.emplace_back(Float3{position[0] + 0.27F * px, position[1], position[2] + 0.27F * pz},
                        heart_heal_params());
  }
}

bool HeartcastingEffect::update(const FrameContext& context) {
  bool all_finished = true;
  for (HealEffect& ring : rings_) {
    if (!ring.update(context)) all_finished = false;
  }
  return all_finished;
}

void HeartcastingEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  for (const HealEffect& ring : rings_) ring.collect_draws(list, view);
}

}  // namespace kelvanor::effects
