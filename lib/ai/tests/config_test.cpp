#include <kelvanor/ai/config.hpp>
#include <kelvanor/common/strict_json.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "key_hash.hpp"

namespace kelvanor::ai::config_test {
namespace {

using test_support::LogCapture;
using test_support::TempDir;

std::filesystem::path config_file_with(const TempDir& dir, std::string_view text) {
  return dir.write("companion_ai.json",
                   std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string config_file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The configuration a file holds, and what the loader warned about it.
TEST(CompanionAiConfigFile, LoadsWhatTheFileHoldsOrTheDefaults) {
  using Check = std::function<void(CompanionAiConfig&)>;
  const struct {
    const char* what;
    std::string text;
    bool warned;
    Check adjust;  // turns the defaults into the expected configuration
  } cases[] = {
      {"empty file", "", true, {}},
      {"whitespace only", " \n\t\r\n ", true, {}},
      {"empty object", "{}", false, {}},
      {"one member", R"({"homunculus": {"AggroHP": 80}})", false,
       [](auto& c) { c.homunculus.aggro_hp = 80; }},
      {"fraction", R"({"homunculus": {"AggroHP": 80.0}})", true, {}},
      {"exponent", R"({"homunculus": {"AggroHP": 1e2}})", true, {}},
      {"text", R"({"homunculus": {"AggroHP": "80"}})", true, {}},
      {"boolean", R"({"homunculus": {"AggroHP": true}})", true, {}},
      {"null", R"({"homunculus": {"AggroHP": null}})", true, {}},
      {"beyond 32 bits", R"({"homunculus": {"AggroHP": 3000000000}})", true, {}},
      {"whole ratio", R"({"mercenary": {"CastTimeRatio": 1}})", false,
       [](auto& c) { c.mercenary.cast_time_ratio = 1.0F; }},
      {"ratio beyond f32", R"({"homunculus": {"CastTimeRatio": 1e39}})", true, {}},
      {"unknown key", R"({"homunculus": {"Other": [1, {}], "AggroSP": 5}})", false,
       [](auto& c) { c.homunculus.aggro_sp = 5; }},
      {"unknown key unterminated", R"({"homunculus": {"Other": [1, {}})", true, {}},
      {"repeated key", R"({"homunculus": {"AggroHP": 1, "AggroHP": 2}})", true, {}},
      {"same key in both records", R"({"homunculus": {"AggroHP": 1}, "mercenary": {"AggroHP": 2}})",
       false,
       [](auto& c) {
         c.homunculus.aggro_hp = 1;
         c.mercenary.aggro_hp = 2;
       }},
      {"empty tactic list", R"({"homunculus_tactics": []})", false,
       [](auto& c) { c.homun_tactics.clear(); }},
      {"friends key abc", R"({"friends": {"abc": 2}})", true, {}},
      {"friends key -5", R"({"friends": {"-5": 2}})", true, {}},
      {"friends class 5", R"({"friends": {"4294967295": 5, "7": 2, "7": 13}})", false,
       [](auto& c) {
         c.friends = {{4294967295U, FriendClass::Stranger}, {7, FriendClass::Class13}};
       }},
      {"byte-order mark", "\xEF\xBB\xBF{}", true, {}},
      {"mercenary lacks the key", R"({"mercenary": {"UseAvoid": 1}})", false, {}},
      {"positional records", R"([[70, 1], {"AggroHP": 9}])", false,
       [](auto& c) {
         c.homunculus.aggro_hp = 70;
         c.homunculus.aggro_sp = 1;
         c.mercenary.aggro_hp = 9;
       }},
      {"one value too many", R"([{}, {}, [], [], [], [], {}, 0])", true, {}},
      {"trailing content", "{} {}", true, {}},
  };
  for (const auto& c : cases) {
    const TempDir dir;
    const auto path = config_file_with(dir, c.text);
    LogCapture log;
    auto loaded = CompanionAiConfig::load_or_default(path);
    auto expected = CompanionAiConfig::default_();
    if (c.adjust) c.adjust(expected);
    EXPECT_EQ(loaded, expected) << c.what;
    const auto warnings = log.texts(spdlog::level::warn);
    if (!c.warned) {
      EXPECT_TRUE(warnings.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(warnings.size(), 1U) << c.what;
    EXPECT_TRUE(warnings[0].starts_with("companion AI config parse failed, using defaults: "))
        << warnings[0];
    EXPECT_TRUE(std::regex_search(warnings[0], std::regex("line [0-9]+ column [0-9]+$")))
        << c.what << ": " << warnings[0];
    EXPECT_EQ(log.lines()[0].target, "kelvanor_ai::config");
  }
}

TEST(CompanionAiConfigFile, MissingOrUnreadableFiles) {
  const TempDir dir;
  {
    LogCapture log;
    EXPECT_EQ(CompanionAiConfig::load_or_default(dir.path() / "companion_ai.json"),
              CompanionAiConfig::default_());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "companion_ai.json"));
  }
  {
    LogCapture log;
    const auto path = config_file_with(dir, "{\"friends\": {\"1\": 2}}\xff");
    EXPECT_EQ(CompanionAiConfig::load_or_default(path), CompanionAiConfig::default_());
    EXPECT_EQ(log.texts(spdlog::level::warn),
              std::vector<std::string>{"companion AI config read failed, using defaults: stream "
                                       "did not contain valid UTF-8"});
  }
  {
    LogCapture log;  // a folder where the file should be cannot be read
    std::filesystem::create_directory(dir.path() / "folder.json");
    EXPECT_EQ(CompanionAiConfig::load_or_default(dir.path() / "folder.json"),
              CompanionAiConfig::default_());
    const auto warnings = log.texts(spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_TRUE(warnings[0].starts_with("companion AI config read failed, using defaults: "));
  }
}

std::uint32_t config_key_hash(const common::json::JsonValue& object) {
  test::KeyListHash hash;
  for (const auto& member : object.members) hash.add(member.name);
  return hash.value();
}

TEST(CompanionAiConfigFile, SavesThePrettyFormAndReadsItBack) {
  const TempDir dir;
  const auto path = dir.path() / "companion_ai.json";
  auto config = CompanionAiConfig::default_();
  config.homunculus.eira_silent_breeze_level = 99;
  config.mercenary.cast_time_ratio = 1.0F;
  config.merc_tactics.pop_back();
  config.homun_pvp_tactics.clear();
  config.friends = {{4294967295U, FriendClass::Stranger}, {7, FriendClass::Friend}};
  ASSERT_TRUE(CompanionAiConfig::save(config, path));

  const std::string text = config_file_bytes(path);
  EXPECT_TRUE(
      text.starts_with("{\n  \"homunculus\": {\n    \"AggroHP\": 60,\n"
                       "    \"AggroSP\": 0,\n    \"OldHomunType\": 3,\n"))
      << text.substr(0, 120);
  EXPECT_NE(text.find("\n    \"CastTimeRatio\": 0.8,\n"), std::string::npos);
  EXPECT_NE(text.find("\n    \"CastTimeRatio\": 1.0,\n"), std::string::npos);
  EXPECT_NE(text.find("\n  \"homunculus_pvp_tactics\": [],\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\n  \"friends\": {\n    \"7\": 2,\n    \"4294967295\": 10\n  }\n}"));

  const auto tree = common::json::parse_json(text);
  ASSERT_TRUE(tree);
  ASSERT_EQ(tree->members.size(), 7U);
  const char* keys[] = {"homunculus",
                        "mercenary",
                        "homunculus_tactics",
                        "mercenary_tactics",
                        "homunculus_pvp_tactics",
                        "mercenary_pvp_tactics",
                        "friends"};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(tree->members[i].name, keys[i]);
  EXPECT_EQ(config_key_hash(tree->members[0].value), 0xb4cb9fb0U);
  EXPECT_EQ(config_key_hash(tree->members[1].value), 0x7b2ebd9dU);

  // Defaults in memory, then the file read again: the saved values return.
  LogCapture log;
  auto held = CompanionAiConfig::default_();
  held = CompanionAiConfig::load_or_default(path);
  EXPECT_EQ(held, config);
  EXPECT_TRUE(log.lines().empty());
}

TEST(CompanionAiConfigFile, KeepsADamagedFileBeforeReplacingIt) {
  const TempDir dir;
  const std::string damaged = R"({"homunculus": {"AggroHP": 80, "AggroSP": 1.5}})";
  const auto path = config_file_with(dir, damaged);
  LogCapture log;
  ASSERT_TRUE(CompanionAiConfig::save(CompanionAiConfig::default_(), path));
  EXPECT_EQ(config_file_bytes(dir.path() / "companion_ai.json.bad"), damaged);
  EXPECT_EQ(CompanionAiConfig::load_or_default(path), CompanionAiConfig::default_());
  const auto warnings = log.texts(spdlog::level::warn);
  ASSERT_EQ(warnings.size(), 1U);
  EXPECT_NE(warnings[0].find("companion_ai.json.bad"), std::string::npos) << warnings[0];

  // A sound file is replaced without a copy.
  std::filesystem::remove(dir.path() / "companion_ai.json.bad");
  ASSERT_TRUE(CompanionAiConfig::save(CompanionAiConfig::default_(), path));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "companion_ai.json.bad"));
}

// Failures are made with folders in the way (permissions do not bind the
// superuser the tests may run as).
TEST(CompanionAiConfigFile, FailedSaveLeavesTheOldFile) {
  const TempDir dir;
  const auto path = config_file_with(dir, "{}");
  std::filesystem::create_directories(dir.path() / "companion_ai.json.tmp" / "in the way");
  auto config = CompanionAiConfig::default_();
  config.homunculus.aggro_hp = 1;
  const auto saved = CompanionAiConfig::save(config, path);
  ASSERT_FALSE(saved);
  EXPECT_FALSE(saved.error().empty());
  EXPECT_EQ(config_file_bytes(path), "{}");
  std::filesystem::remove_all(dir.path() / "companion_ai.json.tmp");

  // A damaged file that cannot be kept stops the save.
  config_file_with(dir, "{");
  std::filesystem::create_directories(dir.path() / "companion_ai.json.bad" / "in the way");
  const auto refused = CompanionAiConfig::save(config, path);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("companion_ai.json.bad"), std::string::npos) << refused.error();
  EXPECT_EQ(config_file_bytes(path), "{");
}

}  // namespace
}  // namespace kelvanor::ai::config_test
