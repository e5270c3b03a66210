#include <kelvanor/game/minimap_mark.hpp>

namespace kelvanor::game::minimap_mark {

void MinimapMarks::apply(std::uint8_t id, std::uint8_t kind, std::uint16_t x, std::uint16_t y,
                         std::uint32_t colour, float now) {
  if (kind > 1) {
    marks_.erase(id);
    return;
  }
  std::optional<float> expires_at;
  if (kind == 0) expires_at = now + kTimedMarkSeconds;
  marks_.insert_or_assign(id, MinimapMarkEntry{expires_at, colour, x, y});
}

void MinimapMarks::prune(float now) {
  std::erase_if(marks_, [now](const auto& entry) {
    return entry.second.expires_at && *entry.second.expires_at <= now;
  });
}

}  // namespace kelvanor::game::minimap_mark
