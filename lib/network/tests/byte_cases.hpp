// One row of a request-layout table: what a builder returned beside the
// bytes laid out by hand from the message's layout.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvanor::network::testing {

struct ByteCase {
  const char* name;
  std::vector<std::uint8_t> built;
  std::vector<std::uint8_t> expected;
};

}  // namespace kelvanor::network::testing
