#include <kelvanor/effects/table.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace kelvanor::effects::table::table_test {
namespace {

using models::enums::EffectId;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::vector<EffectId> all_ids() {
  std::vector<EffectId> ids;
  for (std::size_t i = 0; i < EffectId::kCount; ++i) ids.push_back(*EffectId::from_index(i));
  return ids;
}

std::string category(EffectId id) {
  const auto found = effect_entry(id);
  if (!found) return "None";
  constexpr const char* kNames[] = {"Str", "Procedural", "Spr", "Particle"};
  return kNames[found->index()];
}

// Counts and checksums (FNV-1a 64 over "NAME\n", "NAME=value\n" or
// "NAME=a,b\n" per listed identifier in declaration order) worked out once by
// an independent reading of the tables' source text.
TEST(EffectTables, AgreeWithAnIndependentReadingOfEveryTable) {
  struct Figures {
    std::size_t count = 0;
    std::string text;
  };
  std::map<std::string, Figures> figures;
  std::size_t alias_names = 0;
  for (const EffectId id : all_ids()) {
    const std::string name(id.as_str());
    auto add = [&](const std::string& table, const std::string& line) {
      ++figures[table].count;
      figures[table].text += line + "\n";
    };
    add(category(id), name);
    if (const auto names = str_aliases(id); !names.empty()) {
      std::string joined;
      for (const auto alias : names) joined += (joined.empty() ? "" : ",") + std::string(alias);
      add("aliases", name + "=" + joined);
      alias_names += names.size();
    }
    if (const auto ms = default_duration_ms(id)) add("default", name + "=" + std::to_string(ms));
    if (const auto ms = custom_duration_ms(id)) add("custom", name + "=" + std::to_string(ms));
    if (is_hybrid(id)) add("hybrid", name);
    if (spr_def(id)) add("spr_def", name);
  }
  const std::vector<std::tuple<std::string, std::size_t, std::uint64_t>> expected{
      {"Procedural", 505, 0xdc2bc99c44fe597aull}, {"Str", 155, 0xca5d2686e9c77527ull},
      {"Spr", 45, 0x5b95174de37176c0ull},         {"Particle", 10, 0xbd23f881ca1b1501ull},
      {"None", 108, 0x58700655508ee389ull},       {"aliases", 211, 0xf8982cc1268ba134ull},
      {"default", 237, 0xa761cc2654a90f14ull},    {"custom", 491, 0xe6911a04f50f033aull},
      {"hybrid", 12, 0xf6664827aac23888ull},      {"spr_def", 45, 0x5b95174de37176c0ull},
  };
  for (const auto& [table, count, checksum] : expected) {
    EXPECT_EQ(figures[table].count, count) << table;
    EXPECT_EQ(fnv1a(figures[table].text), checksum) << table;
  }
  EXPECT_EQ(alias_names, 254u);
}

TEST(EffectTables, EntriesResolveInTheirOrder) {
  struct Case {
    EffectId id;
    std::optional<EffectEntry> expected;
  };
  const std::vector<Case> cases{
      {EffectId::Hit1, entry::Procedural{}},
      // Fixed answers win over the identifier's three effect-animation names.
      {EffectId::Firewall, entry::Str{"newfirewall", 99990, true}},
      {EffectId::Springtrap, entry::Str{"spring", 99990, false}},
      // The fixed procedural list wins over a sprite definition.
      {EffectId::Blessing, entry::Procedural{}},
      // First effect-animation name, never looping.
      {EffectId::Lightbolt, entry::Str{"Lightning", 2000, false}},
      {EffectId::Potion1,
       entry::Str{"\xEB\xB9\xA8\xEA\xB0\x84\xED\x8F\xAC\xEC\x85\x98", 1000, false}},
      // Second procedural list, with no lifetime of its own.
      {EffectId::Chimto, entry::Procedural{}},
      {EffectId::Hiding, std::nullopt},
      {EffectId::Decagilitybuf, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(effect_entry(c.id), c.expected) << c.id.as_str();

  // Emitters come before effect-animation names ("steal").
  const auto steal = effect_entry(EffectId::Steal);
  ASSERT_TRUE(steal && std::holds_alternative<entry::Particle>(*steal));
  EXPECT_EQ(std::get<entry::Particle>(*steal).duration_ms, 500u);
  EXPECT_FALSE(spr_def(EffectId::Blessing));
}

TEST(EffectTables, SpriteEntriesCarryTheirDefinitionAndLifetime) {
  struct Case {
    EffectId id;
    entry::SprDef def;
    std::uint32_t duration_ms;
  };
  const std::vector<Case> cases{
      {EffectId::Darkbreath,
       {{1, 0, 0, 1},
        "data/sprite/\xEC\x9D\xB4\xED\x8C\xA9\xED\x8A\xB8/darkbreath",
        0,
        0.8f,
        1,
        -20,
        true,
        false},
       1083},
      {EffectId::Vallentine2,
       {{1, 1, 1, 1},
        "data/sprite/\xEC\x9D\xB4\xED\x8C\xA9\xED\x8A\xB8/vallentine",
        1,
        1,
        2,
        0,
        false,
        false},
       1000},
      {EffectId::M01,
       {{1, 1, 1, 220.0f / 255.0f},
        "data/sprite/\xEC\x9D\xB4\xED\x8C\xA9\xED\x8A\xB8/m_ef01",
        0,
        1,
        3,
        0,
        false,
        true},
       833},
      {EffectId::M04,
       {{1, 1, 1, 1},
        "data/sprite/\xEC\x9D\xB4\xED\x8C\xA9\xED\x8A\xB8/m_ef04",
        0,
        1,
        4,
        0,
        true,
        true},
       kUntilDespawned},
      // A space inside the path stays as it is.
      {EffectId::Tatami,
       {{1, 1, 1, 1},
        "data/sprite/\xEC\x9D\xB4\xED\x8C\xA9\xED\x8A\xB8/\xEB\x8B\xA4\xEB\x8B\xA4\xEB\xAF\xB8 "
        "\xEB\x92\xA4\xEC\xA7\x91\xEA\xB8\xB0",
        0,
        1,
        6,
        -6,
        false,
        false},
       1000},
      {EffectId::FlareS,
       {{1, 1, 1, 1},
        "data/sprite/\xEC\x95\x84\xEC\x9D\xB4\xED\x85\x9C/\xED\x94\x8C\xEB\xA0\x88\xEC\x96\xB4\xEC"
        "\x8A\xA4\xED\x94\xBC\xEC\x96\xB4",
        0,
        1,
        2,
        -1,
        true,
        false},
       230},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(spr_def(c.id), c.def) << c.id.as_str();
    EXPECT_EQ(effect_entry(c.id), EffectEntry(entry::Spr{c.def, c.duration_ms})) << c.id.as_str();
  }
}

TEST(EffectTables, StrVariantPicksByCounterOnlyForTheVaryingIdentifiers) {
  for (const std::uint64_t counter : {0ull, 1ull, 2ull, 7ull, 0xFFFFFFFFFFFFFFFFull}) {
    EXPECT_EQ(str_variant(EffectId::Lightbolt, counter), "Lightning");
    // Several names but not one of the varying identifiers.
    EXPECT_EQ(str_variant(EffectId::Meteorstorm, counter), "meteor1");
    EXPECT_EQ(str_variant(EffectId::Hit1, counter), "");
  }
  // The pick worked out with 32-bit halves: the middle word of the 128-bit
  // product is the high half of its low 64 bits.
  const auto pick = [](std::uint64_t counter, std::uint32_t names) {
    const std::uint64_t c_lo = counter & 0xFFFFFFFFu;
    const std::uint64_t c_hi = counter >> 32;
    const std::uint64_t k_lo = 0x7F4A7C15u;
    const std::uint64_t k_hi = 0x9E3779B9u;
    const auto middle =
        static_cast<std::uint32_t>(((c_lo * k_lo) >> 32) + c_lo * k_hi + c_hi * k_lo);
    return middle < names ? middle : middle % names;
  };
  const char* firehit[] = {"firehit1", "firehit2", "firehit3"};
  std::vector<std::string_view> picked;
  for (std::uint64_t counter = 0; counter <= 5; ++counter) {
    picked.push_back(str_variant(EffectId::Firehit, counter));
    EXPECT_EQ(picked.back(), firehit[pick(counter, 3)]) << counter;
  }
  EXPECT_THAT(picked,
              ElementsAre("firehit1", "firehit1", "firehit3", "firehit1", "firehit3", "firehit3"));
  const std::uint64_t big = 0x123456789ABCDEFull;
  EXPECT_EQ(str_variant(EffectId::Firehit2, big), firehit[pick(big, 3)]);
  EXPECT_EQ(str_variant(EffectId::Pong, 2), "pong3");
  EXPECT_EQ(str_variant(EffectId::Pneuma, 4), "pneuma3");
  EXPECT_EQ(str_variant(EffectId::Windhit, 2), "windhit3");
}

TEST(EffectTables, Lifetimes) {
  struct Case {
    EffectId id;
    std::uint32_t default_ms;
    std::uint32_t custom_ms;
  };
  const std::vector<Case> cases{
      {EffectId::Hiding, 0, 0},
      {EffectId::Chimto, 160, 0},
      {EffectId::Snow, kUntilDespawned, 0},
      {EffectId::Cloud, 0, kUntilDespawned},
      {EffectId::Ruwach, 0, 150000416},
      {EffectId::Chemical2, 0, 2166},
      {EffectId::Chemicalprotection, 0, 533},
      {EffectId::Mgattack2, 0, 533},
      {EffectId::Smatk4, 0, 2000},
      {EffectId::Sonicblowhit, 0, 200},
      {EffectId::Firewall, 400, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(default_duration_ms(c.id), c.default_ms) << c.id.as_str();
    EXPECT_EQ(custom_duration_ms(c.id), c.custom_ms) << c.id.as_str();
  }
}

entry::Particle particle(EffectId id) {
  const auto found = effect_entry(id);
  if (!found || !std::holds_alternative<entry::Particle>(*found)) return {};
  return std::get<entry::Particle>(*found);
}

// The fields in which two emitters differ; the lifetime is left out.
std::set<std::string> differing(const entry::Particle& a, const entry::Particle& b) {
  std::set<std::string> out;
  const auto check = [&](const char* name, bool same) {
    if (!same) out.insert(name);
  };
  check("repeat_period", a.repeat_period == b.repeat_period);
  check("first_wander_delay", a.first_wander_delay == b.first_wander_delay);
  check("wander_period", a.wander_period == b.wander_period);
  check("wander_jitter", a.wander_jitter == b.wander_jitter);
  check("wander_mode", a.wander_mode == b.wander_mode);
  check("alpha_keyframes", a.alpha_keyframes.size() == b.alpha_keyframes.size());
  check("count", a.count == b.count);
  check("speed", a.speed == b.speed);
  check("random_direction", a.random_direction == b.random_direction);
  check("elevation", a.elevation == b.elevation);
  check("particle_life", a.particle_life == b.particle_life);
  check("size", a.size == b.size);
  check("base_alpha", a.base_alpha == b.base_alpha);
  check("frame_delay", a.frame_delay == b.frame_delay);
  check("vertical_offset", a.vertical_offset == b.vertical_offset);
  check("spawn_radius", a.spawn_radius == b.spawn_radius);
  check("gravity", a.gravity == b.gravity);
  check("use_anchor", a.use_anchor == b.use_anchor);
  check("shrink", a.shrink == b.shrink);
  check("twinkle", a.twinkle == b.twinkle);
  check("body_flash", a.body_flash == b.body_flash);
  check("flash_frame_range", a.flash_frame_range == b.flash_frame_range);
  check("flash_color", a.flash_color == b.flash_color);
  check("sprite", a.sprite == b.sprite);
  return out;
}

TEST(EffectTables, EmittersDifferFromTheDefaultRowOnlyWhereListed) {
  entry::Particle defaults;
  defaults.repeat_period = 5;
  defaults.first_wander_delay = {5, 30};
  defaults.wander_period = {5, 15};
  defaults.wander_jitter = 40;
  defaults.wander_mode = 2;
  defaults.count = {1, 1};
  defaults.speed = {0.3f, 0.6f};
  defaults.random_direction = true;
  defaults.elevation = {0, 0};
  defaults.particle_life = 666;
  defaults.size = 0.65f;
  defaults.base_alpha = 1;
  defaults.frame_delay = 4;
  defaults.spawn_radius = 8;
  defaults.flash_frame_range = {0, 80};
  defaults.flash_color = {255, 255, 255};
  defaults.sprite = "data/sprite/\xEC\x9D\xB4\xED\x8C\xA9\xED\x8A\xB8/particle3";

  using Fields = std::set<std::string>;
  const std::vector<std::pair<EffectId, Fields>> emitters{
      {EffectId::Steal,
       {"repeat_period", "count", "speed", "elevation", "particle_life", "size", "vertical_offset",
        "spawn_radius", "gravity", "shrink", "sprite"}},
      {EffectId::Pattack, {"random_direction"}},
      {EffectId::Enchantpoison, {"random_direction"}},
      {EffectId::EnchantpoisonFlow, {"random_direction"}},
      {EffectId::Detoxication, {"random_direction", "size", "sprite"}},
      {EffectId::Smoke,
       {"repeat_period", "count", "random_direction", "particle_life", "size", "vertical_offset",
        "spawn_radius", "sprite"}},
      {EffectId::Firefly,
       {"repeat_period", "wander_mode", "alpha_keyframes", "speed", "elevation", "particle_life",
        "base_alpha", "frame_delay", "vertical_offset", "twinkle", "sprite"}},
      {EffectId::Slowpoison, {"random_direction", "speed", "vertical_offset"}},
      {EffectId::Snow,
       {"repeat_period", "count", "random_direction", "speed", "particle_life", "size",
        "base_alpha", "vertical_offset", "spawn_radius", "use_anchor", "sprite"}},
      {EffectId::Edp, {"repeat_period", "random_direction", "speed", "size", "body_flash"}},
  };
  for (const auto& [id, fields] : emitters) {
    EXPECT_EQ(differing(particle(id), defaults), fields) << id.as_str();
  }

  const auto snow = particle(EffectId::Snow);
  EXPECT_EQ(snow.repeat_period, 1u);
  EXPECT_EQ(snow.spawn_radius, 300);
  EXPECT_TRUE(snow.use_anchor);
  EXPECT_EQ(snow.duration_ms, kUntilDespawned);

  const auto firefly = particle(EffectId::Firefly);
  EXPECT_THAT(firefly.alpha_keyframes,
              ElementsAre(entry::AlphaKeyframe{0, 0, 80 / 255.0f},
                          entry::AlphaKeyframe{40, 120 / 255.0f, 200 / 255.0f},
                          entry::AlphaKeyframe{100, 0, 80 / 255.0f}));
  EXPECT_EQ(firefly.frame_delay, 2);
  EXPECT_EQ(firefly.wander_mode, 1);

  const auto steal = particle(EffectId::Steal);
  EXPECT_EQ(steal.gravity, 36);
  EXPECT_EQ(steal.repeat_period, std::nullopt);
  EXPECT_THAT(particle(EffectId::Pattack).alpha_keyframes, IsEmpty());
}

}  // namespace
}  // namespace kelvanor::effects::table::table_test
