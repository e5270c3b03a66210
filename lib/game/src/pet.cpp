#include <kelvanor/common/numeric.hpp>
#include <kelvanor/game/pet.hpp>
#include <kelvanor/game/pet_tables.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvanor::game::pet {
namespace {

constexpr float kIntervalUnitMs = 25.0f;
constexpr float kDefaultFrameMs = 100.0f;
constexpr float kCloseDelaySeconds = 0.5f;

struct ActionTiming {
  std::uint32_t frame_count = 1;
  float frame_ms = kDefaultFrameMs;
};

ActionTiming timing_of(const formats::act::ActFile& animation, std::uint32_t action) {
  ActionTiming timing;
  if (action < animation.actions.size()) {
    timing.frame_count = std::max<std::uint32_t>(
        static_cast<std::uint32_t>(std::min<std::size_t>(
            animation.actions[action].frames.size(), std::numeric_limits<std::uint32_t>::max())),
        1);
  }
  if (action < animation.intervals.size() && animation.intervals[action] > 0) {
    timing.frame_ms = animation.intervals[action] * kIntervalUnitMs;
  }
  return timing;
}

}  // namespace

void PetState::apply_property(const event::PetInfoReceived& property) {
  // The message's values are signed 16-bit; the pet keeps their 16 bits.
  name = property.name;
  name_changed = property.modified;
  level = static_cast<std::uint16_t>(property.level);
  fullness = static_cast<std::uint16_t>(property.fullness);
  intimacy = static_cast<std::uint16_t>(property.relationship);
  accessory = property.item_id;
  class_id = static_cast<std::uint16_t>(property.class_);
}

std::string PetState::illust_path() const {
  return std::string(pet_tables::pet_illust(class_id).value_or(kDefaultIllustPath));
}

void PetRoulette::advance(const formats::act::ActFile& animation, float elapsed, float now) {
  elapsed_ms += elapsed;
  action = stage;
  const ActionTiming timing = timing_of(animation, action);
  const std::uint32_t reached =
      common::saturating_cast<std::uint32_t>(std::floor(elapsed_ms / timing.frame_ms));

  switch (stage) {
    case kSpinning:
      frame = reached % timing.frame_count;
      break;
    case kStopping:
      if (reached < timing.frame_count) {
        frame = reached;
      } else {
        stage = (result & 1) != 0 ? kSuccess : kFailure;
        action = stage;
        elapsed_ms = 0;
        frame = 0;
      }
      break;
    default:
      if (reached < timing.frame_count) {
        frame = reached;
      } else {
        frame = timing.frame_count - 1;
        if (phase == kRunning) {
          phase = kClosing;
          close_time = now + kCloseDelaySeconds;
        }
      }
      break;
  }
}

}  // namespace kelvanor::game::pet
