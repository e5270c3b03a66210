#include <kelvanor/effects/random.hpp>
#include <kelvanor/effects/sfx.hpp>

#include <algorithm>
#include <array>
#include <cstddef>

namespace kelvanor::effects::sfx {
namespace {

using models::enums::EffectId;

enum class SfxPlacementKind : std::uint8_t { World, WorldAtDepth, Interface };

// Row type of the generated cue table (data/sfx_cues.tsv), fields in column
// order; the cues of one identifier lie on consecutive rows.
struct SfxCueRow {
  EffectId effect;
  SfxPlacementKind placement;
  float depth;
  // -1: the wave has no numbered variants.
  int variants;
  std::string_view wave;
  std::uint8_t trigger;
  std::uint8_t chance;
  std::uint16_t frame;
  std::uint16_t period;
  std::span<const std::uint16_t> frames;
};

#include "sfx_cues_table.inc"

constexpr std::size_t kSfxCueCount = std::size(kSfxCueRows);

constexpr SfxPlacement sfx_row_placement(const SfxCueRow& row) {
  switch (row.placement) {
    case SfxPlacementKind::WorldAtDepth:
      return sfx_placement::WorldAtDepth{row.depth};
    case SfxPlacementKind::Interface:
      return sfx_placement::Interface{row.depth};
    case SfxPlacementKind::World:
      break;
  }
  return sfx_placement::World{};
}

constexpr auto kSfxCues = [] {
  std::array<SfxCue, kSfxCueCount> cues{};
  for (std::size_t i = 0; i < kSfxCueCount; ++i) {
    const auto& row = kSfxCueRows[i];
    auto& cue = cues[i];
    cue.placement = sfx_row_placement(row);
    if (row.variants >= 0) cue.variants = static_cast<std::uint8_t>(row.variants);
    cue.wave = row.wave;
    cue.trigger = row.trigger;
    cue.chance = row.chance;
    cue.frame = row.frame;
    cue.period = row.period;
    cue.frames = row.frames;
  }
  return cues;
}();

// Where each identifier's cues start in the table and how many it has.
struct SfxCueSlice {
  std::uint16_t first = 0;
  std::uint16_t count = 0;
};

constexpr auto kSfxCueSlices = [] {
  std::array<SfxCueSlice, EffectId::kCount> slices{};
  for (std::size_t i = 0; i < kSfxCueCount; ++i) {
    auto& slice = slices[kSfxCueRows[i].effect.index()];
    if (slice.count == 0) slice.first = static_cast<std::uint16_t>(i);
    ++slice.count;
  }
  return slices;
}();

void sfx_fire(const SfxCue& cue, std::uint32_t& rng, std::array<float, 3> position,
              std::vector<SfxEmission>& out) {
  out.push_back(SfxEmission{pick_wave(cue.variants, cue.wave, rng), cue.placement, position});
}

}  // namespace

std::span<const SfxCue> effect_sound(EffectId id) {
  const auto slice = kSfxCueSlices[id.index()];
  return std::span<const SfxCue>(kSfxCues).subspan(slice.first, slice.count);
}

void emit(std::span<const SfxCue> cues, std::int32_t prev, std::int32_t cur, std::uint32_t& rng,
          std::array<float, 3> position, std::vector<SfxEmission>& out) {
  // 64-bit frame counters: prev + 1 and i - f never overflow, whatever the
  // runtime's clock hands in.
  const std::int64_t from = std::int64_t{prev} + 1;
  const std::int64_t to = cur;
  for (const auto& cue : cues) {
    switch (static_cast<SfxTrigger>(cue.trigger)) {
      case SfxTrigger::Every: {
        const std::int64_t period = cue.frame;
        if (period == 0) break;
        // The first positive multiple of the period at or after `from`.
        const std::int64_t start = std::max<std::int64_t>(from, 1);
        for (std::int64_t i = (start + period - 1) / period * period; i <= to; i += period) {
          sfx_fire(cue, rng, position, out);
        }
        break;
      }
      case SfxTrigger::EveryFrom: {
        const std::int64_t first = cue.frame;
        const std::int64_t period = cue.period;
        if (period == 0) break;
        const std::int64_t start = std::max(from, first);
        for (std::int64_t i = first + (start - first + period - 1) / period * period; i <= to;
             i += period) {
          sfx_fire(cue, rng, position, out);
        }
        break;
      }
      case SfxTrigger::ChanceAt:
        if (cue.chance != 0 && prev < cue.frame && cue.frame <= cur) {
          rng = xorshift32(rng);
          if (rng % cue.chance == 0) sfx_fire(cue, rng, position, out);
        }
        break;
      case SfxTrigger::AtFrames:
      default:
        for (const auto frame : cue.frames) {
          if (prev < frame && frame <= cur) sfx_fire(cue, rng, position, out);
        }
        break;
    }
  }
}

std::string pick_wave(std::optional<std::uint8_t> variants, std::string_view wave,
                      std::uint32_t& rng) {
  if (!variants) return std::string(wave);
  rng = xorshift32(rng);
  const std::uint32_t count = *variants == 0 ? 1U : *variants;
  const auto number = std::to_string(rng % count + 1);
  std::string out;
  out.reserve(wave.size());
  for (std::size_t at = 0; at < wave.size();) {
    if (wave.substr(at, 2) == "{}") {
      out += number;
      at += 2;
    } else {
      out += wave[at++];
    }
  }
  return out;
}

}  // namespace kelvanor::effects::sfx
