#include <kelvanor/game/status_icon.hpp>

#include "sorted_rows.hpp"

namespace kelvanor::game::status_icon {
namespace {

struct StatusIconRow {
  constexpr StatusIconRow(std::uint16_t row_id, std::string_view icon, std::string_view name,
                          std::string_view description, StatusIconCategory category)
      : id(row_id), record{icon, name, description, category} {}

  std::uint16_t id;
  StatusIconRecord record;
};

// An id that shows the record of another.
struct StatusIconShareRow {
  std::uint16_t id;
  std::uint16_t record_id;
};

#include "status_icons_table.inc"

static_assert(detail::sorted_by<StatusIconRow>(kStatusIconRecords, &StatusIconRow::id));
static_assert(detail::sorted_by<StatusIconShareRow>(kStatusIconSharedRecords,
                                                    &StatusIconShareRow::id));

}  // namespace

const StatusIconRecord* status_icon_info(std::uint16_t id) {
  if (const auto* shared = detail::find_sorted<StatusIconShareRow>(kStatusIconSharedRecords,
                                                                   &StatusIconShareRow::id, id)) {
    id = shared->record_id;
  }
  const auto* row = detail::find_sorted<StatusIconRow>(kStatusIconRecords, &StatusIconRow::id, id);
  return row != nullptr ? &row->record : nullptr;
}

}  // namespace kelvanor::game::status_icon
