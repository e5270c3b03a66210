// The companion side of the client core: what the pushcart and falcon
// spawns were asked for, so that the screens and event handling that ask
// can be followed.
//
// Threads: main thread only. Failure: nothing here fails.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace kelvanor::client_core {

struct AppCompanion {
  // Every `App::spawn_cart_visual` request so far (owner, cart type), in
  // order, whether or not a sprite could be built.
  std::vector<std::pair<std::uint32_t, std::uint8_t>> cart_requests;
  // Every `App::spawn_falcon_visual` request so far (owner), in order.
  std::vector<std::uint32_t> falcon_requests;
};

}  // namespace kelvanor::client_core
