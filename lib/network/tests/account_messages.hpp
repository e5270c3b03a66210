// The account server's login acceptance, laid out byte by byte for the
// network tests: one character server at 127.0.0.1:6121.
#pragma once

#include <cstdint>
#include <vector>

#include <kelvanor/test_support/fixture_writer.hpp>

namespace kelvanor::network::testing {

inline std::vector<std::uint8_t> accept_login_bytes(std::int32_t auth_code,
                                                    std::uint32_t account_id) {
  return test_support::FixtureWriter()
      .u16(0x0069)
      .u16(47 + 32)
      .i32(auth_code)
      .u32(account_id)
      .u32(0)
      .u32(0)
      .zeros(26)
      .u8(1)
      .u32(0x0100007f)
      .u16(6121)
      .fixed_text("Server", 20)
      .zeros(6)
      .take();
}

}  // namespace kelvanor::network::testing
