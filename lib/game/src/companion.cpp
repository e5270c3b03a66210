#include <kelvanor/game/companion.hpp>

namespace kelvanor::game::companion {

HomunculusState HomunculusState::new_(std::uint32_t id) {
  HomunculusState state;
  state.id = id;
  return state;
}

MercenaryState MercenaryState::new_(std::uint32_t id) {
  MercenaryState state;
  state.id = id;
  return state;
}

}  // namespace kelvanor::game::companion
