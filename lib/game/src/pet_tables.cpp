#include <kelvanor/game/pet_tables.hpp>

#include "sorted_rows.hpp"

namespace kelvanor::game::pet_tables {
namespace {

struct PetIllustRow {
  std::uint16_t class_id;
  std::string_view path;
};

#include "pet_illust_table.inc"

static_assert(detail::sorted_by<PetIllustRow>(kPetIllustRows, &PetIllustRow::class_id));

}  // namespace

std::optional<std::string_view> pet_illust(std::uint16_t class_id) {
  const auto* row =
      detail::find_sorted<PetIllustRow>(kPetIllustRows, &PetIllustRow::class_id, class_id);
  if (row == nullptr) return std::nullopt;
  return row->path;
}

}  // namespace kelvanor::game::pet_tables
