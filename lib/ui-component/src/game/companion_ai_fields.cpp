#include <kelvanor/ai/consts.hpp>
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/ui_component/game/companion_ai_fields.hpp>

#include <array>
#include <cmath>
#include <cstddef>

namespace kelvanor::ui_component::game {

namespace companion_ai_fields_data {

enum class FieldKindTag : std::uint8_t { Toggle, Number, Choice };

struct SettingOptionRow {
  std::string_view list;
  std::int32_t value;
  std::string_view text;
};

struct FieldRow {
  std::string_view label;
  std::string_view key;  // the settings key, or the Tactic member
  std::string_view group;
  FieldKindTag kind;
  std::int32_t min;
  std::int32_t max;
  std::int32_t step;
  std::string_view options;  // the option list of a settings Choice
  std::string_view help;
};

#include "companion_ai_fields_table.inc"

// The option lists' lines, in table order; each named list is a run of it.
constexpr auto kSettingOptions = [] {
  std::array<ChoiceOption, std::size(kSettingOptionRows)> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = {kSettingOptionRows[i].value, kSettingOptionRows[i].text};
  }
  return out;
}();

// The run of the named list; empty when there is none.
constexpr std::span<const ChoiceOption> named_options(std::string_view list) {
  std::size_t first = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < kSettingOptions.size(); ++i) {
    if (kSettingOptionRows[i].list != list) continue;
    if (count == 0) first = i;
    ++count;
  }
  return std::span<const ChoiceOption>(kSettingOptions).subspan(first, count);
}

// The kind a row gives; `choices` are a Choice's options. A row that is not
// a valid kind stops the build (a throw in a constant evaluation).
consteval FieldKind kind_of(const FieldRow& row, std::span<const ChoiceOption> choices) {
  switch (row.kind) {
    case FieldKindTag::Toggle:
      if (!choices.empty()) throw "a toggle with options";
      return field_kind::Toggle{};
    case FieldKindTag::Number:
      if (!choices.empty()) throw "a number with options";
      if (row.min > row.max || row.step <= 0) throw "a number without a valid range";
      return field_kind::Number{row.min, row.max, row.step};
    case FieldKindTag::Choice:
      if (choices.empty()) throw "a choice without options";
      return field_kind::Choice{choices};
  }
  throw "an unknown kind";
}

// The settings rows over a record, each reaching its integer member through
// the record's member table.
template <class Record, std::size_t N, std::size_t M>
consteval std::array<FieldSpec<Record>, N> settings_fields(
    const FieldRow (&rows)[N], const std::array<ai::SettingMember<Record>, M>& members) {
  std::array<FieldSpec<Record>, N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    const FieldRow& row = rows[i];
    std::int32_t Record::*member = nullptr;
    for (const auto& candidate : members) {
      if (candidate.key == row.key) member = candidate.int_member;
    }
    if (member == nullptr) throw "a settings key the record lacks or holds as a number";
    if (row.kind == FieldKindTag::Choice && named_options(row.options).empty()) {
      throw "an unknown option list";
    }
    const auto choices = row.kind == FieldKindTag::Choice ? named_options(row.options)
                                                          : std::span<const ChoiceOption>{};
    out[i] = FieldSpec<Record>{kind_of(row, choices), row.label, row.group, row.help, member};
  }
  return out;
}

constexpr auto kHomunFields = settings_fields(kHomunFieldRows, ai::kHomunConfigMembers);
constexpr auto kMercFields = settings_fields(kMercFieldRows, ai::kMercConfigMembers);

// A tactic enumeration's choices as option lines.
template <class E, std::size_t N>
constexpr std::array<ChoiceOption, N> tactic_options(const std::array<ai::Choice<E>, N>& choices) {
  std::array<ChoiceOption, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = {ai::to_number(choices[i].value), choices[i].label};
  return out;
}

constexpr auto kBasicOptions = tactic_options(ai::kBasicTacticChoices);
constexpr auto kKiteOptions = tactic_options(ai::kKiteTacticChoices);
constexpr auto kCastOptions = tactic_options(ai::kCastTacticChoices);
constexpr auto kPushbackOptions = tactic_options(ai::kPushbackTacticChoices);
constexpr auto kSkillClassOptions = tactic_options(ai::kSkillClassChoices);
constexpr auto kRescueOptions = tactic_options(ai::kRescueTacticChoices);
constexpr auto kSnipeOptions = tactic_options(ai::kSnipeTacticChoices);
constexpr auto kKsOptions = tactic_options(ai::kKsTacticChoices);
constexpr auto kChaseOptions = tactic_options(ai::kChaseTacticChoices);

// The weight in tenths, rounded half away from zero; out of range it
// saturates and NaN gives 0 (a plain cast of those would be undefined).
std::int32_t weight_tenths(float weight) {
  return common::saturating_cast<std::int32_t>(std::round(weight * 10.0F));
}

// How the editor reads and writes one Tactic member as an integer, and the
// options of a member shown as a choice.
struct TacticAccess {
  std::string_view member;
  std::int32_t (*get)(const ai::Tactic&);
  void (*set)(ai::Tactic&, std::int32_t);
  std::span<const ChoiceOption> options;
};

constexpr std::array<TacticAccess, 13> kTacticAccess = {{
    {"basic", [](const ai::Tactic& t) { return ai::to_number(t.basic); },
     [](ai::Tactic& t, std::int32_t v) { t.basic = ai::basic_tactic_from_number(v); },
     kBasicOptions},
    {"skill",
     [](const ai::Tactic& t) { return ai::to_number(t.skill); },
     [](ai::Tactic& t, std::int32_t v) { t.skill = ai::skill_use_from_number(v); },
     {}},
    {"kite", [](const ai::Tactic& t) { return ai::to_number(t.kite); },
     [](ai::Tactic& t, std::int32_t v) { t.kite = ai::kite_tactic_from_number(v); }, kKiteOptions},
    {"cast", [](const ai::Tactic& t) { return ai::to_number(t.cast); },
     [](ai::Tactic& t, std::int32_t v) { t.cast = ai::cast_tactic_from_number(v); }, kCastOptions},
    {"pushback", [](const ai::Tactic& t) { return ai::to_number(t.pushback); },
     [](ai::Tactic& t, std::int32_t v) { t.pushback = ai::pushback_tactic_from_number(v); },
     kPushbackOptions},
    {"debuff",
     [](const ai::Tactic& t) { return t.debuff; },
     [](ai::Tactic& t, std::int32_t v) { t.debuff = v; },
     {}},
    {"skill_class", [](const ai::Tactic& t) { return ai::to_number(t.skill_class); },
     [](ai::Tactic& t, std::int32_t v) { t.skill_class = ai::skill_class_from_number(v); },
     kSkillClassOptions},
    {"rescue", [](const ai::Tactic& t) { return ai::to_number(t.rescue); },
     [](ai::Tactic& t, std::int32_t v) { t.rescue = ai::rescue_tactic_from_number(v); },
     kRescueOptions},
    {"sp",
     [](const ai::Tactic& t) { return t.sp; },
     [](ai::Tactic& t, std::int32_t v) { t.sp = v; },
     {}},
    {"snipe", [](const ai::Tactic& t) { return ai::to_number(t.snipe); },
     [](ai::Tactic& t, std::int32_t v) { t.snipe = ai::snipe_tactic_from_number(v); },
     kSnipeOptions},
    {"ks", [](const ai::Tactic& t) { return ai::to_number(t.ks); },
     [](ai::Tactic& t, std::int32_t v) { t.ks = ai::ks_tactic_from_number(v); }, kKsOptions},
    {"weight",
     [](const ai::Tactic& t) { return weight_tenths(t.weight); },
     [](ai::Tactic& t, std::int32_t v) { t.weight = static_cast<float>(v) / 10.0F; },
     {}},
    {"chase", [](const ai::Tactic& t) { return ai::to_number(t.chase); },
     [](ai::Tactic& t, std::int32_t v) { t.chase = ai::chase_tactic_from_number(v); },
     kChaseOptions},
}};

consteval auto tactic_fields() {
  std::array<FieldSpec<ai::Tactic>, std::size(kTacticFieldRows)> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const FieldRow& row = kTacticFieldRows[i];
    const TacticAccess* access = nullptr;
    for (const auto& candidate : kTacticAccess) {
      if (candidate.member == row.key) access = &candidate;
    }
    if (access == nullptr) throw "a column naming no Tactic member the editor converts";
    out[i] = FieldSpec<ai::Tactic>{kind_of(row, access->options),
                                   row.label,
                                   row.group,
                                   row.help,
                                   nullptr,
                                   access->get,
                                   access->set};
  }
  return out;
}

constexpr auto kTacticFields = tactic_fields();

}  // namespace companion_ai_fields_data

std::span<const FieldSpec<ai::HomunConfig>> homun_specs() {
  return companion_ai_fields_data::kHomunFields;
}
std::span<const FieldSpec<ai::MercConfig>> merc_specs() {
  return companion_ai_fields_data::kMercFields;
}
std::span<const FieldSpec<ai::Tactic>> tactic_cols() {
  return companion_ai_fields_data::kTacticFields;
}

}  // namespace kelvanor::ui_component::game
