// What a status does to the unit that carries it: the aura effects kept
// while it lasts, the effects played when it starts and ends, its sound and
// the client switches it drives. Keyed by status icon or by the raw status
// value the server sends.
//
// Threads: constant data, any thread.
// Failure: nothing fails; a status without a reaction answers none.
#pragma once

#include <kelvanor/effects/sfx.hpp>
#include <kelvanor/effects/skill_effects.hpp>
#include <kelvanor/models/enums/client_effect_icon.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvanor::effects::status_buff {

using skill_effects::EffectList;

// A sound played when the status starts.
struct StatusSound {
  SfxPlacement placement;
  // As stored, with its backslash.
  std::string_view wave;
  friend bool operator==(const StatusSound&, const StatusSound&) = default;
};

// What the caller does in place of the effect lists.
enum class StatusSpecial : std::uint8_t {
  None = 0,
  Cart = 1,   // the status shows or hides the unit's cart
  Blind = 2,  // the darkness of the player's own unit
};

struct StatusReaction {
  std::optional<StatusSound> sound;
  // The sound plays only when the status concerns the player's own unit.
  bool self_only_sound = false;
  // Kept on the unit while the status lasts: spawned keyed when it starts,
  // despawned by key when it ends.
  EffectList aura;
  EffectList on_start;
  EffectList on_end;
  // The spawn count of every aura spawn.
  std::optional<std::uint8_t> aura_count;
  // For the player's own unit, the client keeps the status's on/off state
  // in its soul-link and illusion flags.
  bool soul_link_flag = false;
  bool illusion_flag = false;
  StatusSpecial special = StatusSpecial::None;
};

// The auras a status keeps on its unit, with their spawn count.
struct PersistentAura {
  EffectList aura;
  std::optional<std::uint8_t> aura_count;
};

[[nodiscard]] std::optional<StatusReaction> status_reaction(models::enums::ClientEffectIcon icon);

// The reaction of a raw status value: the few values that are no icon
// answer their own, every other value its icon's.
[[nodiscard]] std::optional<StatusReaction> reaction_for_efst(std::uint16_t value);

// The auras of a raw status value's reaction; none when it keeps none. The
// client restores the player's auras with it after a map change.
[[nodiscard]] std::optional<PersistentAura> persistent_aura(std::uint16_t value);

}  // namespace kelvanor::effects::status_buff
