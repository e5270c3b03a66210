// Sounds that effects ask for: the timed sound cues of the effect
// identifiers, the routine that fires the cues whose moment has come while an
// effect's clock advances, and the emissions it produces, collected by the
// effect runtime and queued with the sound system by the client.
//
// Threads: the tables are constant; `emit` and `pick_wave` change only the
// random state and the list they are handed. Main thread in practice.
// Failure: nothing here fails; an identifier without cues has an empty list.
#pragma once

#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvanor::effects {

namespace sfx_placement {
// A world sound at the emission's position, depth 0.
struct World {
  friend bool operator==(const World&, const World&) = default;
};
// A world sound at the emission's position, with this depth.
struct WorldAtDepth {
  float depth = 0;
  friend bool operator==(const WorldAtDepth&, const WorldAtDepth&) = default;
};
// An interface sound, not positioned; the depth is the interface sound's.
struct Interface {
  float depth = 0;
  friend bool operator==(const Interface&, const Interface&) = default;
};
}  // namespace sfx_placement

// Where an emission is heard.
using SfxPlacement =
    std::variant<sfx_placement::World, sfx_placement::WorldAtDepth, sfx_placement::Interface>;

// The depth a placement hands to the sound system (0 for plain world sounds).
[[nodiscard]] constexpr float sfx_depth(const SfxPlacement& placement) noexcept {
  if (const auto* at = std::get_if<sfx_placement::WorldAtDepth>(&placement)) return at->depth;
  if (const auto* ui = std::get_if<sfx_placement::Interface>(&placement)) return ui->depth;
  return 0.0F;
}

// One sound to play, produced in the frame it fires.
struct SfxEmission {
  // The file name as the tables store it, any variant number filled in.
  std::string wave;
  SfxPlacement placement;
  // The effect's world position in that frame; ignored by interface sounds.
  std::array<float, 3> position{};

  friend bool operator==(const SfxEmission&, const SfxEmission&) = default;
};

namespace sfx {

// A cue's timing rule (its `trigger` byte); any other value reads as
// `AtFrames`. Frames are 1/60 s steps of the effect's own clock, 0 at spawn.
enum class SfxTrigger : std::uint8_t {
  AtFrames = 0,   // each frame of `frames`
  Every = 1,      // every positive multiple of `frame`
  EveryFrom = 2,  // `frame`, then every `period` frames after it
  ChanceAt = 3,   // `frame`, with a chance of 1 in `chance`
};

// One timed sound of an effect identifier.
struct SfxCue {
  SfxPlacement placement;
  // How many numbered variants the wave has ("{}" in its text), if any.
  std::optional<std::uint8_t> variants;
  // As stored: mostly "effect\<file>" with a backslash, a few bare names.
  std::string_view wave;
  std::uint8_t trigger = 0;
  // `ChanceAt`: the n of a chance of 1 in n; 0 never fires.
  std::uint8_t chance = 0;
  // `Every`: the period; `EveryFrom`: the first frame; `ChanceAt`: the frame.
  std::uint16_t frame = 0;
  // `EveryFrom`: the period; 0 never fires.
  std::uint16_t period = 0;
  // `AtFrames`: the frames, ascending.
  std::span<const std::uint16_t> frames;
};

// The identifier's sound cues, in the order they are checked.
[[nodiscard]] std::span<const SfxCue> effect_sound(models::enums::EffectId id);

// Appends to `out` the emissions of every cue whose moment lies in the
// frames (`prev`, `cur`], at `position`, cue by cue in list order and the
// moments of one cue in ascending order; `rng` is the effect's random state
// (never 0), advanced by chances and variant picks.
void emit(std::span<const SfxCue> cues, std::int32_t prev, std::int32_t cur, std::uint32_t& rng,
          std::array<float, 3> position, std::vector<SfxEmission>& out);

// The file name to play for a cue: the wave as stored, or, with a variant
// count, every "{}" replaced by a variant number from 1 to the count (a
// count of 0 reads as 1), which advances `rng` once.
[[nodiscard]] std::string pick_wave(std::optional<std::uint8_t> variants, std::string_view wave,
                                    std::uint32_t& rng);

}  // namespace sfx

}  // namespace kelvanor::effects
