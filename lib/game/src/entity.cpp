#include <kelvanor/game/entity.hpp>

namespace kelvanor::game {
namespace {

template <class Enum>
std::string text_of(Enum value, std::string_view type_name) {
  const auto name = name_of(value);
  if (!name.empty()) return std::string(name);
  return fmt::format("{}({})", type_name, static_cast<unsigned>(value));
}

}  // namespace

std::string to_string(EntityType type) { return text_of(type, "EntityType"); }

std::string to_string(EntityState state) { return text_of(state, "EntityState"); }

}  // namespace kelvanor::game
