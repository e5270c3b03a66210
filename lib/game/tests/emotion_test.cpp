#include <kelvanor/game/emotion.hpp>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace emotion_test {
namespace {

using kelvanor::formats::act::ActFile;
using kelvanor::formats::act::Action;
using kelvanor::game::emotion::default_shortcut_commands;
using kelvanor::game::emotion::emote_duration;
using kelvanor::game::emotion::emote_sprite_action;
using kelvanor::game::emotion::emote_timing;
using kelvanor::game::emotion::emote_type_for_command;
using kelvanor::game::emotion::EmoteTiming;
using kelvanor::game::emotion::emotion_table;

TEST(EmotionTable, RowsAndOrder) {
  const auto table = emotion_table();
  ASSERT_EQ(table.size(), 64u);
  struct Row {
    std::size_t index;
    const char* command;
    std::uint32_t action;
    std::uint8_t emotion;
  };
  const Row rows[] = {{0, "!", 0, 0},       {4, "lv2", 4, 14},        {5, "swt", 5, 4},
                      {10, "...", 10, 9},   {12, "scissors", 12, 10}, {24, "X", 25, 25},
                      {31, "pif", 32, 32},  {32, "ok", 33, 33},       {33, "bzz", 35, 36},
                      {51, "love", 64, 65}, {63, "whisp", 79, 80}};
  for (const Row& row : rows) {
    EXPECT_EQ(table[row.index].command, row.command) << row.index;
    EXPECT_EQ(table[row.index].action, row.action) << row.index;
    EXPECT_EQ(table[row.index].emotion, row.emotion) << row.index;
  }
  std::set<std::uint8_t> numbers;
  for (const auto& row : table) numbers.insert(row.emotion);
  EXPECT_EQ(numbers.size(), 64u);
  for (const std::uint8_t absent : {13, 34, 35, 48, 51, 58, 64, 66, 67, 70, 81, 255}) {
    EXPECT_EQ(numbers.count(absent), 0u) << int{absent};
  }
}

TEST(Emotion, CommandsAndActions) {
  const std::pair<std::string, std::optional<std::uint8_t>> words[] = {{"/lv2", 14},
                                                                       {"LV2", 14},
                                                                       {"/lv3", std::nullopt},
                                                                       {"/", std::nullopt},
                                                                       {"", std::nullopt},
                                                                       {"/X", 25},
                                                                       {"x", 25},
                                                                       {"/...", 9},
                                                                       {"//lv2", std::nullopt},
                                                                       {"/lv2 ", std::nullopt},
                                                                       {"/Scissors", 10}};
  for (const auto& [word, emotion] : words) {
    EXPECT_EQ(emote_type_for_command(word), emotion) << word;
  }
  EXPECT_EQ(emote_sprite_action(14), 4u);
  EXPECT_EQ(emote_sprite_action(36), 35u);
  EXPECT_EQ(emote_sprite_action(13), 13u);
  EXPECT_EQ(emote_sprite_action(200), 200u);
}

ActFile animation_with(std::uint32_t action, std::size_t frames, std::vector<float> intervals) {
  ActFile act;
  act.actions.resize(action + 1);
  act.actions[action].frames.resize(frames);
  act.intervals = std::move(intervals);
  return act;
}

TEST(Emotion, TimingAndDuration) {
  // Emotion 14 is drawn with action 4.
  std::vector<float> intervals(5, 1.0f);
  intervals[4] = 4.0f;
  const ActFile act = animation_with(4, 6, intervals);
  EXPECT_EQ(emote_timing(act, 14), (EmoteTiming{4, 100.0f, 6}));
  EXPECT_FLOAT_EQ(emote_duration(&act, 14), 0.6f);

  intervals[4] = 0.0f;
  const ActFile zero = animation_with(4, 6, intervals);
  EXPECT_EQ(emote_timing(zero, 14), (EmoteTiming{4, 150.0f, 6}));
  EXPECT_FLOAT_EQ(emote_duration(&zero, 14), 0.9f);
  // No interval for the action at all.
  const ActFile bare = animation_with(4, 6, {});
  EXPECT_EQ(emote_timing(bare, 14), (EmoteTiming{4, 150.0f, 6}));

  EXPECT_FLOAT_EQ(emote_duration(nullptr, 14), 2.5f);
  EXPECT_EQ(emote_timing(act, 15), std::nullopt);  // action 15 beyond the file
  EXPECT_FLOAT_EQ(emote_duration(&act, 15), 2.5f);
  const ActFile empty_action = animation_with(4, 0, intervals);
  EXPECT_EQ(emote_timing(empty_action, 14), std::nullopt);
  EXPECT_FLOAT_EQ(emote_duration(&empty_action, 14), 2.5f);
}

TEST(Emotion, DefaultShortcutCommands) {
  EXPECT_EQ(default_shortcut_commands(),
            (std::vector<std::string>{"/!", "/?", "/ho", "/lv", "/swt", "/ic", "/an", "/ag", "/$",
                                      "/..."}));
}

}  // namespace
}  // namespace emotion_test
