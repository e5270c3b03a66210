#include <kelvanor/effects/factory.hpp>
#include <kelvanor/effects/kinds/firstaid.hpp>
#include <kelvanor/effects/kinds/foot.hpp>
#include <kelvanor/effects/kinds/ghost.hpp>
#include <kelvanor/effects/kinds/heal.hpp>
#include <kelvanor/effects/kinds/healsp.hpp>
#include <kelvanor/effects/kinds/hit.hpp>
#include <kelvanor/effects/kinds/hit2.hpp>
#include <kelvanor/effects/kinds/particle_up.hpp>
#include <kelvanor/effects/kinds/party.hpp>
#include <kelvanor/effects/kinds/placeholder.hpp>
#include <kelvanor/effects/kinds/revive.hpp>
#include <kelvanor/effects/kinds/tarot_card.hpp>
#include <kelvanor/effects/kinds/temp_result.hpp>
#include <kelvanor/effects/kinds/wink.hpp>
#include <kelvanor/effects/table.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kelvanor::effects {

using models::enums::EffectId;

std::array<float, 3> origin_of(const EffectEndpoints& endpoints) noexcept {
  return std::visit([](const auto& e) { return e.origin; }, endpoints);
}

std::array<float, 3> target_of(const EffectEndpoints& endpoints) noexcept {
  if (const auto* between = std::get_if<endpoints::Between>(&endpoints)) return between->target;
  return origin_of(endpoints);
}

namespace factory {

namespace {

using EffectBuilder = std::unique_ptr<Effect> (*)(const EffectArgs&);

// Identifiers before the last one each have a slot; the last one, like every
// unwired slot, gets the marker.
constexpr std::size_t kEffectBuilderSlots = EffectId::kCount - 1;

std::unique_ptr<Effect> build_party(const EffectArgs& args) {
  return std::make_unique<PartyEffect>(origin_of(args.endpoints));
}

std::unique_ptr<Effect> build_foot(const EffectArgs& args) {
  const auto print = foot_print(args.id);
  if (!print) return make_placeholder(args);
  return std::make_unique<FootEffect>(origin_of(args.endpoints), target_of(args.endpoints), *print);
}

std::unique_ptr<Effect> build_tarot_card(const EffectArgs& args) {
  const auto card = tarot_card_params(args.id);
  if (!card) return make_placeholder(args);
  return std::make_unique<TarotCardEffect>(*card, origin_of(args.endpoints));
}

std::unique_ptr<Effect> build_temp_result(const EffectArgs& args) {
  const auto card = temp_result_params(args.id);
  if (!card) return make_placeholder(args);
  return std::make_unique<TempResultEffect>(*card, origin_of(args.endpoints));
}

std::unique_ptr<Effect> build_wink(const EffectArgs& args) {
  const auto sprite = wink_sprite(args.id);
  if (!sprite) return make_placeholder(args);
  return std::make_unique<WinkEffect>(*sprite, origin_of(args.endpoints),
                                      target_of(args.endpoints));
}

std::unique_ptr<Effect> build_ghost(const EffectArgs& args) {
  const auto ghost = ghost_params(args.id);
  if (!ghost) return make_placeholder(args);
  return std::make_unique<GhostEffect>(*ghost, origin_of(args.endpoints));
}

std::unique_ptr<Effect> build_heal(const EffectArgs& args) {
  const HealParams* params = heal_params(args.id);
  if (params == nullptr) return make_placeholder(args);
  return std::make_unique<HealEffect>(origin_of(args.endpoints), *params);
}

std::unique_ptr<Effect> build_particle_up(const EffectArgs& args) {
  const ParticleUpParams* params = particle_up_params(args.id);
  if (params == nullptr) return make_placeholder(args);
  return std::make_unique<ParticleUpEffect>(*params, origin_of(args.endpoints));
}

std::unique_ptr<Effect> build_healsp(const EffectArgs& args) {
  return std::make_unique<HealSpEffect>(origin_of(args.endpoints));
}

std::unique_ptr<Effect> build_revive(const EffectArgs& args) {
  return std::make_unique<ReviveEffect>(origin_of(args.endpoints));
}

std::unique_ptr<Effect> build_firstaid(const EffectArgs& args) {
  return std::make_unique<FirstaidEffect>(origin_of(args.endpoints));
}

std::unique_ptr<Effect> build_hit(const EffectArgs& args) {
  const hit::HitRecipe* recipe = hit::hit_recipe(args.id);
  if (recipe == nullptr) return make_placeholder(args);
  return std::make_unique<HitEffect>(origin_of(args.endpoints), target_of(args.endpoints), *recipe);
}

std::unique_ptr<Effect> build_hit2(const EffectArgs& args) {
  return std::make_unique<Hit2Effect>(origin_of(args.endpoints));
}

// One builder per identifier slot. Kinds are wired here as they land; an
// empty slot builds the marker.
constexpr std::array<EffectBuilder, kEffectBuilderSlots> kEffectBuilders = [] {
  std::array<EffectBuilder, kEffectBuilderSlots> table{};
  const auto wire = [&table](std::initializer_list<EffectId::Member> ids, EffectBuilder builder) {
    for (const auto id : ids) table[static_cast<std::size_t>(id)] = builder;
  };
  wire({EffectId::Hit1, EffectId::Hit3, EffectId::Hit4}, build_hit);
  wire({EffectId::Hit2}, build_hit2);
  wire({EffectId::Party}, build_party);
  wire({EffectId::Foot, EffectId::Foot2, EffectId::Foot3, EffectId::Foot4, EffectId::Foot5,
        EffectId::Foot6},
       build_foot);
  wire({EffectId::Tarotcard1, EffectId::Tarotcard2, EffectId::Tarotcard3, EffectId::Tarotcard4,
        EffectId::Tarotcard5, EffectId::Tarotcard6, EffectId::Tarotcard7, EffectId::Tarotcard8,
        EffectId::Tarotcard9, EffectId::Tarotcard10, EffectId::Tarotcard11, EffectId::Tarotcard12,
        EffectId::Tarotcard13, EffectId::Tarotcard14, EffectId::NpcSlowcast},
       build_tarot_card);
  wire({EffectId::TempOk, EffectId::TempFail}, build_temp_result);
  wire({EffectId::Fvoice, EffectId::Wink}, build_wink);
  wire({EffectId::Ghost, EffectId::Bat, EffectId::Bat2}, build_ghost);
  wire({EffectId::Absorbspirits, EffectId::Teleportation2, EffectId::Heal, EffectId::Heal2,
        EffectId::Exit2, EffectId::Heal3, EffectId::Heal4, EffectId::Entry2, EffectId::Smdef},
       build_heal);
  wire({EffectId::Healsp}, build_healsp);
  wire({EffectId::Revive}, build_revive);
  wire({EffectId::Firstaid}, build_firstaid);
  wire({EffectId::Sprinklesand, EffectId::Hptime, EffectId::Sptime, EffectId::Hated,
        EffectId::SmaReady, EffectId::Sma3, EffectId::Hated2},
       build_particle_up);
  return table;
}();

}  // namespace

std::unique_ptr<Effect> make_placeholder(const EffectArgs& args) {
  const auto origin = origin_of(args.endpoints);
  if (table::is_hybrid(args.id)) {
    const auto aliases = table::str_aliases(args.id);
    if (!aliases.empty()) return std::make_unique<HybridPlaceholderEffect>(aliases.front(), origin);
  }
  return std::make_unique<PlaceholderEffect>(origin);
}

std::unique_ptr<Effect> make_effect(EffectId id, const EffectEndpoints& endpoints,
                                    std::optional<std::uint8_t> count,
                                    std::optional<std::pair<float, float>> size,
                                    std::optional<std::uint32_t> duration_ms) {
  const EffectArgs args{id, endpoints, count, size, duration_ms};
  const EffectBuilder builder =
      id.index() < kEffectBuilders.size() ? kEffectBuilders[id.index()] : nullptr;
  if (builder == nullptr) return make_placeholder(args);
  return builder(args);
}

std::uint8_t count_or_default(EffectId id, std::optional<std::uint8_t> count) noexcept {
  if (count) return *count;
  switch (id) {
    case EffectId::Soulstrike:
    case EffectId::Soulstrike2:
    case EffectId::Icearrow:
    case EffectId::Firearrow:
    case EffectId::Pierce:
      return 1;
    case EffectId::Chookgi:
    case EffectId::Chookgi2:
    case EffectId::Chookgi3:
      return 5;
    default:
      return 0;
  }
}

std::uint8_t thrown_potion_image(std::optional<std::uint8_t> count) noexcept {
  const std::uint8_t n = count.value_or(1);
  return n >= 1 && n <= 8 ? n : kBerserkPotionImage;
}

std::array<float, 4> toprank_colour(std::optional<std::uint8_t> count) noexcept {
  const int place = count.value_or(1);
  if (place == 11) return {0.0F, 250.0F / 255.0F, 0.0F, 1.0F};
  const float c = place <= 10 ? static_cast<float>((10 - place) * 25) / 255.0F : 0.0F;
  return {250.0F / 255.0F, c, c, 1.0F};
}

bool makeblur_uses_afterimage(std::optional<std::uint8_t> count) noexcept { return count == 1; }

float lockon_radius(std::optional<std::pair<float, float>> size) noexcept {
  if (!size) return 8.0F;
  // fmax passes over a NaN argument and gives NaN only when both are.
  return std::fmax(size->first, size->second) / 2.0F;
}

float ms_to_frames(std::uint32_t ms) noexcept { return static_cast<float>(ms) / 1000.0F * 60.0F; }

float circle_life_frames(std::optional<std::uint32_t> duration_ms) noexcept {
  if (!duration_ms) return 70.0F;
  return std::max(ms_to_frames(*duration_ms), 70.0F);
}

std::optional<float> beginspell_n_life_frames(std::optional<std::uint32_t> duration_ms) noexcept {
  if (!duration_ms) return std::nullopt;
  return std::max(ms_to_frames(*duration_ms), 1.0F);
}

std::optional<float> body_life_frames(std::optional<std::uint32_t> duration_ms) noexcept {
  if (!duration_ms) return std::nullopt;
  return ms_to_frames(*duration_ms);
}

}  // namespace factory

}  // namespace kelvanor::effects
