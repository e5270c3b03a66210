#include <kelvanor/effects/random.hpp>
#include <kelvanor/effects/sfx.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace sfx_test {
namespace {

using kelvanor::effects::SfxEmission;
using kelvanor::effects::SfxPlacement;
using kelvanor::effects::xorshift32;
using kelvanor::effects::sfx::effect_sound;
using kelvanor::effects::sfx::emit;
using kelvanor::effects::sfx::pick_wave;
using kelvanor::effects::sfx::SfxCue;
using kelvanor::models::enums::EffectId;
namespace placement = kelvanor::effects::sfx_placement;

std::vector<SfxEmission> sfx_emit(std::span<const SfxCue> cues, std::int32_t prev, std::int32_t cur,
                                  std::uint32_t& rng) {
  std::vector<SfxEmission> out;
  emit(cues, prev, cur, rng, {1.0F, 2.0F, 3.0F}, out);
  return out;
}

std::vector<std::string> sfx_waves(const std::vector<SfxEmission>& emissions) {
  std::vector<std::string> waves;
  for (const auto& e : emissions) waves.push_back(e.wave);
  return waves;
}

// The totals of the cue table, counted over every identifier, and what each
// cue must hold to be read as its trigger says.
TEST(SfxTable, TotalsAndCueShapes) {
  std::size_t identifiers = 0;
  std::size_t cues = 0;
  std::size_t at_frames = 0;
  std::set<std::string_view> waves;
  std::size_t last_with_cues = 0;
  for (std::size_t i = 0; i < EffectId::kCount; ++i) {
    const auto id = *EffectId::from_index(i);
    const auto list = effect_sound(id);
    if (list.empty()) continue;
    ++identifiers;
    last_with_cues = i;
    for (const auto& cue : list) {
      SCOPED_TRACE(std::string(id.as_str()) + " " + std::string(cue.wave));
      ++cues;
      waves.insert(cue.wave);
      EXPECT_EQ(cue.variants.has_value(), cue.wave.find("{}") != std::string_view::npos);
      if (cue.trigger == 0) {
        ++at_frames;
        ASSERT_FALSE(cue.frames.empty());
        EXPECT_TRUE(std::is_sorted(cue.frames.begin(), cue.frames.end()));
      } else {
        EXPECT_TRUE(cue.frames.empty());
      }
    }
  }
  EXPECT_EQ(identifiers, 287U);
  EXPECT_EQ(cues, 304U);
  EXPECT_EQ(waves.size(), 169U);
  EXPECT_EQ(at_frames, 299U);
  EXPECT_TRUE(effect_sound(EffectId::Hit1).empty());
  EXPECT_LE(last_with_cues, 816U);
}

// Waves are kept byte for byte: a real backslash, Korean names in UTF-8.
TEST(SfxTable, WavesAsStored) {
  const auto hit2 = effect_sound(EffectId::Hit2);
  ASSERT_EQ(hit2.size(), 1U);
  EXPECT_EQ(hit2[0].wave, "effect\\EF_hit2.wav");
  EXPECT_EQ(hit2[0].wave[6], '\x5C');
  EXPECT_EQ(hit2[0].placement, SfxPlacement{placement::World{}});

  const auto energy = effect_sound(EffectId::Attackenergy2);
  ASSERT_EQ(energy.size(), 2U);
  EXPECT_EQ(energy[0].wave, "effect\\t_마법반사.wav");
  EXPECT_EQ(energy[1].wave, "effect\\kyrie_guard.wav");
  EXPECT_EQ(std::vector<std::uint16_t>(energy[1].frames.begin(), energy[1].frames.end()),
            (std::vector<std::uint16_t>{0, 4}));

  const auto quagmire = effect_sound(EffectId::Quagmire);
  ASSERT_EQ(quagmire.size(), 1U);
  EXPECT_EQ(quagmire[0].placement, SfxPlacement{placement::WorldAtDepth{-100.0F}});
  EXPECT_EQ(quagmire[0].trigger, 3);
  EXPECT_EQ(quagmire[0].chance, 12);
}

// Hand-made cues over one window of frames: which fire, in what order, and
// whether the generator moved.
TEST(SfxEmit, TriggersOverAWindow) {
  static constexpr std::uint16_t kFrames[] = {0, 5, 12};
  const auto cue = [](std::uint8_t trigger, std::uint16_t frame, std::uint16_t period,
                      std::uint8_t chance) {
    SfxCue c;
    c.wave = "w.wav";
    c.trigger = trigger;
    c.frame = frame;
    c.period = period;
    c.chance = chance;
    c.frames = kFrames;
    return c;
  };
  const struct {
    const char* name;
    SfxCue cue;
    std::int32_t prev;
    std::int32_t cur;
    std::size_t fired;
    bool rng_moved;
  } rows[] = {
      {"frames from spawn", cue(0, 0, 0, 0), -1, 0, 1, false},
      {"frames in a long step", cue(0, 0, 0, 0), 0, 12, 2, false},
      {"unknown kind reads as frames", cue(9, 0, 0, 0), -1, 5, 2, false},
      {"every never at 0", cue(1, 4, 0, 0), -1, 0, 0, false},
      {"every several in one step", cue(1, 4, 0, 0), 3, 12, 3, false},
      {"every period 0", cue(1, 0, 0, 0), -1, 100, 0, false},
      {"every from", cue(2, 3, 5, 0), -1, 13, 3, false},
      {"every from, resumed", cue(2, 3, 5, 0), 8, 13, 1, false},
      {"every from period 0", cue(2, 3, 0, 0), -1, 100, 0, false},
      {"chance 1 in 1", cue(3, 2, 0, 1), 1, 2, 1, true},
      {"chance 0", cue(3, 2, 0, 0), -1, 100, 0, false},
      {"chance frame not crossed", cue(3, 2, 0, 1), 2, 100, 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::uint32_t rng = 0x1234567;
    const SfxCue cues[] = {row.cue};
    EXPECT_EQ(sfx_emit(cues, row.prev, row.cur, rng).size(), row.fired);
    EXPECT_EQ(rng != 0x1234567, row.rng_moved);
  }
}

// Identifiers of the table over the first frames of their life.
TEST(SfxEmit, TableCuesFireAtTheirFrames) {
  std::uint32_t rng = 1;
  // Every 14 frames: 14, 28, 42 by frame 45.
  EXPECT_EQ(sfx_emit(effect_sound(EffectId::Readyportal), -1, 45, rng).size(), 3U);

  // 300, then every 2002 frames, fed one frame at a time.
  std::vector<std::int32_t> fired_at;
  for (std::int32_t frame = 0; frame <= 4400; ++frame) {
    if (!sfx_emit(effect_sound(EffectId::PokjukSound), frame - 1, frame, rng).empty()) {
      fired_at.push_back(frame);
    }
  }
  EXPECT_EQ(fired_at, (std::vector<std::int32_t>{300, 2302, 4304}));

  // Cue by cue, each cue's frames ascending.
  const auto triple = sfx_waves(sfx_emit(effect_sound(EffectId::Tripleattack), -1, 40, rng));
  EXPECT_EQ(triple, (std::vector<std::string>{"effect\\EF_hit2.wav", "effect\\EF_hit2.wav",
                                              "effect\\EF_hit4.wav"}));
  EXPECT_TRUE(sfx_emit(effect_sound(EffectId::Tripleattack), 40, 1000, rng).empty());
}

// Four cues at frames 12 to 15, each picking its variant with its own step
// of the generator.
TEST(SfxEmit, KouenkaPicksEachVariantAnew) {
  std::uint32_t rng = 0xC0FFEE;
  std::uint32_t expected_rng = rng;
  const auto emissions = sfx_emit(effect_sound(EffectId::Kouenka), -1, 20, rng);
  ASSERT_EQ(emissions.size(), 4U);
  for (const auto& e : emissions) {
    expected_rng = xorshift32(expected_rng);
    EXPECT_EQ(e.wave, "effect\\EF_FireArrow" + std::to_string(expected_rng % 3 + 1) + ".wav");
    EXPECT_EQ(e.position, (std::array<float, 3>{1.0F, 2.0F, 3.0F}));
  }
  EXPECT_EQ(rng, expected_rng);
}

// The chance cue draws once when frame 0 is crossed, never otherwise, and
// fires when the drawn state is a multiple of 12.
TEST(SfxEmit, QuagmireDrawsOnlyWhenItsFrameIsCrossed) {
  const auto cues = effect_sound(EffectId::Quagmire);
  std::uint32_t rng = 77;
  EXPECT_TRUE(sfx_emit(cues, 0, 500, rng).empty());
  EXPECT_EQ(rng, 77U);

  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    rng = seed;
    const auto fired = sfx_emit(cues, -1, 0, rng);
    EXPECT_EQ(rng, xorshift32(seed));
    EXPECT_EQ(fired.size(), xorshift32(seed) % 12 == 0 ? 1U : 0U) << seed;
  }
}

TEST(SfxPickWave, VariantNumbers) {
  std::uint32_t rng = 5;
  EXPECT_EQ(pick_wave(std::nullopt, "effect\\a{}.wav", rng), "effect\\a{}.wav");
  EXPECT_EQ(rng, 5U);
  EXPECT_EQ(pick_wave(std::uint8_t{0}, "a{}.wav", rng), "a1.wav");
  EXPECT_EQ(rng, xorshift32(5));
  rng = 5;
  const auto k = std::to_string(xorshift32(5) % 7 + 1);
  EXPECT_EQ(pick_wave(std::uint8_t{7}, "{}x{}{", rng), k + "x" + k + "{");
}

}  // namespace
}  // namespace sfx_test
