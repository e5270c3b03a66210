#include "data_table/builtin_lists.hpp"

#include "sorted_rows.hpp"

namespace kelvanor::game::data_table {
namespace {

using IdName = std::pair<std::uint16_t, std::string_view>;

#include "builtin_lists_table.inc"

static_assert(detail::sorted_by<IdName>(kBuiltinAccessories, &IdName::first));
static_assert(detail::sorted_by<IdName>(kBuiltinClassNames, &IdName::first));

}  // namespace

std::span<const std::pair<std::uint16_t, std::string_view>> builtin_accessories() {
  return kBuiltinAccessories;
}

std::span<const std::pair<std::uint16_t, std::string_view>> builtin_class_names() {
  return kBuiltinClassNames;
}

}  // namespace kelvanor::game::data_table
