// The pushcart and falcon sprites that follow their owners.
#include <kelvanor/client_core/app.hpp>

namespace kelvanor::client_core {

void App::spawn_cart_visual(std::uint32_t owner, std::uint8_t cart_type) {
  companion.cart_requests.emplace_back(owner, cart_type);
}

void App::spawn_falcon_visual(std::uint32_t owner) { companion.falcon_requests.push_back(owner); }

}  // namespace kelvanor::client_core
