// The editable settings of the companion AI settings window as tables: one
// `FieldSpec` per setting (its widget kind with range or options, its
// label, section and tooltip, and how to read and write it as an integer),
// in screen order: `homun_specs` for the homunculus' settings,
// `merc_specs` for the mercenary's and `tactic_cols` for the columns of
// the tactic editor. The texts and ranges are data; each settings row
// reaches its record member through the record's generated member table,
// so a row naming a setting the record lacks fails the build.
//
// Threads: constant tables, any thread. Failure: none; a tactic column's
// `set` turns any integer into a valid member value.
#pragma once

#include <kelvanor/ai/settings_records.hpp>
#include <kelvanor/ai/tactics.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

namespace kelvanor::ui_component::game {

// One line of a choice box: the stored value and its text.
struct ChoiceOption {
  std::int32_t value = 0;
  std::string_view text;
};

namespace field_kind {
// A check box: checked when the value is not 0; writes 1 or 0.
struct Toggle {};
// "-" and "+" buttons moving the value by `step` within `min` to `max`.
struct Number {
  std::int32_t min = 0;
  std::int32_t max = 0;
  std::int32_t step = 1;
};
// A box with a list of options.
struct Choice {
  std::span<const ChoiceOption> options;
};
}  // namespace field_kind

using FieldKind = std::variant<field_kind::Toggle, field_kind::Number, field_kind::Choice>;

// One editable setting of a record (`HomunConfig`, `MercConfig`, `Tactic`).
template <class Record>
struct FieldSpec {
  FieldKind kind;
  std::string_view label;
  std::string_view group;  // the section; empty for the tactic columns
  std::string_view help;   // the tooltip; may be empty
  // Either an integer member, read and written as it is, or the pair of
  // conversions of a member with another type.
  std::int32_t Record::*member = nullptr;
  std::int32_t (*get_form)(const Record&) = nullptr;
  void (*set_form)(Record&, std::int32_t) = nullptr;

  [[nodiscard]] std::int32_t get(const Record& record) const {
    return member != nullptr ? record.*member : get_form(record);
  }
  void set(Record& record, std::int32_t value) const {
    if (member != nullptr) {
      record.*member = value;
    } else {
      set_form(record, value);
    }
  }
};

[[nodiscard]] std::span<const FieldSpec<ai::HomunConfig>> homun_specs();
[[nodiscard]] std::span<const FieldSpec<ai::MercConfig>> merc_specs();
[[nodiscard]] std::span<const FieldSpec<ai::Tactic>> tactic_cols();

}  // namespace kelvanor::ui_component::game
