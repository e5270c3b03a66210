// The account server's answers the tests against scripted servers send.
// Test-only.
#pragma once

#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/test_support/message_wire.hpp>

#include <cstdint>

namespace kelvanor::client_core::testing {

// The login accepted for `account_id` (authentication code 0x1234, user
// level 1, sex 1), offering one character server "Kelvanor" at
// 127.0.0.1:`char_server_port`.
inline packets::PacketAcAcceptLogin login_accepted(std::uint16_t char_server_port,
                                                   std::uint32_t account_id) {
  packets::PacketAcAcceptLogin accept;
  accept.auth_code = 0x1234;
  accept.aid = account_id;
  accept.user_level = 1;
  accept.sex = 1;
  packets::ServerAddr addr;
  addr.ip = 0x0100007F;
  addr.port = static_cast<std::int16_t>(char_server_port);
  addr.name = test_support::chars<20>(U"Kelvanor");
  accept.server_list.push_back(addr);
  return accept;
}

}  // namespace kelvanor::client_core::testing
