// A skill record of a skill-list message, as tests build them: level 1,
// SP cost 10, range 1 unless changed.
#pragma once

#include <cstdint>

#include <kelvanor/packets/messages/skill_info.hpp>

namespace kelvanor::network::testing {

inline packets::SKILLINFO skill_record(std::int16_t id, std::int32_t target,
                                       std::int8_t upgradable) {
  packets::SKILLINFO record;
  record.skid = id;
  record.atype = target;
  record.level = 1;
  record.spcost = 10;
  record.attack_range = 1;
  record.upgradable = upgradable;
  return record;
}

}  // namespace kelvanor::network::testing
