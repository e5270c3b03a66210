// Sounds that effects ask for: one `SfxEmission` per cue that fires in a
// frame, collected by the effect runtime and queued with the sound system by
// the client. The cue tables that produce them come with the effect sounds.
//
// Threads: plain values, built and read on the main thread.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

// Where a sound plays: at the effect in the world, or as an interface sound.
enum class SfxPlacement : std::uint8_t { World = 0, Ui = 1 };

// One sound to play, produced in the frame it fires.
struct SfxEmission {
  std::string wave;  // the file name as the effect tables store it
  SfxPlacement placement = SfxPlacement::World;
  // The effect's world position in that frame; ignored by interface sounds.
  std::array<float, 3> position{};

  friend bool operator==(const SfxEmission&, const SfxEmission&) = default;
};

namespace sfx {

// One timed sound of an effect identifier, fired while the effect's own
// clock (frames of 1/60 s since its spawn) passes its moment.
struct SfxCue {
  SfxPlacement placement = SfxPlacement::World;
  // How many numbered variants the wave has ("{}" in its text), if any.
  std::optional<std::uint8_t> variants;
  std::string_view wave;
  std::uint8_t trigger = 0;
  std::uint8_t chance = 0;
  std::uint16_t frame = 0;
  std::uint16_t period = 0;
  std::span<const std::uint16_t> frames;
};

// The identifier's sound cues; empty until the cue tables are filled.
[[nodiscard]] std::span<const SfxCue> effect_sound(models::enums::EffectId id);

// Appends to `out` the emissions of every cue whose moment lies in the
// frames (`prev`, `cur`], at `position`; `rng` is the effect's random state.
// Fires nothing until the cue tables are filled.
void emit(std::span<const SfxCue> cues, std::int32_t prev, std::int32_t cur, std::uint32_t& rng,
          std::array<float, 3> position, std::vector<SfxEmission>& out);

}  // namespace sfx

}  // namespace kelvanor::effects
