#include <kelvanor/formats/sprite_animation.hpp>

#include <algorithm>

namespace kelvanor::formats::act {
namespace {

// Milliseconds per frame of action `action_index`, which has `frame_count`
// (not 0) frames.
float frame_time_ms(const SpriteAnimationState& state, const ActFile& act, std::size_t action_index,
                    std::size_t frame_count) {
  if (state.fixed_duration) return *state.fixed_duration / static_cast<float>(frame_count);
  float base = kFrameStepMs;
  if (action_index < act.intervals.size()) {
    // An interval below 1, or NaN, counts as 1.
    const float interval = act.intervals[action_index];
    base = (interval >= 1.0f ? interval : 1.0f) * kFrameStepMs;
  }
  if (state.speed_factor) return base * *state.speed_factor;
  return base;
}

}  // namespace

void SpriteAnimationState::set_action_clamped(std::uint32_t new_group, std::uint8_t new_mode,
                                              const ActFile& act) {
  const std::size_t groups = std::max<std::size_t>(act.actions.size() / 8, 1);
  const auto g = static_cast<std::uint32_t>(new_group % groups);
  if (g != group || (new_mode == kPlayRuns && finished)) {
    group = g;
    frame = 0;
    elapsed = 0;
  } else if (new_mode == mode) {
    return;
  }
  finished = false;
  fixed_duration.reset();
  speed_factor.reset();
  repeats_left = 0;
  hold = 0;
  frame_limit.reset();
  mode = new_mode;
}

void SpriteAnimationState::play_repeated(std::uint32_t new_group, float duration_ms,
                                         std::uint16_t count) {
  group = new_group;
  frame = 0;
  elapsed = 0;
  hold = 0;
  frame_limit.reset();
  speed_factor.reset();
  finished = false;
  mode = kPlayRuns;
  fixed_duration = duration_ms / static_cast<float>(std::max<std::uint16_t>(count, 1));
  repeats_left = count > 0 ? static_cast<std::uint16_t>(count - 1) : 0;
}

void SpriteAnimationState::update(float elapsed_seconds, const ActFile& act,
                                  std::uint8_t view_direction) {
  const std::size_t actions = act.actions.size();
  if (actions == 0) return;
  // The slot the unit shows depends on where it faces relative to the
  // camera; the remainder is taken non-negative.
  const std::int64_t relative =
      static_cast<std::int64_t>(view_direction) + 4 - static_cast<std::int64_t>(direction);
  const auto slot = static_cast<std::uint64_t>(((relative % 8) + 8) % 8);
  const std::uint64_t index = (static_cast<std::uint64_t>(group) * 8 + slot) % actions;
  advance(static_cast<std::size_t>(index), act, elapsed_seconds);
}

void SpriteAnimationState::update_flat(float elapsed_seconds, const ActFile& act) {
  const std::size_t actions = act.actions.size();
  if (actions == 0) return;
  const std::uint64_t index = (static_cast<std::uint64_t>(group) * 8 + direction) % actions;
  advance(static_cast<std::size_t>(index), act, elapsed_seconds);
}

void SpriteAnimationState::advance(std::size_t action_index, const ActFile& act,
                                   float elapsed_seconds) {
  if (mode == kFrozen || finished) return;
  if (action_index >= act.actions.size()) return;
  const std::size_t frame_count = act.actions[action_index].frames.size();
  if (frame_count == 0) return;

  const float t = frame_time_ms(*this, act, action_index, frame_count);
  // A frame time of zero or less (a zero fixed duration or speed factor)
  // would never be used up: the clock stands still instead.
  if (t <= 0.0f) return;
  elapsed += elapsed_seconds * 1000.0f;
  // Also stops on NaN.
  if (!(elapsed >= t)) return;

  const auto next_frame = [&] {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(frame) + 1) % frame_count);
  };
  // A frame time too small to lower `elapsed` (or an infinite `elapsed`)
  // would step for ever: after the bound the remaining time is dropped, so
  // later calls start afresh.
  std::uint32_t steps = 0;
  const auto out_of_steps = [&] {
    if (++steps < kMaxFrameStepsPerAdvance) return false;
    if (elapsed >= t) elapsed = 0;
    return true;
  };

  if (mode == kLoop) {
    do {
      frame = next_frame();
      elapsed -= t;
      if (out_of_steps()) return;
    } while (elapsed >= t);
    return;
  }
  // A mode this clock does not know gathers time but shows no new frame.
  if (mode != kPlayRuns) return;

  const std::uint64_t last = frame_count - 1;
  const std::uint64_t limit = frame_limit ? std::min<std::uint64_t>(*frame_limit, last) : last;
  do {
    if (frame < limit) {
      frame = next_frame();
    } else if (repeats_left > 0) {
      --repeats_left;
      frame = 0;
    } else if (hold > 0) {
      hold -= t;
    } else {
      finished = true;
      elapsed = 0;
      return;
    }
    elapsed -= t;
    if (out_of_steps()) return;
  } while (elapsed >= t);
}

std::vector<std::int32_t> SpriteAnimationState::crossed_event_ids(const ActFile& act,
                                                                  std::size_t action_index) {
  std::vector<std::int32_t> ids;
  if (action_index >= act.actions.size()) return ids;
  const auto& frames = act.actions[action_index].frames;
  if (frames.empty()) return ids;

  const std::size_t last = frames.size() - 1;
  const std::size_t cur = std::min<std::size_t>(frame, last);
  const auto report = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k <= to; ++k) {
      if (frames[k].event_id != -1) ids.push_back(frames[k].event_id);
    }
  };
  if (group == event_group) {
    const std::size_t prev = std::min<std::size_t>(event_frame, last);
    if (frame >= prev) {
      report(prev + 1, cur);
    } else {
      // The action wrapped around since the last report.
      report(prev + 1, last);
      report(0, cur);
    }
  } else {
    report(1, cur);
  }
  event_frame = static_cast<std::uint32_t>(cur);
  event_group = group;
  return ids;
}

}  // namespace kelvanor::formats::act
