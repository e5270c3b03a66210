#include <kelvanor/ai/context.hpp>
#include <kelvanor/ai/tactics.hpp>
#include <kelvanor/ai/tactics_json.hpp>
#include <kelvanor/common/json_record.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "key_hash.hpp"

namespace kelvanor::ai::tactics_test {
namespace {

namespace json = common::json;

Tactic tactics_row(std::uint32_t id, std::string name) {
  Tactic row;
  row.id = id;
  row.name = std::move(name);
  return row;
}

TEST(TacticTable, FallsBackOnTheDefaultAndTreasureRows) {
  // Without an id-0 or id-13 row the built-in rows stand in.
  const std::vector<Tactic> plain = {tactics_row(1005, "first"), tactics_row(1005, "later"),
                                     tactics_row(1330, "own box")};
  const auto table = TacticTable::from_rows(plain);
  EXPECT_EQ(table.resolve(1005).name, "later");
  EXPECT_EQ(table.resolve(1330).name, "own box");
  EXPECT_EQ(table.resolve(4000), Tactic::default_row());
  for (const std::uint32_t box : {1324U, 1363U, 1938U, 1946U}) {
    EXPECT_EQ(table.resolve(box), Tactic::treasure_row()) << box;
  }
  for (const std::uint32_t plain_id : {1323U, 1364U, 1937U, 1947U}) {
    EXPECT_EQ(table.resolve(plain_id).name, "Default") << plain_id;
  }

  // Listed id-0 and id-13 rows replace them.
  const std::vector<Tactic> own = {tactics_row(0, "my default"), tactics_row(13, "my box")};
  const auto replaced = TacticTable::from_rows(own);
  EXPECT_EQ(replaced.resolve(4000).name, "my default");
  EXPECT_EQ(replaced.resolve(1330).name, "my box");
}

TEST(TacticTable, BuiltInListsResolveAsTheirRowsSay) {
  const TacticTable homunculus;  // the default value: the homunculus rows
  EXPECT_EQ(homunculus.resolve(1189).name, "Orc Archer");
  EXPECT_EQ(homunculus.resolve(1330).name, "Treasure Box");

  // The mercenary list has no id 13; 10 and 11 are ordinary keys.
  const auto merc_rows = default_merc_tactics();
  const auto mercenary = TacticTable::from_rows(merc_rows);
  EXPECT_EQ(mercenary.resolve(1330), Tactic::treasure_row());
  EXPECT_EQ(mercenary.resolve(10).name, "Default Summon");
  EXPECT_EQ(mercenary.resolve(11).name, "Autodetect Plant");
  EXPECT_EQ(mercenary.resolve(12).name, "Default");
  EXPECT_EQ(mercenary.resolve(12).rescue, RescueTactic::Retainer);  // the list's own id-0 row
}

TEST(PvpTacticLookup, TakesTheClassRowThenTheFirstKeyZeroRow) {
  const auto built_in = default_pvp_tactics();
  AiContext context;
  context.pvp_tactics = built_in;
  ASSERT_NE(context.pvp_tactic(FriendClass::Class3), nullptr);
  EXPECT_EQ(context.pvp_tactic(FriendClass::Class3)->key, 0);
  EXPECT_EQ(context.pvp_tactic(FriendClass::Stranger)->basic, BasicTactic::ReactMed);

  std::vector<PvpTactic> rows(3);
  rows[0].key = 12;
  rows[1].key = 0;
  rows[1].debuff = 1;
  rows[2].key = 0;
  rows[2].debuff = 2;
  context.pvp_tactics = rows;
  EXPECT_EQ(context.pvp_tactic(FriendClass::Class12), &rows[0]);
  EXPECT_EQ(context.pvp_tactic(FriendClass::Own), &rows[1]);

  context.pvp_tactics = {};
  EXPECT_EQ(context.pvp_tactic(FriendClass::Class3), nullptr);
}

constexpr std::string_view kTacticsRowObject =
    R"({"id": 1005, "name": "Familiar", "basic": 2, "skill": -3, "kite": 0, "cast": 1,
        "pushback": 2, "debuff": 7, "skill_class": 5, "rescue": 4, "sp": 20, "snipe": 0,
        "ks": -1, "weight": 0.5, "chase": 2})";

TEST(TacticRowJson, ObjectReorderedObjectAndArrayReadAlike) {
  const auto object = json::read_json<Tactic>(kTacticsRowObject);
  ASSERT_TRUE(object) << object.error().message();
  EXPECT_EQ(object->name, "Familiar");
  EXPECT_EQ(object->skill, SkillUse::once_at_level(3));
  EXPECT_EQ(object->rescue, RescueTactic::Owner);
  EXPECT_EQ(object->weight, 0.5F);

  const auto reordered = json::read_json<Tactic>(
      R"({"chase": 2, "weight": 0.5, "ks": -1, "snipe": 0, "sp": 20, "rescue": 4, "extra": [1, {}],
          "skill_class": 5, "debuff": 7, "pushback": 2, "cast": 1, "kite": 0, "skill": -3,
          "basic": 2, "name": "Familiar", "id": 1005})");
  ASSERT_TRUE(reordered) << reordered.error().message();
  EXPECT_EQ(*reordered, *object);

  const auto array =
      json::read_json<Tactic>(R"([1005, "Familiar", 2, -3, 0, 1, 2, 7, 5, 4, 20, 0, -1, 0.5, 2])");
  ASSERT_TRUE(array) << array.error().message();
  EXPECT_EQ(*array, *object);

  const auto pvp = json::read_json<PvpTactic>("[10, 7, 100, 0, 0, 0, 0, -1, 0]");
  ASSERT_TRUE(pvp) << pvp.error().message();
  EXPECT_EQ(*pvp, default_pvp_tactics()[3]);
}

TEST(TacticRowJson, MalformedRowsAreErrorsNamingTheRow) {
  const std::string full(kTacticsRowObject);
  const auto with = [&](std::string_view from, std::string_view to) {
    std::string text = full;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"14 values", R"([1005, "Familiar", 2, -3, 0, 1, 2, 7, 5, 4, 20, 0, -1, 0.5])"},
      {"16 values", R"([1005, "Familiar", 2, -3, 0, 1, 2, 7, 5, 4, 20, 0, -1, 0.5, 2, 0])"},
      {"missing key", with(R"("debuff": 7, )", "")},
      {"repeated key", with(R"("debuff": 7, )", R"("debuff": 7, "debuff": 7, )")},
      {"basic as text", with(R"("basic": 2)", R"("basic": "2")")},
      {"basic fractional", with(R"("basic": 2)", R"("basic": 3.5)")},
      {"basic beyond 32 bits", with(R"("basic": 2)", R"("basic": 2147483648)")},
      {"weight beyond f32", with(R"("weight": 0.5)", R"("weight": 1e39)")},
      {"weight as text", with(R"("weight": 0.5)", R"("weight": "0.5")")},
  };
  for (const auto& c : cases) {
    const auto row = json::read_json<Tactic>(c.text);
    ASSERT_FALSE(row) << c.what;
    const std::string message = row.error().message();
    EXPECT_NE(message.find("Tactic"), std::string::npos) << c.what << ": " << message;
    EXPECT_NE(message.find(" line "), std::string::npos) << c.what << ": " << message;
    EXPECT_NE(message.find(" column "), std::string::npos) << c.what << ": " << message;
  }
}

TEST(TacticRowJson, WritesKeysInOrderAndReadsBackTheSameRow) {
  Tactic row = tactics_row(1005, "Fam\"iliar");
  row.basic = basic_tactic_from_number(6);  // read as 3, written 3
  row.skill = skill_use_from_number(356);
  row.weight = 0.6F;
  row.chase = chase_tactic_from_number(7);
  const std::string text = json::write_json(row);
  EXPECT_EQ(text,
            "{\n  \"id\": 1005,\n  \"name\": \"Fam\\\"iliar\",\n  \"basic\": 3,\n"
            "  \"skill\": 100,\n  \"kite\": 1,\n  \"cast\": 1,\n  \"pushback\": 0,\n"
            "  \"debuff\": 0,\n  \"skill_class\": -1,\n  \"rescue\": 0,\n  \"sp\": -1,\n"
            "  \"snipe\": 1,\n  \"ks\": 0,\n  \"weight\": 0.6,\n  \"chase\": -1\n}");
  auto back = json::read_json<Tactic>(text);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(back->weight, row.weight);
  EXPECT_EQ(back->skill, SkillUse::always());  // the written 100 now means always
  back->skill = row.skill;
  EXPECT_EQ(*back, row);

  for (const auto& pvp : default_pvp_tactics()) {
    EXPECT_EQ(json::read_json<PvpTactic>(json::write_json(pvp)), pvp);
  }
}

std::uint32_t tactics_key_hash(const std::vector<std::string>& keys) {
  test::KeyListHash hash;
  for (const auto& key : keys) hash.add(key);
  return hash.value();
}

// The built-in lists against figures taken separately from the tables: row
// count, a hash of the keys in order, the sum of every integer cell and the
// sum of the weights.
TEST(BuiltInTacticRows, MatchASeparateExtraction) {
  const struct {
    const char* what;
    std::vector<Tactic> rows;
    std::size_t count;
    std::uint32_t hash;
    std::int64_t int_sum;
    double weight_sum;
  } lists[] = {
      {"homunculus", default_tactics(), 32, 0x7454de26U, 41616, 20.0},
      {"mercenary", default_merc_tactics(), 3, 0xee990118U, 239, 3.0},
  };
  for (const auto& list : lists) {
    EXPECT_EQ(list.rows.size(), list.count) << list.what;
    std::vector<std::string> keys;
    std::int64_t int_sum = 0;
    double weight_sum = 0;
    for (const auto& r : list.rows) {
      keys.push_back(std::to_string(r.id));
      int_sum += static_cast<std::int64_t>(r.id) + to_number(r.basic) + to_number(r.skill) +
                 to_number(r.kite) + to_number(r.cast) + to_number(r.pushback) + r.debuff +
                 to_number(r.skill_class) + to_number(r.rescue) + r.sp + to_number(r.snipe) +
                 to_number(r.ks) + to_number(r.chase);
      weight_sum += r.weight;
    }
    EXPECT_EQ(tactics_key_hash(keys), list.hash) << list.what;
    EXPECT_EQ(int_sum, list.int_sum) << list.what;
    EXPECT_NEAR(weight_sum, list.weight_sum, 1e-5) << list.what;
  }

  const auto pvp = default_pvp_tactics();
  EXPECT_EQ(pvp.size(), 7U);
  std::vector<std::string> keys;
  std::int64_t int_sum = 0;
  for (const auto& r : pvp) {
    keys.push_back(std::to_string(r.key));
    int_sum += r.key + to_number(r.basic) + to_number(r.skill) + to_number(r.kite) +
               to_number(r.cast) + to_number(r.pushback) + r.debuff + to_number(r.skill_class) +
               to_number(r.rescue);
  }
  EXPECT_EQ(tactics_key_hash(keys), 0x46f90db6U);
  EXPECT_EQ(int_sum, 575);

  // The nearest 32-bit floats, and the built-in rows as listed.
  const auto rows = default_tactics();
  EXPECT_EQ(rows[23].weight, 0.6F);
  EXPECT_EQ(rows[24].weight, 0.3F);
  EXPECT_EQ(rows[25].weight, 0.1F);
  EXPECT_EQ(rows[0], Tactic::default_row());
  EXPECT_EQ(rows[1], Tactic::treasure_row());
}

}  // namespace
}  // namespace kelvanor::ai::tactics_test
