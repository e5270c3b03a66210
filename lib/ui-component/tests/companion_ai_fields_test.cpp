// The companion AI settings tables: their size, order and texts against a
// second reading of the same tables (counts, range sums, hashes of the
// texts in order), a few rows worked out by hand, and the integer forms the
// tactic columns read and write.
#include <kelvanor/ui_component/game/companion_ai_fields.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace companion_ai_fields_test {
namespace {

namespace gw = kelvanor::ui_component::game;
namespace ai = kelvanor::ai;
using gw::ChoiceOption;
using gw::FieldSpec;
namespace kind = gw::field_kind;

// FNV-1a (64 bits) of the texts joined by line feeds.
std::uint64_t fnv1a_lines(const std::vector<std::string_view>& texts) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string_view text = texts[i];
    for (const char c : text) {
      h ^= static_cast<unsigned char>(c);
      h *= 0x100000001b3ULL;
    }
    if (i + 1 < texts.size()) {
      h ^= static_cast<unsigned char>('\n');
      h *= 0x100000001b3ULL;
    }
  }
  return h;
}

// What the second reading found in each table.
struct TableSummary {
  std::size_t rows, toggles, numbers, choices;
  std::int64_t range_sum, step_sum;  // of the Number rows: max - min, step
  std::uint64_t label_hash;
  std::uint64_t help_hash;   // 0: not compared
  std::uint64_t group_hash;  // 0: not compared
};

template <class Record>
void expect_summary(std::span<const FieldSpec<Record>> fields, const TableSummary& want) {
  TableSummary got{fields.size(), 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<std::string_view> labels;
  std::vector<std::string_view> helps;
  std::vector<std::string_view> groups;
  for (const auto& field : fields) {
    labels.push_back(field.label);
    helps.push_back(field.help);
    groups.push_back(field.group);
    if (std::holds_alternative<kind::Toggle>(field.kind)) ++got.toggles;
    if (std::holds_alternative<kind::Choice>(field.kind)) ++got.choices;
    if (const auto* n = std::get_if<kind::Number>(&field.kind)) {
      ++got.numbers;
      got.range_sum += n->max - n->min;
      got.step_sum += n->step;
    }
  }
  EXPECT_EQ(got.rows, want.rows);
  EXPECT_EQ(got.toggles, want.toggles);
  EXPECT_EQ(got.numbers, want.numbers);
  EXPECT_EQ(got.choices, want.choices);
  EXPECT_EQ(got.range_sum, want.range_sum);
  EXPECT_EQ(got.step_sum, want.step_sum);
  EXPECT_EQ(fnv1a_lines(labels), want.label_hash);
  if (want.help_hash != 0) {
    EXPECT_EQ(fnv1a_lines(helps), want.help_hash);
  }
  if (want.group_hash != 0) {
    EXPECT_EQ(fnv1a_lines(groups), want.group_hash);
  }
}

template <class Record>
const FieldSpec<Record>& field_labelled(std::span<const FieldSpec<Record>> fields,
                                        std::string_view label) {
  for (const auto& field : fields) {
    if (field.label == label) return field;
  }
  ADD_FAILURE() << "no row " << label;
  return fields.front();
}

template <class Record>
kind::Number range_of(std::span<const FieldSpec<Record>> fields, std::string_view label) {
  const auto* n = std::get_if<kind::Number>(&field_labelled(fields, label).kind);
  EXPECT_NE(n, nullptr) << label;
  return n != nullptr ? *n : kind::Number{};
}

std::vector<std::string_view> texts_of(std::span<const ChoiceOption> options) {
  std::vector<std::string_view> out;
  for (const auto& o : options) out.push_back(o.text);
  return out;
}

TEST(CompanionAiFields, TablesMatchASecondReading) {
  expect_summary(gw::homun_specs(), {57, 23, 23, 11, 36746, 698, 0x3bc8f51edb0a0d10ULL,
                                     0x67a8c18e1a2c08cdULL, 0x498e930491dc6af4ULL});
  expect_summary(gw::merc_specs(), {40, 9, 13, 18, 30032, 573, 0x0caaf54fdb927410ULL,
                                    0x89b931c9bc41d83bULL, 0x80e28d7c39c1a390ULL});
  expect_summary(gw::tactic_cols(), {13, 0, 4, 9, 18251, 4, 0x7a772db5bf84d9dfULL, 0, 0});
  for (const auto& column : gw::tactic_cols()) EXPECT_TRUE(column.group.empty()) << column.label;
}

TEST(CompanionAiFields, RowsWorkedOutByHand) {
  const auto homun = gw::homun_specs();
  EXPECT_EQ(homun.front().label, "Aggro HP %");
  EXPECT_EQ(homun.front().group, "Basic");
  EXPECT_EQ(homun.front().help, "Only aggress while HP is above this percent.");
  EXPECT_EQ(homun.back().label, "PVP Mode");
  EXPECT_EQ(homun.back().group, "PVP");
  // The tooltip is kept as written.
  EXPECT_EQ(field_labelled(homun, "Use Avoid").help, "Emergency disconnect on severe danger.");

  // Each settings row writes the record member of its key.
  ai::HomunConfig h;
  field_labelled(homun, "Rest Y Offset").set(h, -4);
  EXPECT_EQ(h.rest_y_off, -4);
  field_labelled(homun, "Opportunistic Target").set(h, 1);
  EXPECT_EQ(h.opportunistic_targeting, 1);
  h.use_idle_walk = 5;
  EXPECT_EQ(field_labelled(homun, "Use Idle Walk").get(h), 5);
  ai::MercConfig m;
  field_labelled(gw::merc_specs(), "Use Kyrie Self").set(m, 3);
  EXPECT_EQ(m.use_kyrie_self, 3);

  // Only the rest offsets go below 0; the skill delays differ.
  for (const auto& field : homun) {
    if (const auto* n = std::get_if<kind::Number>(&field.kind)) {
      const bool offset = field.label == "Rest X Offset" || field.label == "Rest Y Offset";
      if (offset) {
        EXPECT_EQ(n->min, -6) << field.label;
        EXPECT_EQ(n->max, 6) << field.label;
      } else {
        EXPECT_GE(n->min, 0) << field.label;
      }
    }
  }
  for (const auto& field : gw::merc_specs()) {
    if (const auto* n = std::get_if<kind::Number>(&field.kind)) {
      EXPECT_GE(n->min, 0) << field.label;
    }
  }
  const auto homun_delay = range_of(homun, "Auto Skill Delay");
  const auto merc_delay = range_of(gw::merc_specs(), "Auto Skill Delay");
  EXPECT_EQ((std::vector<int>{homun_delay.min, homun_delay.max, homun_delay.step}),
            (std::vector<int>{100, 2000, 50}));
  EXPECT_EQ((std::vector<int>{merc_delay.min, merc_delay.max, merc_delay.step}),
            (std::vector<int>{100, 750, 50}));
  // The mercenary's "Walk" section comes after its "Autobuff".
  EXPECT_EQ(gw::merc_specs()[17].group, "Autobuff");
  EXPECT_EQ(gw::merc_specs()[30].label, "Follow Stay Back");
  EXPECT_EQ(gw::merc_specs()[30].group, "Walk");
}

// The nine option lists, each read through a homunculus row that offers it.
TEST(CompanionAiFields, NineOptionLists) {
  const struct {
    std::string_view row;
    std::size_t count;
    ChoiceOption first;
    ChoiceOption last;
  } cases[] = {
      {"Use Skill Only", 3, {0, "Attacking"}, {1, "Skill Only"}},
      {"Auto Mob Mode", 3, {0, "Disabled"}, {2, "All"}},
      {"Auto Combo Mode", 3, {0, "Never"}, {2, "Always"}},
      {"Use Auto Pushback", 3, {0, "Off"}, {2, "All"}},
      {"Use Idle Walk", 7, {0, "None"}, {6, "Route Loop"}},
      {"Use Offensive Buff", 6, {-2, "Idle Low"}, {3, "ASAP"}},
      {"Use Auto Heal", 4, {0, "Never"}, {3, "Idle Low"}},
      {"Lava Slide Mode", 5, {-2, "Idle Low"}, {2, "Berserk"}},
      {"Sticky Standby", 3, {0, "Disabled"}, {2, "Enabled+Relog"}},
  };
  const auto options_of = [](std::string_view row) {
    const auto* choice = std::get_if<kind::Choice>(&field_labelled(gw::homun_specs(), row).kind);
    return choice != nullptr ? choice->options : std::span<const ChoiceOption>{};
  };
  for (const auto& c : cases) {
    const auto options = options_of(c.row);
    ASSERT_EQ(options.size(), c.count) << c.row;
    EXPECT_EQ(options.front().value, c.first.value) << c.row;
    EXPECT_EQ(options.front().text, c.first.text) << c.row;
    EXPECT_EQ(options.back().value, c.last.value) << c.row;
    EXPECT_EQ(options.back().text, c.last.text) << c.row;
  }
  EXPECT_EQ(texts_of(options_of("Use Skill Only")),
            (std::vector<std::string_view>{"Attacking", "Chasing", "Skill Only"}));
  EXPECT_EQ(options_of("Use Skill Only")[1].value, -1);
  // Rows naming one list share it.
  EXPECT_EQ(options_of("Use Offensive Buff").data(), options_of("Use Defensive Buff").data());
}

const FieldSpec<ai::Tactic>& column(std::string_view label) {
  return field_labelled(gw::tactic_cols(), label);
}

TEST(CompanionAiFields, TacticColumnsReadAndWriteIntegerForms) {
  const auto cols = gw::tactic_cols();
  EXPECT_EQ(cols[0].label, "Basic");
  EXPECT_EQ(cols[12].label, "Chase");
  EXPECT_EQ(column("Skill Use").help, "0 never, 100 always, N up to N casts, -N once at level N");
  EXPECT_TRUE(column("Kite").help.empty());
  const auto* basic = std::get_if<kind::Choice>(&column("Basic").kind);
  ASSERT_NE(basic, nullptr);
  ASSERT_EQ(basic->options.size(), 13U);
  EXPECT_EQ(basic->options[3].value, 2);
  EXPECT_EQ(basic->options[3].text, "Attack Low");
  EXPECT_EQ(texts_of(std::get<kind::Choice>(column("Snipe").kind).options),
            (std::vector<std::string_view>{"Disable", "OK"}));

  // (column, integer written, integer read back)
  const struct {
    std::string_view column;
    std::int32_t written;
    std::int32_t read;
  } cases[] = {
      {"Basic", 12, 12},
      {"Basic", 14, 14},
      {"Basic", 1, 3},
      {"Basic", 6, 3},
      {"Basic", -3, 3},
      {"Skill Use", 0, 0},
      {"Skill Use", 100, 100},
      {"Skill Use", 7, 7},
      {"Skill Use", -5, -5},
      {"Skill Use", 356, 100},
      {"Kite", 2, 2},
      {"Kite", 9, 1},
      {"Cast React", 0, 0},
      {"Cast React", -4, 1},
      {"Pushback", 2, 2},
      {"Pushback", 3, 0},
      {"Debuff Skill", -9000, -9000},
      {"Skill Class", -1, -1},
      {"Skill Class", 10, 10},
      {"Skill Class", 11, -1},
      {"Rescue", 5, 5},
      {"Rescue", 6, 0},
      {"SP Reserve", -1, -1},
      {"Snipe", 0, 0},
      {"Snipe", 7, 1},
      {"KS", -1, -1},
      {"KS", 2, 0},
      {"Weight x10", 12, 12},
      {"Chase", 2, 2},
      {"Chase", 3, -1},
  };
  for (const auto& c : cases) {
    ai::Tactic t;
    column(c.column).set(t, c.written);
    EXPECT_EQ(column(c.column).get(t), c.read) << c.column << " " << c.written;
  }
  ai::Tactic t;
  column("Skill Use").set(t, -1);
  EXPECT_EQ(t.skill, ai::SkillUse::once_at_level(1));
  column("Weight x10").set(t, 12);
  EXPECT_EQ(t.weight, 1.2F);
}

TEST(CompanionAiFields, WeightTenthsRoundHalfAwayFromZeroAndSaturate) {
  const struct {
    float weight;
    std::int32_t tenths;
  } cases[] = {
      {1.25F, 13},
      {-1.25F, -13},
      {0.0F, 0},
      {2.0F, 20},
      {0.04F, 0},
      {1e30F, std::numeric_limits<std::int32_t>::max()},
      {-1e30F, std::numeric_limits<std::int32_t>::min()},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<std::int32_t>::max()},
      {std::nanf(""), 0},
  };
  for (const auto& c : cases) {
    ai::Tactic t;
    t.weight = c.weight;
    EXPECT_EQ(column("Weight x10").get(t), c.tenths) << c.weight;
  }
}

}  // namespace
}  // namespace companion_ai_fields_test
