// Four ring walls that an effect kind animates and draws itself: the emitter
// only holds the slots; the owning kind gives each slot its per-frame rules
// and draws the active ones.
//
// Threads: plain value, used on the main thread.
// Failure: nothing here fails.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace kelvanor::effects {

// One animated ring wall. The `param_*` values mean what the owning kind says.
struct RadialEmitterSlot {
  std::uint32_t age = 0;  // frames while active
  float radius = 0.0F;
  float param_a = 0.0F;
  float start_angle = 0.0F;  // degrees
  float alpha = 0.0F;
  float param_b = 0.0F;
  float sweep = 0.0F;  // degrees
  float param_c = 0.0F;
  std::array<float, 21> height_profile{};
  bool active = false;

  // One frame older, stopping at the largest age.
  void age_one_frame() noexcept {
    if (age < std::numeric_limits<std::uint32_t>::max()) ++age;
  }
};

struct ActiveRadialSlot {
  std::size_t index;  // 0 to 3
  std::reference_wrapper<const RadialEmitterSlot> slot;
};

struct RadialEmitter {
  std::array<RadialEmitterSlot, 4> slots{};

  // The active slots in slot order.
  [[nodiscard]] std::vector<ActiveRadialSlot> active() const {
    std::vector<ActiveRadialSlot> result;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i].active) result.push_back({i, std::cref(slots[i])});
    }
    return result;
  }
};

}  // namespace kelvanor::effects
