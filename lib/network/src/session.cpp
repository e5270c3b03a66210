#include <kelvanor/network/session.hpp>

#include <utility>

namespace kelvanor::network {

void Session::store_zone_info(std::uint32_t char_id_value, std::string map_name_value) {
  char_id = char_id_value;
  map_name = std::move(map_name_value);
}

}  // namespace kelvanor::network
