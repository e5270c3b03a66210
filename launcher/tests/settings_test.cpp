#include <merovance/settings.hpp>

#include "failing_file_ops.hpp"
#include "other_user.hpp"
#include "temp_dir.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace settings_test {
namespace {

using merovance::Connection;
using merovance::update_connection_config;
using merovance::testing::FailingFrom;
using merovance::testing::read_text;
using merovance::testing::StopAfter;
using merovance::testing::TempDir;
using merovance::testing::write_text;

const Connection kLocal{"Local", "127.0.0.1", 6900, 20111102, "data", {}};

constexpr const char* kFresh = R"({
  "account_backgrounds": [],
  "data_dir": "data",
  "login_servers": [
    {
      "host": "127.0.0.1",
      "name": "Local",
      "packetver": 20111102,
      "port": 6900
    }
  ]
})";

TEST(UpdateConnectionConfig, WritesTheThreeKeysWhenThereIsNoFileOrOnlyNull) {
  for (const std::optional<std::string>& old :
       {std::optional<std::string>(), std::optional<std::string>("null"),
        std::optional<std::string>(" null \n")}) {
    SCOPED_TRACE(old.value_or("no file"));
    const TempDir dir;
    if (old) write_text(dir / "config.json", *old);
    const auto done = update_connection_config(dir / "config.json", kLocal);
    ASSERT_TRUE(done.has_value()) << to_string(done.error());
    const auto text = read_text(dir / "config.json");
    EXPECT_EQ(text, kFresh);
    EXPECT_EQ(text.size(), 189U);
    EXPECT_FALSE(std::filesystem::exists(dir / "config.json.part"));
    EXPECT_FALSE(std::filesystem::exists(dir / "config.json.merovance-backup"));
  }
}

TEST(UpdateConnectionConfig, KeepsEveryOtherKeySortedAndNumbersByValue) {
  const TempDir dir;
  write_text(dir / "config.json", R"({"zoom": 0.1, "window": {"width": 7, "b": [1.5, "Ação", {}]},
    "login_servers": [{"host": "a"}, {"host": "b"}, {"host": "c"}], "data_dir": 3,
    "big": 1e300, "neg": -12, "ctl": "\u0001\t\"", "empty": [], "emptyobj": {}})");
  const Connection connection{"Servidor", "example.org", 7000,
                              20200101,   "dados",       {"bg1.jpg", "bg2.jpg"}};
  ASSERT_TRUE(update_connection_config(dir / "config.json", connection).has_value());
  EXPECT_EQ(read_text(dir / "config.json"), R"({
  "account_backgrounds": [
    "bg1.jpg",
    "bg2.jpg"
  ],
  "big": 1e+300,
  "ctl": "\u0001\t\"",
  "data_dir": "dados",
  "empty": [],
  "emptyobj": {},
  "login_servers": [
    {
      "host": "example.org",
      "name": "Servidor",
      "packetver": 20200101,
      "port": 7000
    }
  ],
  "neg": -12,
  "window": {
    "b": [
      1.5,
      "Ação",
      {}
    ],
    "width": 7
  },
  "zoom": 0.1
})");
  EXPECT_FALSE(std::filesystem::exists(dir / "config.json.merovance-backup"));
}

TEST(UpdateConnectionConfig, RefusesADocumentItCannotExtendAndLeavesItAlone) {
  struct Case {
    const char* text;
    const char* error;  // the whole chain, or its start when it ends with ": "
  };
  const Case cases[] = {
      {"{\"a\": 1,}", "config.json inválido: "},
      {"{} {}", "config.json inválido: "},
      {"", "config.json inválido: "},
      {"[1, 2]", "config.json inválido: o documento não é um objeto"},
      {"\"text\"", "config.json inválido: o documento não é um objeto"},
      {"7", "config.json inválido: o documento não é um objeto"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TempDir dir;
    write_text(dir / "config.json", c.text);
    const auto done = update_connection_config(dir / "config.json", kLocal);
    ASSERT_FALSE(done.has_value());
    const std::string expected = c.error;
    const auto text = to_string(done.error());
    if (expected.ends_with(": ")) {
      EXPECT_TRUE(text.starts_with(expected)) << text;
      EXPECT_GT(text.size(), expected.size());
    } else {
      EXPECT_EQ(text, expected);
    }
    EXPECT_EQ(read_text(dir / "config.json"), c.text);
  }
}

TEST(UpdateConnectionConfig, DeepNestingIsRefusedNotRecursedInto) {
  const TempDir dir;
  const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  write_text(dir / "config.json", deep);
  const auto done = update_connection_config(dir / "config.json", kLocal);
  ASSERT_FALSE(done.has_value());
  EXPECT_EQ(to_string(done.error()), "config.json inválido: nesting deeper than 512 levels");
}

TEST(UpdateConnectionConfig, AFailedRenameLeavesTheOldFile) {
  const std::string old = R"({"keep": true})";
  const TempDir dir;
  write_text(dir / "config.json", old);
  write_text(dir / "config.json.merovance-backup", "stale");
  FailingFrom ops(dir / "config.json.part");
  const auto done = update_connection_config(dir / "config.json", kLocal, ops);
  ASSERT_FALSE(done.has_value());
  EXPECT_EQ(to_string(done.error()),
            "falha ativando configuração: " + (dir / "config.json").string() + ": " +
                FailingFrom::error().message());
  EXPECT_EQ(read_text(dir / "config.json"), old);
  EXPECT_TRUE(std::filesystem::exists(dir / "config.json.part")) << "the part file stays";
  EXPECT_EQ(read_text(dir / "config.json.merovance-backup"), "stale") << "nothing else is touched";
}

TEST(UpdateConnectionConfig, ThePlayersSettingsSurviveAnInterruptedRun) {
  // A run ended at any file operation leaves a complete settings file.
  for (int allowed = 0; allowed < 4; ++allowed) {
    SCOPED_TRACE(allowed);
    const TempDir dir;
    write_text(dir / "config.json", R"({"volume": 7})");
    StopAfter ops(allowed);
    (void)update_connection_config(dir / "config.json", kLocal, ops);
    const auto text = read_text(dir / "config.json");
    EXPECT_NE(text.find("\"volume\": 7"), std::string::npos) << text;
  }

  // A backup that an older version left with no settings file beside it is
  // the player's settings.
  struct Case {
    const char* name;
    std::optional<std::string> settings;
    std::string kept;
  };
  const Case cases[] = {
      {"settings missing", std::nullopt, "\"volume\": 3"},
      {"settings present", std::optional<std::string>(R"({"zoom": 2})"), "\"zoom\": 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    if (c.settings) write_text(dir / "config.json", *c.settings);
    write_text(dir / "config.json.merovance-backup", R"({"volume": 3, "data_dir": "old"})");
    const auto done = update_connection_config(dir / "config.json", kLocal);
    ASSERT_TRUE(done.has_value()) << to_string(done.error());
    const auto text = read_text(dir / "config.json");
    EXPECT_NE(text.find(c.kept), std::string::npos) << text;
    EXPECT_NE(text.find("\"data_dir\": \"data\""), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(dir / "config.json.merovance-backup"));
  }
}

// A settings file the launcher's user cannot read (root's 0600, after a run
// under sudo), or such a backup where the settings are missing, is kept
// beside them with its bytes, and the new file holds the three keys: the
// result names where the old one went. Run as another user, in a folder of
// theirs.
TEST(UpdateConnectionConfig, SettingsItsUserCannotReadAreKeptAside) {
  using merovance::testing::as_user;
  using merovance::testing::kOtherGroup;
  using merovance::testing::kOtherUser;
  if (::geteuid() != 0) GTEST_SKIP() << "root's file and another user need root";
  for (const char* name : {"config.json", "config.json.merovance-backup"}) {
    SCOPED_TRACE(name);
    const TempDir dir;
    const std::string old = R"({"volume": 3})";
    write_text(dir / name, old);
    ASSERT_EQ(::chmod((dir / name).c_str(), 0600), 0);
    ASSERT_EQ(::chown(dir.path().c_str(), kOtherUser, kOtherGroup), 0);
    merovance::Result<std::optional<merovance::SettingsKept>> done;
    ASSERT_TRUE(as_user(kOtherUser, kOtherGroup,
                        [&] { done = update_connection_config(dir / "config.json", kLocal); }));
    ASSERT_TRUE(done.has_value()) << to_string(done.error());
    ASSERT_TRUE(done->has_value());
    const auto& kept = (*done)->kept;
    EXPECT_EQ(kept.parent_path(), dir.path());
    EXPECT_TRUE(kept.filename().string().starts_with("config.json.merovance-kept-")) << kept;
    EXPECT_EQ((*done)->owner, 0U);
    EXPECT_EQ(read_text(kept), old);
    EXPECT_EQ(read_text(dir / "config.json"), kFresh);
    EXPECT_FALSE(std::filesystem::exists(dir / "config.json.merovance-backup"));
  }
}

TEST(UpdateConnectionConfig, NoFileAndAFailedRenameIsTheOsError) {
  const TempDir dir;
  FailingFrom ops(dir / "config.json.part");
  const auto done = update_connection_config(dir / "config.json", kLocal, ops);
  ASSERT_FALSE(done.has_value());
  EXPECT_EQ(to_string(done.error()),
            (dir / "config.json").string() + ": " + FailingFrom::error().message());
  EXPECT_FALSE(std::filesystem::exists(dir / "config.json"));
}

}  // namespace
}  // namespace settings_test
