// The client's built-in table of status icons: for a status id the server
// sends, the icon texture, the display name, the description and the
// category the status icon bar colours it by.
//
// Pure: any thread. Nothing fails; an id without a record gives none.
#pragma once

#include <cstdint>
#include <string_view>

namespace kelvanor::game::status_icon {

enum class StatusIconCategory : std::uint8_t { Buff = 0, Debuff = 1, Other = 2 };

struct StatusIconRecord {
  // Texture file below "data/texture/effect/"; empty where the icon is not
  // known (the bar then draws its placeholder colour).
  std::string_view icon;
  std::string_view name;         // "%s" for some statuses
  std::string_view description;  // lines separated by a line feed; may be empty
  StatusIconCategory category = StatusIconCategory::Buff;
};

// The record of a status id; several ids share one record (the same
// reference).
[[nodiscard]] const StatusIconRecord* status_icon_info(std::uint16_t id);

}  // namespace kelvanor::game::status_icon
