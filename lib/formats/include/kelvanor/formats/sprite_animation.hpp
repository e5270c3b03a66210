// The clock of one unit's sprite animation: which action group it plays,
// which frame it shows, the time gathered toward the next frame, whether it
// loops, plays a number of runs and stops, or stands still, and which frame
// events it has already reported.
//
// A plain value owned by its caller, used on the main thread; it works on an
// `ActFile` it does not own, passed to each call. Times are in units of the
// animation's own 24 ms frame step. The operations never fail: a file with
// no actions or an action with no frames leaves the state unchanged, and a
// degenerate frame time (zero, negative, or too small to wear the gathered
// time down) cannot make a call loop without end.
#pragma once

#include <kelvanor/formats/act.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvanor::formats::act {

// The length of one animation frame step, in milliseconds.
constexpr float kFrameStepMs = 24.0f;

// The most frames one call of `advance` steps. Far above any real catch-up
// (a 100 ms frame at the fastest playing speeds is a few dozen steps); when
// it is reached the rest of the gathered time is dropped.
constexpr std::uint32_t kMaxFrameStepsPerAdvance = 1024;

struct SpriteAnimationState {
  enum Mode : std::uint8_t {
    kLoop = 0,
    // One run, repeated `repeats_left` more times, then `hold`, then
    // finished.
    kPlayRuns = 1,
    // Frozen on its frame. Any other value gathers time but never steps.
    kFrozen = 2,
  };

  // In mode 1, the last frame a run goes up to (clamped to the action).
  std::optional<std::uint32_t> frame_limit;
  // Milliseconds for one run through all frames; sets the frame time alone.
  std::optional<float> fixed_duration;
  // Multiplies the frame time (greater is slower).
  std::optional<float> speed_factor;
  std::uint32_t group = 0;
  // The unit's facing, 0 to 7, set by the owner.
  std::uint32_t direction = 0;
  std::uint32_t frame = 0;
  // The frame and group up to which events have been reported.
  std::uint32_t event_frame = 0;
  std::uint32_t event_group = 0;
  // Milliseconds gathered toward the next frame.
  float elapsed = 0;
  // In mode 1, milliseconds to stay on the last frame after the last run.
  float hold = 0;
  // Not used here: the owner's marks for when to restart an action and for
  // frames chosen by distance walked.
  std::int32_t owner_value = 0;
  float walk_phase = 0;
  std::uint16_t repeats_left = 0;
  bool finished = false;
  std::uint8_t mode = kLoop;

  // Starts `group` (reduced modulo the file's groups) in `mode`; a mode
  // change alone keeps the frame and the gathered time.
  void set_action_clamped(std::uint32_t group, std::uint8_t mode, const ActFile& act);
  // Starts `group` in mode 1 for `count` runs taking `duration_ms` in all.
  void play_repeated(std::uint32_t group, float duration_ms, std::uint16_t count);
  // Advances the action the unit shows from the camera's view direction
  // (0 to 7) by `elapsed_seconds`.
  void update(float elapsed_seconds, const ActFile& act, std::uint8_t view_direction);
  // Advances the action of the stored direction, whatever the camera.
  void update_flat(float elapsed_seconds, const ActFile& act);
  // Advances action `action_index` by `elapsed_seconds`.
  void advance(std::size_t action_index, const ActFile& act, float elapsed_seconds);
  // The event ids of the frames passed since the previous call, in order
  // (frames without an event are skipped), and remembers where it stopped.
  [[nodiscard]] std::vector<std::int32_t> crossed_event_ids(const ActFile& act,
                                                            std::size_t action_index);

  friend bool operator==(const SpriteAnimationState&, const SpriteAnimationState&) = default;
};

}  // namespace kelvanor::formats::act
