// Sounds replayed at a unit every interval until stopped, for the server's
// repeating sound notices.
//
// Owns: `RepeatEntry`, `RepeatSoundScheduler`. Threads: main thread.
// Failure: none. Names and intervals come from the server, so the list is
// bounded: past `kMaxEntries` a new entry replaces the oldest, with a
// warning (target "kelvanor_game::sound::repeat").
#pragma once

#include <kelvanor/formats/primitives.hpp>
#include <kelvanor/game/sound.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::game::sound::repeat {

struct RepeatEntry {
  std::string name;
  std::uint32_t unit_id = 0;
  float interval = 0;  // seconds
  float elapsed = 0;   // seconds

  friend bool operator==(const RepeatEntry&, const RepeatEntry&) = default;
};

// The world position of a unit id, or none when the unit is not in view.
using PositionLookup = std::function<std::optional<formats::Vec3>(std::uint32_t unit_id)>;

class RepeatSoundScheduler {
 public:
  static constexpr std::size_t kMaxEntries = 256;

  // Appends an entry; one already running under the same name stays, and
  // both then play.
  void start(std::string name, std::uint32_t unit_id, std::uint32_t interval_ms);

  // Removes the first entry of that name; nothing when there is none.
  void stop(std::string_view name);

  void clear() {
    entries_.clear();
    warned_full_ = false;
  }

  // Advances every entry by `seconds`; a due entry starts its next interval
  // and plays at its unit, when the unit is in view (else it tries again
  // after the next interval).
  void update(float seconds, const PositionLookup& position_of, SoundQueue& queue);

  [[nodiscard]] const std::vector<RepeatEntry>& entries() const { return entries_; }

 private:
  std::vector<RepeatEntry> entries_;
  // The list was full at a start since it last held fewer: one warning for
  // a flood of starts, not one each.
  bool warned_full_ = false;
};

}  // namespace kelvanor::game::sound::repeat
