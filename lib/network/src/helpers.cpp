#include <kelvanor/network/helpers.hpp>

#include <fmt/format.h>

namespace kelvanor::network::helpers {

std::string ip_u32_to_string(std::uint32_t ip) {
  return fmt::format("{}.{}.{}.{}", ip & 0xff, (ip >> 8) & 0xff, (ip >> 16) & 0xff, ip >> 24);
}

}  // namespace kelvanor::network::helpers
