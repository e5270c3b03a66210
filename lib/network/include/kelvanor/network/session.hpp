// `Session`: what the client learns from the account server and needs to
// enter the character and zone servers afterwards. The client core owns one
// (absent until the login is accepted); the enter-request builders read it;
// the network thread keeps its own, of which it uses only `packetver`.
//
// Plain data: each instance belongs to the thread that owns it. Nothing here
// fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvanor::network {

struct Session {
  // The map the character is on or is entering; empty until the character
  // server names the zone.
  std::string map_name;
  // The chosen character server ("a.b.c.d:port"), kept for returning to
  // character select.
  std::optional<std::string> char_server_addr;
  std::uint32_t packetver = 0;  // YYYYMMDD
  std::uint32_t account_id = 0;
  std::uint32_t auth_code = 0;  // repeated in the enter requests: never logged
  std::uint32_t user_level = 0;
  std::uint32_t char_id = 0;  // 0 until the character server names the zone
  std::uint8_t sex = 0;

  // The character server's zone notice: the selected character and its map.
  void store_zone_info(std::uint32_t char_id, std::string map_name);
};

}  // namespace kelvanor::network
