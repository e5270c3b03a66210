#include <kelvanor/common/log.hpp>
#include <kelvanor/game/sound/repeat.hpp>

#include <algorithm>

namespace kelvanor::game::sound::repeat {

void RepeatSoundScheduler::start(std::string name, std::uint32_t unit_id,
                                 std::uint32_t interval_ms) {
  if (entries_.size() >= kMaxEntries) {
    if (!warned_full_) {
      warned_full_ = true;
      common::logger("kelvanor_game::sound::repeat")
          ->warn(
              "Too many repeating sounds ({}): dropping the oldest, \"{}\", and the oldest "
              "again at each further one while the list is full",
              entries_.size(), entries_.front().name);
    }
    entries_.erase(entries_.begin());
  }
  entries_.push_back(
      RepeatEntry{std::move(name), unit_id, static_cast<float>(interval_ms) / 1000.0f, 0.0f});
}

void RepeatSoundScheduler::stop(std::string_view name) {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [name](const RepeatEntry& entry) { return entry.name == name; });
  if (found != entries_.end()) entries_.erase(found);
  if (entries_.size() < kMaxEntries) warned_full_ = false;
}

void RepeatSoundScheduler::update(float seconds, const PositionLookup& position_of,
                                  SoundQueue& queue) {
  for (auto& entry : entries_) {
    entry.elapsed += seconds;
    if (entry.elapsed < entry.interval) continue;
    entry.elapsed = 0;
    const auto position = position_of ? position_of(entry.unit_id) : std::nullopt;
    if (position) queue.world_at_depth(entry.name, *position, 0.0f);
  }
}

}  // namespace kelvanor::game::sound::repeat
