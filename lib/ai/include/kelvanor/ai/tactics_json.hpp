// The JSON form of the tactic rows: an object with every key (in any order,
// other keys read over) or an array of all values in written key order;
// enumerations as 32-bit integers, read by their mapping rules, so an
// unknown integer takes its fallback value instead of failing.
//
// Owns: `IntegerFormCodec` and the rows' `json_record` descriptions.
// Threads: pure functions. Failure: `common::json::JsonError` naming the row
// type and key, with line and column.
#pragma once

#include <kelvanor/ai/consts.hpp>
#include <kelvanor/ai/tactics.hpp>
#include <kelvanor/common/json_record.hpp>

#include <cstdint>
#include <type_traits>

namespace kelvanor::ai {

// A value written as a 32-bit integer and read from any one by `FromNumber`.
template <class T, T (*FromNumber)(std::int32_t)>
struct IntegerFormCodec {
  [[nodiscard]] common::json::ReadResult read(const common::json::JsonValue& value, T& out) const {
    std::int32_t number = 0;
    auto done = common::json::JsonCodec<std::int32_t>::read(value, number);
    if (done) out = FromNumber(number);
    return done;
  }
  [[nodiscard]] common::json::JsonValue write(T value) const {
    return common::json::JsonCodec<std::int32_t>::write(to_number(value));
  }
};

namespace tactic_codec {
inline constexpr IntegerFormCodec<BasicTactic, basic_tactic_from_number> kBasic{};
inline constexpr IntegerFormCodec<SkillUse, skill_use_from_number> kSkill{};
inline constexpr IntegerFormCodec<KiteTactic, kite_tactic_from_number> kKite{};
inline constexpr IntegerFormCodec<CastTactic, cast_tactic_from_number> kCast{};
inline constexpr IntegerFormCodec<PushbackTactic, pushback_tactic_from_number> kPushback{};
inline constexpr IntegerFormCodec<SkillClass, skill_class_from_number> kSkillClass{};
inline constexpr IntegerFormCodec<RescueTactic, rescue_tactic_from_number> kRescue{};
inline constexpr IntegerFormCodec<SnipeTactic, snipe_tactic_from_number> kSnipe{};
inline constexpr IntegerFormCodec<KsTactic, ks_tactic_from_number> kKs{};
inline constexpr IntegerFormCodec<ChaseTactic, chase_tactic_from_number> kChase{};
}  // namespace tactic_codec

constexpr auto json_record(std::type_identity<Tactic> /*unused*/) {
  using common::json::field;
  namespace c = tactic_codec;
  return common::json::record<Tactic>(
             "Tactic", field("id", &Tactic::id), field("name", &Tactic::name),
             field("basic", &Tactic::basic, c::kBasic), field("skill", &Tactic::skill, c::kSkill),
             field("kite", &Tactic::kite, c::kKite), field("cast", &Tactic::cast, c::kCast),
             field("pushback", &Tactic::pushback, c::kPushback), field("debuff", &Tactic::debuff),
             field("skill_class", &Tactic::skill_class, c::kSkillClass),
             field("rescue", &Tactic::rescue, c::kRescue), field("sp", &Tactic::sp),
             field("snipe", &Tactic::snipe, c::kSnipe), field("ks", &Tactic::ks, c::kKs),
             field("weight", &Tactic::weight), field("chase", &Tactic::chase, c::kChase))
      .require_all();
}

constexpr auto json_record(std::type_identity<PvpTactic> /*unused*/) {
  using common::json::field;
  namespace c = tactic_codec;
  return common::json::record<PvpTactic>(
             "PvpTactic", field("key", &PvpTactic::key),
             field("basic", &PvpTactic::basic, c::kBasic),
             field("skill", &PvpTactic::skill, c::kSkill),
             field("kite", &PvpTactic::kite, c::kKite), field("cast", &PvpTactic::cast, c::kCast),
             field("pushback", &PvpTactic::pushback, c::kPushback),
             field("debuff", &PvpTactic::debuff),
             field("skill_class", &PvpTactic::skill_class, c::kSkillClass),
             field("rescue", &PvpTactic::rescue, c::kRescue))
      .require_all();
}

}  // namespace kelvanor::ai
