// NPC marks that the server places on the minimap: some for fifteen seconds,
// some until removed.
//
// Owns: `MinimapMarks`. Main thread. Nothing fails; times are the client
// clock in seconds.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace kelvanor::game::minimap_mark {

struct MinimapMarkEntry {
  std::optional<float> expires_at;  // none: stays until removed
  std::uint32_t colour = 0;         // as the server sends it
  std::uint16_t x = 0;              // map cell
  std::uint16_t y = 0;
};

class MinimapMarks {
 public:
  // By id: marks on one spot are drawn in one order from start to start.
  // At most 256 of them.
  using Marks = std::map<std::uint8_t, MinimapMarkEntry>;

  static constexpr float kTimedMarkSeconds = 15.0f;

  // Kind 0 places the mark for fifteen seconds, kind 1 for good (both
  // replace a mark with that id); any other kind removes the mark.
  void apply(std::uint8_t id, std::uint8_t kind, std::uint16_t x, std::uint16_t y,
             std::uint32_t colour, float now);
  // Removes the marks whose time is up (expiry not later than now).
  void prune(float now);
  // All marks, by id.
  [[nodiscard]] const Marks& iter() const { return marks_; }
  void clear() { marks_.clear(); }

 private:
  Marks marks_;
};

}  // namespace kelvanor::game::minimap_mark
