#include <kelvanor/effects/status_buff.hpp>

#include <array>
#include <cstddef>
#include <span>

namespace kelvanor::effects::status_buff {
namespace {

using models::enums::ClientEffectIcon;
using models::enums::EffectId;

enum class StatusSoundKind : std::uint8_t { None, World, Interface };

// Row types of the generated tables (data/status_reactions.tsv), fields in
// column order after the key.
template <typename Key>
struct StatusReactionRow {
  Key key;
  std::span<const EffectId> aura;
  std::span<const EffectId> on_start;
  std::span<const EffectId> on_end;
  StatusSoundKind sound;
  float sound_depth;
  std::string_view sound_wave;
  bool self_only_sound;
  // -1: none.
  int aura_count;
  bool soul_link_flag;
  bool illusion_flag;
  int special;
};
using StatusReactionIconRow = StatusReactionRow<ClientEffectIcon>;
using StatusReactionValueRow = StatusReactionRow<int>;

#include "status_reactions_table.inc"

// Row of each icon in kStatusIconReactions; -1 for none.
constexpr auto kStatusRowOfIcon = [] {
  std::array<std::int16_t, ClientEffectIcon::kCount> rows{};
  rows.fill(-1);
  for (std::size_t i = 0; i < std::size(kStatusIconReactions); ++i) {
    rows[kStatusIconReactions[i].key.index()] = static_cast<std::int16_t>(i);
  }
  return rows;
}();

template <typename Key>
StatusReaction status_reaction_of(const StatusReactionRow<Key>& row) {
  StatusReaction reaction;
  switch (row.sound) {
    case StatusSoundKind::World:
      reaction.sound = StatusSound{sfx_placement::World{}, row.sound_wave};
      break;
    case StatusSoundKind::Interface:
      reaction.sound = StatusSound{sfx_placement::Interface{row.sound_depth}, row.sound_wave};
      break;
    case StatusSoundKind::None:
      break;
  }
  reaction.self_only_sound = row.self_only_sound;
  reaction.aura = row.aura;
  reaction.on_start = row.on_start;
  reaction.on_end = row.on_end;
  if (row.aura_count >= 0) reaction.aura_count = static_cast<std::uint8_t>(row.aura_count);
  reaction.soul_link_flag = row.soul_link_flag;
  reaction.illusion_flag = row.illusion_flag;
  reaction.special = static_cast<StatusSpecial>(row.special);
  return reaction;
}

}  // namespace

std::optional<StatusReaction> status_reaction(ClientEffectIcon icon) {
  const auto row = kStatusRowOfIcon[icon.index()];
  if (row < 0) return std::nullopt;
  return status_reaction_of(kStatusIconReactions[static_cast<std::size_t>(row)]);
}

std::optional<StatusReaction> reaction_for_efst(std::uint16_t value) {
  for (const auto& row : kStatusValueReactions) {
    if (row.key == value) return status_reaction_of(row);
  }
  const auto icon = ClientEffectIcon::try_from_value(value);
  if (!icon) return std::nullopt;
  return status_reaction(*icon);
}

std::optional<PersistentAura> persistent_aura(std::uint16_t value) {
  const auto reaction = reaction_for_efst(value);
  if (!reaction || reaction->aura.empty()) return std::nullopt;
  return PersistentAura{reaction->aura, reaction->aura_count};
}

}  // namespace kelvanor::effects::status_buff
