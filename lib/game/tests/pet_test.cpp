#include <kelvanor/game/pet.hpp>
#include <kelvanor/game/pet_tables.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pet_test {
namespace {

using kelvanor::formats::act::ActFile;
using kelvanor::game::pet::PetRoulette;
using kelvanor::game::pet::PetState;
using kelvanor::game::pet_tables::pet_illust;

// An animation whose action i has frame_counts[i] frames and intervals[i].
ActFile animation(const std::vector<std::size_t>& frame_counts, std::vector<float> intervals) {
  ActFile act;
  for (std::size_t count : frame_counts) {
    act.actions.emplace_back();
    act.actions.back().frames.resize(count);
  }
  act.intervals = std::move(intervals);
  return act;
}

TEST(PetTables, RowsTypedByHand) {
  const std::string dir = "data/texture/유저인터페이스/illust/펫_";
  EXPECT_EQ(pet_illust(1002), dir + "포링.bmp");
  EXPECT_EQ(pet_illust(1179), dir + "WHISPER.BMP");
  EXPECT_EQ(pet_illust(1879), dir + "루나틱.bmp");  // the picture of 1063
  EXPECT_EQ(pet_illust(1879), pet_illust(1063));
  EXPECT_EQ(pet_illust(1963), pet_illust(1519));
  EXPECT_EQ(pet_illust(2210), dir + "크리스마스_눈토끼.bmp");
  EXPECT_EQ(pet_illust(1001), std::nullopt);
  EXPECT_EQ(pet_illust(0), std::nullopt);

  int rows = 0;
  for (std::uint32_t id = 0; id <= 0xFFFF; ++id) {
    if (pet_illust(static_cast<std::uint16_t>(id))) ++rows;
  }
  EXPECT_EQ(rows, 58);
}

TEST(PetState, AppliesThePropertyRecord) {
  kelvanor::game::event::PetInfoReceived property;
  property.name = "Biscuit";
  property.level = 12;
  property.fullness = 80;
  property.relationship = 900;
  property.item_id = 10013;
  property.class_ = 1002;
  property.modified = true;

  PetState pet;
  pet.apply_property(property);
  EXPECT_EQ(pet.name, "Biscuit");
  EXPECT_EQ(pet.level, 12);
  EXPECT_EQ(pet.fullness, 80);
  EXPECT_EQ(pet.intimacy, 900);
  EXPECT_EQ(pet.accessory, 10013);
  EXPECT_EQ(pet.class_id, 1002);
  EXPECT_TRUE(pet.name_changed);
  EXPECT_EQ(pet.illust_path(), "data/texture/유저인터페이스/illust/펫_포링.bmp");

  pet.class_id = 1179;
  EXPECT_EQ(pet.illust_path(), "data/texture/유저인터페이스/illust/펫_WHISPER.BMP");
  pet.class_id = 1001;  // no picture of its own
  EXPECT_EQ(pet.illust_path(), "data/texture/유저인터페이스/illust/펫_포링.bmp");
}

TEST(PetRoulette, SpinsInAnEndlessLoop) {
  const ActFile act = animation({3}, {4.0f});  // 3 frames of 100 ms
  PetRoulette roulette;
  const std::pair<float, std::uint32_t> steps[] = {{50, 0}, {50, 1}, {150, 2}, {50, 0}, {1000, 1}};
  for (auto [ms, frame] : steps) {
    roulette.advance(act, ms, 1.0f);
    EXPECT_EQ(roulette.action, 0u);
    EXPECT_EQ(roulette.frame, frame);
  }
  EXPECT_EQ(roulette.phase, PetRoulette::kRunning);
}

TEST(PetRoulette, StopsThenPlaysTheOutcomeAndHoldsItsLastFrame) {
  // Stopping: 2 frames of 50 ms; success: 5 frames, no interval (100 ms).
  const ActFile act = animation({1, 2, 5, 1}, {1.0f, 2.0f, 0.0f});
  PetRoulette roulette;
  roulette.result = 1;
  roulette.stage = PetRoulette::kStopping;

  roulette.advance(act, 60, 10.0f);
  EXPECT_EQ(roulette.action, 1u);
  EXPECT_EQ(roulette.frame, 1u);
  roulette.advance(act, 40, 10.1f);  // the stopping action ran out
  EXPECT_EQ(roulette.stage, PetRoulette::kSuccess);
  EXPECT_EQ(roulette.action, 2u);
  EXPECT_EQ(roulette.frame, 0u);
  EXPECT_EQ(roulette.elapsed_ms, 0.0f);

  for (std::uint32_t frame = 1; frame <= 4; ++frame) {
    roulette.advance(act, 100, 10.2f);
    EXPECT_EQ(roulette.frame, frame);
    EXPECT_EQ(roulette.phase, PetRoulette::kRunning);
  }
  roulette.advance(act, 100, 11.0f);  // past the last frame: held, closing
  EXPECT_EQ(roulette.frame, 4u);
  EXPECT_EQ(roulette.phase, PetRoulette::kClosing);
  EXPECT_FLOAT_EQ(roulette.close_time, 11.5f);
  roulette.advance(act, 100, 11.2f);  // the closing time is set once
  EXPECT_EQ(roulette.frame, 4u);
  EXPECT_FLOAT_EQ(roulette.close_time, 11.5f);
}

TEST(PetRoulette, FailureAndMissingActions) {
  const ActFile act = animation({1, 1}, {});  // no action 3, no intervals
  PetRoulette roulette;
  roulette.result = 2;  // bit 0 clear: failed
  roulette.stage = PetRoulette::kStopping;
  roulette.advance(act, 100, 0.0f);  // one frame of 100 ms
  EXPECT_EQ(roulette.stage, PetRoulette::kFailure);
  EXPECT_EQ(roulette.action, 3u);
  roulette.advance(act, 99, 1.0f);
  EXPECT_EQ(roulette.frame, 0u);
  EXPECT_EQ(roulette.phase, PetRoulette::kRunning);
  roulette.advance(act, 1, 2.0f);
  EXPECT_EQ(roulette.frame, 0u);
  EXPECT_EQ(roulette.phase, PetRoulette::kClosing);
  EXPECT_FLOAT_EQ(roulette.close_time, 2.5f);
}

}  // namespace
}  // namespace pet_test
