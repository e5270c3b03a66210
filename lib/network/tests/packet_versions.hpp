// Packet versions as calendar dates: the day before a band's first version is
// the last version of the band before it.
#pragma once

#include <chrono>

#include <kelvanor/packets/packet.hpp>

namespace kelvanor::network::testing {

inline packets::PacketVer day_before(packets::PacketVer date) {
  using namespace std::chrono;
  const year_month_day ymd{year(static_cast<int>(date / 10000)), month((date / 100) % 100),
                           day(date % 100)};
  const year_month_day before{sys_days(ymd) - days(1)};
  return static_cast<packets::PacketVer>(static_cast<int>(before.year())) * 10000 +
         static_cast<unsigned>(before.month()) * 100 + static_cast<unsigned>(before.day());
}

}  // namespace kelvanor::network::testing
