#include <kelvanor/effects/factory.hpp>
#include <kelvanor/effects/kinds/animated_texture_billboard.hpp>
#include <kelvanor/effects/kinds/bottom_volcano.hpp>
#include <kelvanor/effects/kinds/fullscreen_overlay.hpp>
#include <kelvanor/effects/kinds/heal.hpp>
#include <kelvanor/effects/kinds/hit.hpp>
#include <kelvanor/effects/kinds/hit2.hpp>
#include <kelvanor/effects/kinds/particle_up.hpp>
#include <kelvanor/effects/table.hpp>
#include "effect_kinds.hpp"
#include "kinds/aciddemon.hpp"
#include "kinds/agiup.hpp"
#include "kinds/asurabody.hpp"
#include "kinds/attack_energy.hpp"
#include "kinds/aura_blade.hpp"
#include "kinds/banjjakii.hpp"
#include "kinds/barrier.hpp"
#include "kinds/bash.hpp"
#include "kinds/bash3d.hpp"
#include "kinds/basilica.hpp"
#include "kinds/begin_asura.hpp"
#include "kinds/begin_spell.hpp"
#include "kinds/big_portal.hpp"
#include "kinds/black_devil.hpp"
#include "kinds/blessing.hpp"
#include "kinds/blitzbeat.hpp"
#include "kinds/body_buff.hpp"
#include "kinds/body_scale.hpp"
#include "kinds/body_tint.hpp"
#include "kinds/bottom_box.hpp"
#include "kinds/bottom_clock.hpp"
#include "kinds/bottom_hermode.hpp"
#include "kinds/bottom_landprotector.hpp"
#include "kinds/bottom_light.hpp"
#include "kinds/bottom_magnus.hpp"
#include "kinds/bottom_out.hpp"
#include "kinds/bottom_sanctuary_pillar.hpp"
#include "kinds/bottom_song.hpp"
#include "kinds/bottom_vertical.hpp"
#include "kinds/bowling_bash.hpp"
#include "kinds/bubble_drop.hpp"
#include "kinds/callzone.hpp"
#include "kinds/cartrevolution.hpp"
#include "kinds/cartter.hpp"
#include "kinds/cast_circle.hpp"
#include "kinds/casting_ring.hpp"
#include "kinds/chemical.hpp"
#include "kinds/chookgi.hpp"
#include "kinds/cloud.hpp"
#include "kinds/cloud_projectile.hpp"
#include "kinds/coldhit.hpp"
#include "kinds/colorpaper.hpp"
#include "kinds/cone.hpp"
#include "kinds/curseattack.hpp"
#include "kinds/damage_number_effect.hpp"
#include "kinds/defender.hpp"
#include "kinds/detecting.hpp"
#include "kinds/dome_ring.hpp"
#include "kinds/dragonsmoke.hpp"
#include "kinds/earthspike.hpp"
#include "kinds/ef4waybody.hpp"
#include "kinds/effect_texture.hpp"
#include "kinds/electric.hpp"
#include "kinds/endure.hpp"
#include "kinds/energy_drain.hpp"
#include "kinds/enhance.hpp"
#include "kinds/entry.hpp"
#include "kinds/exit.hpp"
#include "kinds/fireball.hpp"
#include "kinds/fireivy.hpp"
#include "kinds/firepillaron.hpp"
#include "kinds/firesplashhit.hpp"
#include "kinds/firstaid.hpp"
#include "kinds/flasher.hpp"
#include "kinds/floor_aura.hpp"
#include "kinds/flowercast.hpp"
#include "kinds/foot.hpp"
#include "kinds/forest_light.hpp"
#include "kinds/frame_clock.hpp"
#include "kinds/frost_diver.hpp"
#include "kinds/ghost.hpp"
#include "kinds/glasswall.hpp"
#include "kinds/glasswall2.hpp"
#include "kinds/grandcross.hpp"
#include "kinds/gravitation.hpp"
#include "kinds/grimtooth_atk.hpp"
#include "kinds/ground_sample.hpp"
#include "kinds/guard.hpp"
#include "kinds/gumgang.hpp"
#include "kinds/gumgang2.hpp"
#include "kinds/hasteup.hpp"
#include "kinds/healsp.hpp"
#include "kinds/heartcasting.hpp"
#include "kinds/heavensdrive.hpp"
#include "kinds/hit5_6.hpp"
#include "kinds/hit_line.hpp"
#include "kinds/hitdark.hpp"
#include "kinds/icewall.hpp"
#include "kinds/jumpbody.hpp"
#include "kinds/jumpkick.hpp"
#include "kinds/kouenka.hpp"
#include "kinds/light_sphere.hpp"
#include "kinds/linelink.hpp"
#include "kinds/lockon.hpp"
#include "kinds/m_ef02.hpp"
#include "kinds/magic_bolt.hpp"
#include "kinds/magnum_break.hpp"
#include "kinds/mappillar.hpp"
#include "kinds/mapzone.hpp"
#include "kinds/multibody.hpp"
#include "kinds/napalmbeat.hpp"
#include "kinds/napalmvalcan.hpp"
#include "kinds/orbit_burst.hpp"
#include "kinds/overthrust.hpp"
#include "kinds/party.hpp"
#include "kinds/peong.hpp"
#include "kinds/peong_up.hpp"
#include "kinds/pierce.hpp"
#include "kinds/placeholder.hpp"
#include "kinds/pokjuk.hpp"
#include "kinds/portal.hpp"
#include "kinds/portal2.hpp"
#include "kinds/portal_wind.hpp"
#include "kinds/potion_berserk.hpp"
#include "kinds/potion_con.hpp"
#include "kinds/potion_pillar.hpp"
#include "kinds/pressure.hpp"
#include "kinds/providence.hpp"
#include "kinds/quakebody.hpp"
#include "kinds/rainbow.hpp"
#include "kinds/ready_portal.hpp"
#include "kinds/revive.hpp"
#include "kinds/rg_coin.hpp"
#include "kinds/saint_casting.hpp"
#include "kinds/saintwing.hpp"
#include "kinds/sakura.hpp"
#include "kinds/sandwind.hpp"
#include "kinds/sight.hpp"
#include "kinds/sightrasher.hpp"
#include "kinds/slash.hpp"
#include "kinds/sma.hpp"
#include "kinds/sonicblowhit.hpp"
#include "kinds/soul_breaker.hpp"
#include "kinds/soul_strike.hpp"
#include "kinds/soullink.hpp"
#include "kinds/sparkle_column.hpp"
#include "kinds/spearbmr.hpp"
#include "kinds/spherewind.hpp"
#include "kinds/spike_burst.hpp"
#include "kinds/spike_util.hpp"
#include "kinds/spinedbody.hpp"
#include "kinds/spraypond.hpp"
#include "kinds/squarebody.hpp"
#include "kinds/standing_wall.hpp"
#include "kinds/status_up.hpp"
#include "kinds/stin.hpp"
#include "kinds/storm_kick.hpp"
#include "kinds/stormgust.hpp"
#include "kinds/summon_slave.hpp"
#include "kinds/super_angel.hpp"
#include "kinds/taeready.hpp"
#include "kinds/tarot_card.hpp"
#include "kinds/teihit.hpp"
#include "kinds/teleportation.hpp"
#include "kinds/temp_result.hpp"
#include "kinds/texture_falling.hpp"
#include "kinds/throw_item.hpp"
#include "kinds/thunderstorm2.hpp"
#include "kinds/toprank.hpp"
#include "kinds/tripleattack.hpp"
#include "kinds/turnundead.hpp"
#include "kinds/twilight.hpp"
#include "kinds/venomdust2.hpp"
#include "kinds/volcano.hpp"
#include "kinds/warp.hpp"
#include "kinds/warp_zone.hpp"
#include "kinds/waterball.hpp"
#include "kinds/waterball2.hpp"
#include "kinds/waterfall.hpp"
#include "kinds/wind.hpp"
#include "kinds/wink.hpp"
#include "kinds/yufitel_hit.hpp"
#include "kinds/yupitel.hpp"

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

// Shapes most arms share: the origin alone, origin and target, or the origin
// with the identifier's own preset (a placeholder when it has none).
template <class Kind>
std::unique_ptr<Effect> build_at_origin(const EffectArgs& args) {
  return std::make_unique<Kind>(origin_of(args.endpoints));
}

template <class Kind>
std::unique_ptr<Effect> build_between(const EffectArgs& args) {
  return std::make_unique<Kind>(origin_of(args.endpoints), target_of(args.endpoints));
}

template <class Kind>
std::unique_ptr<Effect> build_plain(const EffectArgs& /*args*/) {
  return std::make_unique<Kind>();
}

template <class Kind, auto Lookup>
std::unique_ptr<Effect> build_with_preset(const EffectArgs& args) {
  const auto preset = Lookup(args.id);
  if (!preset) return make_placeholder(args);
  return std::make_unique<Kind>(origin_of(args.endpoints), *preset);
}

template <class Kind, auto Lookup>
std::unique_ptr<Effect> build_between_with_preset(const EffectArgs& args) {
  const auto preset = Lookup(args.id);
  if (!preset) return make_placeholder(args);
  return std::make_unique<Kind>(origin_of(args.endpoints), target_of(args.endpoints), *preset);
}

// Body kinds carry no position; they act on the unit they are attached to.
template <class Kind, auto Lookup>
std::unique_ptr<Effect> build_body_preset(const EffectArgs& args) {
  const auto preset = Lookup(args.id);
  if (!preset) return make_placeholder(args);
  return std::make_unique<Kind>(*preset);
}

// Hits.

std::unique_ptr<Effect> build_teihit2(const EffectArgs& args) {
  const std::uint64_t darts = args.id == EffectId::Backstap ? 20 : 5;
  return std::make_unique<TeiHit2Effect>(origin_of(args.endpoints), target_of(args.endpoints),
                                         darts);
}

std::unique_ptr<Effect> build_sma(const EffectArgs& args) {
  return std::make_unique<SmaEffect>(origin_of(args.endpoints), target_of(args.endpoints),
                                     args.id == EffectId::Stin3);
}

std::unique_ptr<Effect> build_hit_line_bounce(const EffectArgs& args) {
  const bool flag = args.id == EffectId::Hitline2;
  return std::make_unique<HitLineBounceEffect>(origin_of(args.endpoints), flag, flag);
}

std::unique_ptr<Effect> build_hit_line(const EffectArgs& args) {
  const HitLineParams* params = hit_line_params(args.id);
  if (params == nullptr) return make_placeholder(args);
  return std::make_unique<HitLineEffect>(origin_of(args.endpoints), *params,
                                         target_of(args.endpoints));
}

std::unique_ptr<Effect> build_pierce(const EffectArgs& args) {
  return std::make_unique<PierceEffect>(origin_of(args.endpoints), target_of(args.endpoints),
                                        count_or_default(args.id, args.count));
}

std::unique_ptr<Effect> build_soul_breaker(const EffectArgs& args) {
  if (args.id == EffectId::Soulbreaker2)
    return SoulBreakerEffect::new_radial(origin_of(args.endpoints));
  return SoulBreakerEffect::new_directed(origin_of(args.endpoints), target_of(args.endpoints));
}

std::unique_ptr<Effect> build_triple_attack(const EffectArgs& args) {
  return std::make_unique<TripleAttackEffect>(origin_of(args.endpoints), target_of(args.endpoints),
                                              tripleattack::triple_attack_params(args.id));
}

std::unique_ptr<Effect> build_chookgi(const EffectArgs& args) {
  const chookgi::Params* params = chookgi::chookgi_params(args.id);
  if (params == nullptr) return make_placeholder(args);
  return std::make_unique<ChookgiEffect>(origin_of(args.endpoints), *params,
                                         count_or_default(args.id, args.count));
}

// Projectiles and bolts.

std::unique_ptr<Effect> build_cloud_projectile(const EffectArgs& args) {
  const CloudProjectileStyle* style = cloud_projectile_style(args.id);
  if (style == nullptr) return make_placeholder(args);
  if (args.id == EffectId::Shieldboomerang3) {
    return CloudProjectileEffect::new_spray(target_of(args.endpoints), *style);
  }
  return std::make_unique<CloudProjectileEffect>(
      origin_of(args.endpoints), target_of(args.endpoints), args.count.value_or(0), *style);
}

std::unique_ptr<Effect> build_electric(const EffectArgs& args) {
  if (args.id == EffectId::Electric2) {
    return ElectricEffect::new_aimed(origin_of(args.endpoints), target_of(args.endpoints));
  }
  return ElectricEffect::new_ring(origin_of(args.endpoints));
}

std::unique_ptr<Effect> build_linelink(const EffectArgs& args) {
  const LinelinkParams* params = linelink_params(args.id);
  if (params == nullptr) return make_placeholder(args);
  return std::make_unique<LinelinkEffect>(*params, origin_of(args.endpoints),
                                          target_of(args.endpoints));
}

std::unique_ptr<Effect> build_blitzbeat(const EffectArgs& args) {
  return BlitzbeatEffect::with_yaw(origin_of(args.endpoints), 0.7853982F);
}

std::unique_ptr<Effect> build_earth_spike(const EffectArgs& args) {
  const std::string_view texture = args.id == EffectId::Hyousensou ? "ice.tga" : "stone.bmp";
  return std::make_unique<EarthSpikeEffect>(origin_of(args.endpoints), texture);
}

std::unique_ptr<Effect> build_frost_diver(const EffectArgs& args) {
  const FrostDiverStyle* style = frost_diver_style(args.id);
  if (style == nullptr) return make_placeholder(args);
  const auto origin = origin_of(args.endpoints);
  // The second frost diver rises where it stands.
  const auto target = args.id == EffectId::Frostdiver2 ? origin : target_of(args.endpoints);
  return std::make_unique<FrostDiverEffect>(origin, target, *style);
}

std::unique_ptr<Effect> build_light_sphere(const EffectArgs& args) {
  if (args.id == EffectId::Lightsphere2) {
    return LightSphereEffect::new_persistent(origin_of(args.endpoints));
  }
  return std::make_unique<LightSphereEffect>(origin_of(args.endpoints));
}

std::unique_ptr<Effect> build_lockon(const EffectArgs& args) {
  return std::make_unique<LockonEffect>(origin_of(args.endpoints), lockon_radius(args.size));
}

std::unique_ptr<Effect> build_magic_bolt(const EffectArgs& args) {
  const magic_bolt::MagicBoltStyle* style = magic_bolt::magic_bolt_style(args.id);
  if (style == nullptr) return make_placeholder(args);
  return std::make_unique<MagicBoltEffect>(origin_of(args.endpoints),
                                           count_or_default(args.id, args.count), *style);
}

std::unique_ptr<Effect> build_soul_strike(const EffectArgs& args) {
  const auto origin = origin_of(args.endpoints);
  const auto target = target_of(args.endpoints);
  const std::uint8_t count = count_or_default(args.id, args.count);
  if (args.id == EffectId::Soulstrike2) {
    return std::make_unique<SoulStrikeEffect>(origin, target, count,
                                              "data/sprite/이팩트/particle5");
  }
  return std::make_unique<SoulStrikeEffect>(origin, target, count);
}

std::unique_ptr<Effect> build_throw_item(const EffectArgs& args) {
  const ThrowItemParams* params = throw_item_params(args.id, thrown_potion_image(args.count));
  if (params == nullptr) return make_placeholder(args);
  return std::make_unique<ThrowItemEffect>(origin_of(args.endpoints), target_of(args.endpoints),
                                           std::span<const ThrowItemParams>(params, 1));
}

std::unique_ptr<Effect> build_waterball2(const EffectArgs& args) {
  const auto target = target_of(args.endpoints);
  return std::make_unique<WaterBall2Effect>(origin_of(args.endpoints), target[0], target[2]);
}

// Portals and warps.

std::unique_ptr<Effect> build_big_portal(const EffectArgs& args) {
  const auto life =
      args.id == EffectId::BigPortal2 ? BigPortalLife::Persistent : BigPortalLife::Timed;
  return std::make_unique<BigPortalEffect>(origin_of(args.endpoints), life);
}

// Buffs and body tints.

std::unique_ptr<Effect> build_body_buff(const EffectArgs& args) {
  const BodyBuffParams* params = body_buff_params(args.id, args.count);
  if (params == nullptr) return make_placeholder(args);
  return std::make_unique<BodyBuffEffect>(*params, body_life_frames(args.duration_ms));
}

std::unique_ptr<Effect> build_body_tint(const EffectArgs& args) {
  const BodyTintParams* params = body_tint_params(args.id);
  if (params == nullptr) return make_placeholder(args);
  const auto life = params->takes_duration ? body_life_frames(args.duration_ms) : std::nullopt;
  return std::make_unique<BodyTintEffect>(*params, life);
}

std::unique_ptr<Effect> build_multibody(const EffectArgs& args) {
  const MultiBodyParams* params = multibody_params(args.id);
  if (params == nullptr) return make_placeholder(args);
  const auto life = params->takes_duration ? body_life_frames(args.duration_ms) : std::nullopt;
  return std::make_unique<MultiBodyEffect>(*params, life);
}

std::unique_ptr<Effect> build_jump_body(const EffectArgs& args) {
  return std::make_unique<JumpBodyEffect>(args.id == EffectId::Landbody);
}

std::unique_ptr<Effect> build_toprank(const EffectArgs& args) {
  std::optional<std::uint32_t> place;
  if (args.count) place = *args.count;
  return std::make_unique<ToprankEffect>(origin_of(args.endpoints), place);
}

// Ground circles.

std::unique_ptr<Effect> build_cast_circle(const EffectArgs& args) {
  const auto look = cast_circle::look(args.id);
  if (!look) return make_placeholder(args);
  // The element changes keep one short wall; the spell circles last as long
  // as the cast.
  const float life = look->style == 3 ? 70.0F : circle_life_frames(args.duration_ms);
  return std::make_unique<CastCircleEffect>(origin_of(args.endpoints), look->texture, look->style,
                                            life);
}

std::unique_ptr<Effect> build_bottom_volcano(const EffectArgs& args) {
  const auto texture = bottom_volcano::texture(args.id);
  if (!texture) return make_placeholder(args);
  return std::make_unique<BottomVolcanoEffect>(origin_of(args.endpoints), *texture);
}

std::unique_ptr<Effect> build_bottom_hermode(const EffectArgs& args) {
  return std::make_unique<BottomHermodeEffect>(origin_of(args.endpoints), bottom_hermode::kTexture);
}

// Actor kinds.

std::unique_ptr<Effect> build_begin_asura(const EffectArgs& args) {
  const auto origin = origin_of(args.endpoints);
  switch (args.id) {
    case EffectId::Beginasura:
      return std::make_unique<BeginAsuraEffect>(BeginAsuraEffect::base(origin));
    case EffectId::Beginasura11:
      return std::make_unique<BeginAsuraEffect>(BeginAsuraEffect::champion(origin));
    default:
      break;
  }
  static constexpr EffectId::Member kElements[] = {
      EffectId::Beginasura1, EffectId::Beginasura2, EffectId::Beginasura3, EffectId::Beginasura4,
      EffectId::Beginasura5, EffectId::Beginasura6, EffectId::Beginasura7};
  for (std::uint32_t element = 0; element < std::size(kElements); ++element) {
    if (args.id == kElements[element]) {
      return std::make_unique<BeginAsuraEffect>(BeginAsuraEffect::elemental(origin, element));
    }
  }
  return make_placeholder(args);
}

template <class Kind>
std::unique_ptr<Effect> build_timed_casting(const EffectArgs& args) {
  auto effect = std::make_unique<Kind>(origin_of(args.endpoints));
  effect->with_life_ms(args.duration_ms);
  return effect;
}

std::unique_ptr<Effect> build_color_casting(const EffectArgs& args) {
  const SaintCastingParams* params = color_casting_params(args.id);
  if (params == nullptr) return make_placeholder(args);
  auto effect = std::make_unique<ColorCastingEffect>(origin_of(args.endpoints), *params);
  effect->with_life_ms(args.duration_ms);
  return effect;
}

std::unique_ptr<Effect> build_beginspell_n(const EffectArgs& args) {
  return std::make_unique<BeginspellNEffect>(origin_of(args.endpoints),
                                             beginspell_n_life_frames(args.duration_ms));
}

std::unique_ptr<Effect> build_chemical(const EffectArgs& args) {
  const ChemicalParams* params = chemical_params(args.id);
  if (params == nullptr) return make_placeholder(args);
  if (args.id == EffectId::Chemicalprotection || args.id == EffectId::Mgattack2) {
    return std::make_unique<ChemicalEffect>(origin_of(args.endpoints), *params);
  }
  return std::make_unique<ChemicalEffect>(origin_of(args.endpoints), target_of(args.endpoints),
                                          *params);
}

std::unique_ptr<Effect> build_defender(const EffectArgs& args) {
  const std::string_view texture =
      args.id == EffectId::Reflectshield ? "ring_yellow.tga" : "ring_black.tga";
  return std::make_unique<DefenderEffect>(origin_of(args.endpoints), texture);
}

std::unique_ptr<Effect> build_super_angel(const EffectArgs& args) {
  const auto keys = angel_keys(args.id);
  if (keys.empty()) return make_placeholder(args);
  return std::make_unique<SuperAngelEffect>(origin_of(args.endpoints), keys);
}

std::unique_ptr<Effect> build_potion_con(const EffectArgs& args) {
  // The overlay is the identifier's own animation name; without one there is
  // nothing to play.
  const auto aliases = table::str_aliases(args.id);
  if (aliases.empty()) return make_placeholder(args);
  const auto origin = origin_of(args.endpoints);
  if (args.id == EffectId::PotionCon) {
    return std::make_unique<PotionConEffect>(origin, 2.0F, 50, 0.0F, 54.0F, aliases.front());
  }
  return std::make_unique<PotionConEffect>(origin, 1.9F, 30, 30.0F, 63.0F, aliases.front());
}

std::unique_ptr<Effect> build_potion_pillar(const EffectArgs& args) {
  return std::make_unique<PotionPillarEffect>(origin_of(args.endpoints), 1.0F, 50);
}

// Ambient kinds.

std::unique_ptr<Effect> build_damage_number(const EffectArgs& args) {
  const auto colour = damage_number_color(args.id);
  if (!colour) return make_placeholder(args);
  return std::make_unique<DamageNumberEffect>(*colour);
}

std::unique_ptr<Effect> build_effect_texture(const EffectArgs& args) {
  return std::make_unique<EffectTextureEffect>(kHitTextureMark, origin_of(args.endpoints));
}

std::unique_ptr<Effect> build_falling_trail(const EffectArgs& args) {
  return std::make_unique<FallingTrailEffect>(origin_of(args.endpoints), kFallingSwordParams);
}

std::unique_ptr<Effect> build_peong_up(const EffectArgs& args) {
  return std::make_unique<PeongUpEffect>(origin_of(args.endpoints), kStormKickMotes);
}

std::unique_ptr<Effect> build_sakura(const EffectArgs& args) {
  const SakuraParams& params = args.id == EffectId::Maple ? kMapleParams : kSakuraParams;
  return std::make_unique<SakuraEffect>(origin_of(args.endpoints), params);
}

std::unique_ptr<Effect> build_pressure(const EffectArgs& args) {
  const PressureStyle* style = pressure::style(args.id);
  if (style == nullptr) return make_placeholder(args);
  return std::make_unique<PressureEffect>(target_of(args.endpoints), *style);
}

// Presets kept in identifier order: the arm finds its own by position.
template <std::size_t N>
const auto* preset_in_order(const std::array<EffectId::Member, N>& ids, EffectId id,
                            const auto& presets) {
  using Preset = std::remove_cvref_t<decltype(presets[0])>;
  for (std::size_t i = 0; i < N; ++i) {
    if (id == ids[i]) return &presets[i];
  }
  return static_cast<const Preset*>(nullptr);
}

constexpr std::array<EffectId::Member, 8> kCloudIds = {
    EffectId::Cloud,  EffectId::Cloud2, EffectId::Cloud3, EffectId::Cloud4,
    EffectId::Cloud5, EffectId::Cloud6, EffectId::Cloud7, EffectId::Cloud8};

constexpr std::array<EffectId::Member, 12> kWaterfallIds = {
    EffectId::Waterfall,        EffectId::Waterfall90,        EffectId::WaterfallSmall,
    EffectId::WaterfallSmall90, EffectId::WaterfallT2,        EffectId::WaterfallT290,
    EffectId::WaterfallSmallT2, EffectId::WaterfallSmallT290, EffectId::Bluefall,
    EffectId::Bluefall90,       EffectId::Fastbluefall,       EffectId::Fastbluefall90};

constexpr std::array<EffectId::Member, 5> kForestLightIds = {
    EffectId::Forestlight, EffectId::Forestlight2, EffectId::Forestlight3, EffectId::Forestlight4,
    EffectId::ItemLight};

constexpr std::array<EffectId::Member, 10> kDevilIds = {
    EffectId::Devil1, EffectId::Devil2, EffectId::Devil3, EffectId::Devil4, EffectId::Devil5,
    EffectId::Devil6, EffectId::Devil7, EffectId::Devil8, EffectId::Devil9, EffectId::Devil10};

std::unique_ptr<Effect> build_cloud(const EffectArgs& args) {
  const auto* preset = preset_in_order(kCloudIds, args.id, kCloudPresets);
  if (preset == nullptr) return make_placeholder(args);
  return std::make_unique<CloudEffect>(origin_of(args.endpoints), *preset);
}

std::unique_ptr<Effect> build_waterfall(const EffectArgs& args) {
  const auto* preset = preset_in_order(kWaterfallIds, args.id, kWaterfallPresets);
  if (preset == nullptr) return make_placeholder(args);
  return std::make_unique<WaterfallEffect>(origin_of(args.endpoints), *preset);
}

std::unique_ptr<Effect> build_forest_light(const EffectArgs& args) {
  const auto* preset = preset_in_order(kForestLightIds, args.id, kForestLightPresets);
  if (preset == nullptr) return make_placeholder(args);
  return std::make_unique<ForestLightEffect>(origin_of(args.endpoints), *preset);
}

const FullscreenOverlayParams* fullscreen_overlay_params(EffectId id) {
  switch (id) {
    case EffectId::Blind:
      return &kBlindOverlay;
    case EffectId::Poison:
      return &kPoisonOverlay;
    case EffectId::Bleeding:
      return &kBleedingOverlay;
    case EffectId::CrystalBlue:
      return &kCrystalBlueOverlay;
    case EffectId::DevilRed:
      return &kDevilRedOverlay;
    default:
      return preset_in_order(kDevilIds, id, kDevilOverlays);
  }
}

std::unique_ptr<Effect> build_fullscreen_overlay(const EffectArgs& args) {
  const FullscreenOverlayParams* params = fullscreen_overlay_params(args.id);
  if (params == nullptr) return make_placeholder(args);
  return std::make_unique<FullscreenOverlayEffect>(origin_of(args.endpoints), *params);
}

constexpr std::string_view kTwilightHerb[] = {"유저인터페이스/item/하얀허브.bmp"};
constexpr std::string_view kTwilightSlimPotion[] = {"유저인터페이스/item/화이트슬림포션.bmp"};
constexpr std::string_view kTwilightBottles[] = {"유저인터페이스/item/화염병.bmp",
                                                 "유저인터페이스/item/염산병.bmp",
                                                 "유저인터페이스/item/알코올.bmp"};

std::unique_ptr<Effect> build_twilight(const EffectArgs& args) {
  std::span<const std::string_view> images = kTwilightBottles;
  if (args.id == EffectId::Twilight1) images = kTwilightHerb;
  if (args.id == EffectId::Twilight2) images = kTwilightSlimPotion;
  return std::make_unique<TwilightEffect>(origin_of(args.endpoints), images);
}

// One builder per identifier: every identifier the tables make procedural
// has one (its kind's, or the marker for the few shown as a marker), and no
// other identifier has one; those get the marker as well.
struct EffectWiring {
  std::array<EffectBuilder, EffectId::kCount> builders{};
  // The first identifier wired twice, or kCount.
  std::size_t first_wired_twice = EffectId::kCount;
};

constexpr EffectWiring kEffectWiring = [] {
  EffectWiring wiring;
  const auto wire = [&wiring](std::initializer_list<EffectId::Member> ids, EffectBuilder builder) {
    for (const auto id : ids) {
      const auto slot = static_cast<std::size_t>(id);
      if (wiring.builders[slot] != nullptr && wiring.first_wired_twice == EffectId::kCount) {
        wiring.first_wired_twice = slot;
      }
      wiring.builders[slot] = builder;
    }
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
  // Hits.
  wire({EffectId::Hit5, EffectId::Hit6}, build_with_preset<HitCrossEffect, hit_cross_params>);
  wire({EffectId::Teihit1, EffectId::Teihit1x, EffectId::Teihit3},
       build_with_preset<TeihitEffect, teihit::teihit_params>);
  wire({EffectId::Teihit2, EffectId::Backstap}, build_teihit2);
  wire({EffectId::Sma, EffectId::Stin3}, build_sma);
  wire({EffectId::Sma2}, build_at_origin<Sma2Effect>);
  wire({EffectId::Hitdark, EffectId::Darkattack}, build_at_origin<HitDarkEffect>);
  wire({EffectId::Hitline, EffectId::Hitline2}, build_hit_line_bounce);
  wire({EffectId::Hitline3, EffectId::Hitline4, EffectId::Hitline5, EffectId::Hitline6,
        EffectId::Hitline7},
       build_hit_line);
  wire({EffectId::Bash}, build_at_origin<BashEffect>);
  wire({EffectId::Bash3d, EffectId::Bash3d2, EffectId::Truesight, EffectId::Bash3d3,
        EffectId::Bash3d4, EffectId::Bash3d5},
       build_with_preset<Bash3dEffect, bash3d_params>);
  wire({EffectId::Bowlingbash}, build_between<BowlingBashEffect>);
  wire({EffectId::Sonicblowhit}, build_between<SonicBlowHitEffect>);
  wire({EffectId::Sonicblow, EffectId::Overthrust}, build_at_origin<OverthrustEffect>);
  wire({EffectId::Pierce}, build_pierce);
  wire({EffectId::Stopeffect, EffectId::Kaizel}, build_with_preset<SlashEffect, slash_params>);
  wire({EffectId::Soulbreaker, EffectId::Soulbreaker2}, build_soul_breaker);
  wire({EffectId::Spearbmr}, build_between<SpearBmrEffect>);
  wire({EffectId::Stormkick, EffectId::Stormkick1, EffectId::Stormkick2, EffectId::Stormkick3,
        EffectId::Stormkick6, EffectId::Stormkick7},
       build_with_preset<StormKickEffect, storm_kick_params>);
  wire({EffectId::Tripleattack, EffectId::Tripleattack2, EffectId::Tripleattack3},
       build_triple_attack);
  wire({EffectId::Yufitelhit, EffectId::Yufitel2},
       build_with_preset<YufitelHitEffect, yufitel_hit_params>);
  wire({EffectId::Jumpkick}, build_plain<JumpkickEffect>);
  wire({EffectId::Coldhit}, build_at_origin<ColdHitEffect>);
  wire({EffectId::Firesplashhit}, build_at_origin<FireSplashHitEffect>);
  wire({EffectId::Halfsphere}, build_at_origin<HalfSphereEffect>);
  wire({EffectId::Attackenergy}, build_at_origin<AttackEnergyEffect>);
  wire({EffectId::Attackenergy2}, build_at_origin<AttackEnergy2Effect>);
  wire({EffectId::Blackdevil}, build_at_origin<BlackDevilEffect>);
  wire({EffectId::Cartrevolution}, build_at_origin<CartRevolutionEffect>);
  wire({EffectId::Cartter}, build_at_origin<CartterEffect>);
  wire({EffectId::Aurablade}, build_at_origin<AuraBladeEffect>);
  wire({EffectId::Chookgi, EffectId::Chookgi2, EffectId::Chookgi3}, build_chookgi);
  // Projectiles and bolts.
  wire({EffectId::Shieldboomerang, EffectId::Tanji, EffectId::Tanji2, EffectId::Shieldboomerang2,
        EffectId::Shieldboomerang3, EffectId::Alattack1, EffectId::Alattack2, EffectId::Alattack3,
        EffectId::Alattack4},
       build_cloud_projectile);
  wire({EffectId::Electric, EffectId::Electric2}, build_electric);
  wire({EffectId::Linelink, EffectId::Linelink2, EffectId::Linelink3}, build_linelink);
  wire({EffectId::Aciddemon}, build_at_origin<AcidDemonEffect>);
  wire({EffectId::Blitzbeat}, build_blitzbeat);
  wire({EffectId::Curseattack}, build_at_origin<CurseattackEffect>);
  wire({EffectId::Earthspike, EffectId::Hyousensou}, build_earth_spike);
  wire({EffectId::Fireball}, build_between<FireballEffect>);
  wire({EffectId::Frostdiver, EffectId::Frostdiver2, EffectId::Grimtooth}, build_frost_diver);
  wire({EffectId::Grandcross, EffectId::Grandcross2},
       build_with_preset<GrandcrossEffect, grandcross_params>);
  wire({EffectId::Kouenka}, build_at_origin<KouenkaEffect>);
  wire({EffectId::Lightsphere, EffectId::Lightsphere2}, build_light_sphere);
  wire({EffectId::Lockon}, build_lockon);
  wire({EffectId::Icearrow, EffectId::Firearrow}, build_magic_bolt);
  wire({EffectId::Napalmbeat}, build_at_origin<NapalmBeatEffect>);
  wire({EffectId::Napalmvalcan}, build_at_origin<NapalmValcanEffect>);
  wire({EffectId::PokjukSound}, build_plain<PokjukSoundEffect>);
  wire({EffectId::Intimidate, EffectId::RgCoin, EffectId::RgCoin2, EffectId::RgCoin3},
       build_with_preset<RgCoinEffect, rg_coin_style>);
  wire({EffectId::Sightrasher}, build_at_origin<SightrasherEffect>);
  wire({EffectId::Soulstrike, EffectId::Soulstrike2}, build_soul_strike);
  wire({EffectId::Stin, EffectId::Stin2, EffectId::Stin4, EffectId::Stin5},
       build_between_with_preset<StinEffect, stin::stin_style>);
  wire({EffectId::Throwitem, EffectId::Throwitem2, EffectId::Throwitem3, EffectId::Throwitem4,
        EffectId::Throwitem5, EffectId::Throwitem6, EffectId::Throwitem7, EffectId::Throwitem8,
        EffectId::Throwitem9, EffectId::Throwitem10},
       build_throw_item);
  wire({EffectId::Thunderstorm2}, build_at_origin<Thunderstorm2Effect>);
  wire({EffectId::Waterball2}, build_waterball2);
  wire({EffectId::Waterball}, build_at_origin<WaterballEffect>);
  wire({EffectId::Yufitel}, build_between<YupitelEffect>);
  wire({EffectId::Pokjuk}, build_at_origin<PokjukEffect>);
  wire({EffectId::Stormgust}, build_at_origin<StormgustEffect>);
  wire({EffectId::Heavensdrive}, build_at_origin<HeavensDriveEffect>);
  // Portals and warps.
  wire({EffectId::Warp}, build_at_origin<WarpEffect>);
  wire({EffectId::Warpzone, EffectId::Warpzone2},
       build_with_preset<WarpZoneEffect, warp_zone_params>);
  wire({EffectId::Portal}, build_at_origin<PortalEffect>);
  wire({EffectId::Portal2, EffectId::Portal3}, build_with_preset<Portal2Effect, portal2_params>);
  wire({EffectId::Portal4, EffectId::Portal5, EffectId::Mgdef1, EffectId::Mgdef2, EffectId::Mgdef3,
        EffectId::Mgdef4},
       build_with_preset<PortalWindEffect, portal_wind_params>);
  wire({EffectId::Readyportal}, build_at_origin<ReadyPortalEffect>);
  wire({EffectId::Readyportal2}, build_at_origin<ReadyPortal2Effect>);
  wire({EffectId::BigPortal, EffectId::BigPortal2}, build_big_portal);
  wire({EffectId::Exit}, build_at_origin<ExitEffect>);
  wire({EffectId::Entry}, build_at_origin<EntryEffect>);
  wire({EffectId::Teleportation}, build_at_origin<TeleportationEffect>);
  wire({EffectId::BubbleDrop}, build_at_origin<BubbleDropEffect>);
  wire({EffectId::Colorpaper}, build_at_origin<ColorpaperEffect>);
  wire({EffectId::Spraypond}, build_at_origin<SpraypondEffect>);
  // Buffs and body tints.
  wire({EffectId::Twohandquicken, EffectId::Makeblur, EffectId::Energycoat, EffectId::Spearquicken,
        EffectId::Lkconcentration, EffectId::Bunsinjyutsu},
       build_body_buff);
  wire({EffectId::Redbody,        EffectId::Transbluebody, EffectId::Magiccrasher,
        EffectId::Linklight,      EffectId::Falconassault, EffectId::Rejectsword,
        EffectId::Pinkbody,       EffectId::Magiccrasher2, EffectId::Hitbody,
        EffectId::Chemicalbody,   EffectId::Piercebody,    EffectId::Memorize,
        EffectId::Doublecastbody, EffectId::Greenbody,     EffectId::Bluebody,
        EffectId::Redlightbody,   EffectId::RedHit,        EffectId::BlueHit,
        EffectId::Shrink,         EffectId::MadnessBlue,   EffectId::MadnessRed},
       build_body_tint);
  wire({EffectId::Babybody, EffectId::Babybody2, EffectId::Giantbody, EffectId::Giantbody2,
        EffectId::BabybodyBack},
       build_body_preset<BodyScaleEffect, body_scale_params>);
  wire({EffectId::Assumptio, EffectId::Lightblade, EffectId::Reflectbody, EffectId::Aurablade2,
        EffectId::Undeadbody, EffectId::DaSpace},
       build_multibody);
  wire({EffectId::Spinedbody, EffectId::Spinedbody2},
       build_body_preset<SpinedBodyEffect, spined_body_params>);
  wire({EffectId::Pressedbody, EffectId::Kickedbody},
       build_body_preset<SquareBodyEffect, square_body_params>);
  wire({EffectId::Quakebody, EffectId::Quakebody2, EffectId::Quakebody3, EffectId::Quakebody4},
       build_body_preset<QuakeBodyEffect, quake_body_params>);
  wire({EffectId::Incagility, EffectId::Decagility, EffectId::Incagidex},
       build_with_preset<StatusUpEffect, status_up_params>);
  wire({EffectId::Jumpbody, EffectId::Landbody}, build_jump_body);
  wire({EffectId::Agiup}, build_at_origin<AgiUpEffect>);
  wire({EffectId::Blessing}, build_at_origin<BlessingEffect>);
  wire({EffectId::Endure}, build_at_origin<EndureEffect>);
  wire({EffectId::Enhance}, build_at_origin<EnhanceEffect>);
  wire({EffectId::Hasteup}, build_at_origin<HasteUpEffect>);
  wire({EffectId::Barrier}, build_at_origin<BarrierEffect>);
  wire({EffectId::Detecting}, build_at_origin<DetectingEffect>);
  wire({EffectId::Providence}, build_at_origin<ProvidenceEffect>);
  wire({EffectId::Saintwing}, build_at_origin<SaintwingEffect>);
  wire({EffectId::M02}, build_at_origin<MEf02Effect>);
  wire({EffectId::Asurabody}, build_plain<AsuraBodyEffect>);
  wire({EffectId::Ef4waybody}, build_plain<Ef4wayBodyEffect>);
  wire({EffectId::TaeReady}, build_plain<TaeReadyEffect>);
  wire({EffectId::Toprank}, build_toprank);
  // Ground circles.
  wire({EffectId::Beginspell2, EffectId::Beginspell3, EffectId::Beginspell4, EffectId::Beginspell5,
        EffectId::Beginspell7, EffectId::Changedark, EffectId::Changefire, EffectId::Changecold,
        EffectId::Changewind, EffectId::Changeflame, EffectId::Changeearth, EffectId::Chaingeholy,
        EffectId::Changepoison, EffectId::Beginspell8},
       build_cast_circle);
  wire({EffectId::Level99, EffectId::Level995, EffectId::Green995, EffectId::WindBuff},
       build_with_preset<CastingRingEffect, casting_ring_params>);
  wire({EffectId::Ganbantein, EffectId::Volcano, EffectId::Deluge, EffectId::Violentgale,
        EffectId::Landprotector, EffectId::Gumgang3},
       build_with_preset<VolcanoEffect, volcano::params>);
  wire({EffectId::BottomVo, EffectId::BottomDe, EffectId::BottomVi, EffectId::BottomSuiton},
       build_bottom_volcano);
  wire({EffectId::BottomMag, EffectId::BottomFogwall},
       build_with_preset<BottomMagnusEffect, bottom_magnus::style>);
  wire({EffectId::BottomLullaby, EffectId::BottomRichmankim, EffectId::BottomDrumbattlefield,
        EffectId::BottomRingnibelungen, EffectId::BottomIntoabyss, EffectId::BottomWhistle,
        EffectId::BottomPoembragi, EffectId::BottomAppleidun, EffectId::BottomHumming,
        EffectId::BottomFortunekiss, EffectId::BottomGospel, EffectId::BottomEvilland},
       build_with_preset<BottomSongEffect, bottom_song::style>);
  wire({EffectId::BottomDissonance, EffectId::BottomAssassincross, EffectId::BottomUglydance,
        EffectId::BottomDontforgetme, EffectId::BottomServiceforyou},
       build_with_preset<BottomVerticalEffect, bottom_vertical::style>);
  wire({EffectId::BottomLa, EffectId::BottomSpider, EffectId::BottomRunner,
        EffectId::BottomTransfer},
       build_with_preset<BottomLandProtectorEffect, bottom_landprotector::style>);
  wire({EffectId::Bottom, EffectId::Bottom2},
       build_with_preset<BottomBoxEffect, bottom_box::style>);
  wire({EffectId::BottomEternalchaos, EffectId::BottomSiegfried},
       build_with_preset<BottomLightEffect, bottom_light::style>);
  wire({EffectId::BottomRokisweil}, build_with_preset<BottomOutEffect, bottom_out::style>);
  wire({EffectId::BottomHermode}, build_bottom_hermode);
  wire({EffectId::BottomBasilica}, build_at_origin<BasilicaEffect>);
  wire({EffectId::BottomSanc}, build_at_origin<BottomSanctuaryPillarEffect>);
  wire({EffectId::Level992, EffectId::Level996, EffectId::Green996},
       build_with_preset<FloorAuraEffect, floor_aura::style>);
  wire({EffectId::Mappillar, EffectId::Mappillar2, EffectId::Mappillar3, EffectId::Mappillar4},
       build_with_preset<MappillarEffect, mappillar::style>);
  wire({EffectId::MapMagiczone, EffectId::MapMagiczone2, EffectId::Glow4},
       build_with_preset<MapZoneEffect, mapzone::style>);
  wire({EffectId::Callzone}, build_at_origin<CallzoneEffect>);
  wire({EffectId::Cone}, build_at_origin<ConeEffect>);
  wire({EffectId::Firepillaron}, build_at_origin<FirePillarOnEffect>);
  wire({EffectId::Fireivy}, build_between<FireivyEffect>);
  wire({EffectId::GiExplosion}, build_at_origin<GiExplosionEffect>);
  wire({EffectId::Glasswall}, build_at_origin<GlasswallEffect>);
  wire({EffectId::Glasswall2}, build_at_origin<Glasswall2Effect>);
  wire({EffectId::Gravitation}, build_at_origin<GravitationEffect>);
  wire({EffectId::Grimtoothatk}, build_at_origin<GrimToothAtkEffect>);
  wire({EffectId::Groundsample}, build_at_origin<GroundSampleEffect>);
  wire({EffectId::Icewall}, build_at_origin<IceWallEffect>);
  wire({EffectId::Magnumbreak}, build_at_origin<MagnumBreakEffect>);
  wire({EffectId::Magnum2}, build_at_origin<MagnumSpiralEffect>);
  wire({EffectId::Sandwind}, build_at_origin<SandwindEffect>);
  wire({EffectId::Venomdust2}, build_at_origin<VenomDust2Effect>);
  // Actor kinds.
  wire({EffectId::Beginasura, EffectId::Beginasura1, EffectId::Beginasura2, EffectId::Beginasura3,
        EffectId::Beginasura4, EffectId::Beginasura5, EffectId::Beginasura6, EffectId::Beginasura7,
        EffectId::Beginasura11},
       build_begin_asura);
  wire({EffectId::Beginspell}, build_timed_casting<BeginSpellEffect>);
  wire({EffectId::Beginspell6}, build_timed_casting<BeginSpell6Effect>);
  wire({EffectId::BeginspellN}, build_beginspell_n);
  wire({EffectId::Bluecasting, EffectId::Darkcasting, EffectId::Beginspellwhite,
        EffectId::Beginspellred},
       build_color_casting);
  wire({EffectId::Couplecasting, EffectId::Homuncasting}, build_at_origin<CoupleCastingEffect>);
  wire({EffectId::Chemicalprotection, EffectId::Chemical2, EffectId::Chemical3,
        EffectId::Chemical2dash, EffectId::Chemical4, EffectId::Smatk1, EffectId::Smatk2,
        EffectId::Smatk3, EffectId::Smatk4, EffectId::Mgattack2},
       build_chemical);
  wire({EffectId::Defender, EffectId::Reflectshield}, build_defender);
  wire(
      {EffectId::Blooddrain, EffectId::Energydrain, EffectId::Energydrain2, EffectId::Energydrain3},
      build_between_with_preset<DrainEffect, drain_params>);
  wire({EffectId::Flowercast}, build_at_origin<FlowerCastEffect>);
  wire({EffectId::Guard, EffectId::Guard2, EffectId::Guard3},
       build_with_preset<GuardEffect, guard_params>);
  wire({EffectId::Gumgang, EffectId::Steelbody, EffectId::Doublegumgang, EffectId::Gumgangnpc,
        EffectId::Doublegumgang2, EffectId::Doublegumgang3},
       build_with_preset<GumGangEffect, gumgang_params>);
  wire({EffectId::Gumgang2}, build_at_origin<Gumgang2Effect>);
  wire({EffectId::Heartcasting}, build_at_origin<HeartcastingEffect>);
  wire({EffectId::Sight, EffectId::Ruwach, EffectId::Sight2},
       build_with_preset<OrbitEffect, orbit_params>);
  wire({EffectId::PotionBerserk}, build_at_origin<PotionBerserkEffect>);
  wire({EffectId::PotionCon, EffectId::Potion}, build_potion_con);
  wire({EffectId::Potionpillar}, build_potion_pillar);
  wire({EffectId::Removetrap}, build_at_origin<RemoveTrapEffect>);
  wire({EffectId::Soullink}, build_at_origin<SoullinkEffect>);
  wire({EffectId::Level993, EffectId::Level994, EffectId::Green993, EffectId::MapGhost},
       build_with_preset<SparkleColumnEffect, sparkle_params>);
  wire({EffectId::Sphere}, build_at_origin<SphereEffect>);
  wire({EffectId::Spherewind, EffectId::Spherewind2, EffectId::Baby, EffectId::Spherewind3},
       build_with_preset<SpherewindEffect, spherewind_params>);
  wire({EffectId::Summonslave}, build_at_origin<SummonSlaveEffect>);
  wire({EffectId::Angel2, EffectId::Angel3}, build_super_angel);
  wire({EffectId::Turnundead}, build_at_origin<TurnUndeadEffect>);
  // Ambient kinds.
  wire({EffectId::Dust, EffectId::TorchRed, EffectId::TorchGreen, EffectId::Glow1, EffectId::Glow2,
        EffectId::TorchPurple, EffectId::Glow11, EffectId::Glow12},
       build_with_preset<AnimatedTextureBillboardEffect, animated_texture_billboard::style>);
  wire({EffectId::Banjjakii}, build_at_origin<BanjjakiiEffect>);
  wire({EffectId::Cloud, EffectId::Cloud2, EffectId::Cloud3, EffectId::Cloud4, EffectId::Cloud5,
        EffectId::Cloud6, EffectId::Cloud7, EffectId::Cloud8},
       build_cloud);
  wire({EffectId::Damage1, EffectId::Damage12, EffectId::Damage13, EffectId::GreenNumber,
        EffectId::BlueNumber, EffectId::RedNumber, EffectId::PurpleNumber, EffectId::BlackNumber,
        EffectId::WhiteNumber, EffectId::YellowNumber, EffectId::PinkNumber},
       build_damage_number);
  wire({EffectId::Dragonsmoke}, build_between<DragonsmokeEffect>);
  wire({EffectId::Hittexture}, build_effect_texture);
  wire({EffectId::TextureFalling}, build_falling_trail);
  wire({EffectId::Flasher}, build_at_origin<FlasherEffect>);
  wire({EffectId::Forestlight, EffectId::Forestlight2, EffectId::Forestlight3,
        EffectId::Forestlight4, EffectId::ItemLight},
       build_forest_light);
  wire({EffectId::Blind, EffectId::Poison, EffectId::Devil1, EffectId::Devil2, EffectId::Devil3,
        EffectId::Devil4, EffectId::Devil5, EffectId::Devil6, EffectId::Devil7, EffectId::Devil8,
        EffectId::Devil9, EffectId::Devil10, EffectId::Bleeding, EffectId::CrystalBlue,
        EffectId::DevilRed},
       build_fullscreen_overlay);
  wire({EffectId::Peong}, build_at_origin<PeongEffect>);
  wire({EffectId::Stormkick4, EffectId::Stormkick5}, build_peong_up);
  wire({EffectId::Rainbow}, build_at_origin<RainbowEffect>);
  wire({EffectId::Sakura, EffectId::Maple}, build_sakura);
  wire({EffectId::Twilight1, EffectId::Twilight2, EffectId::Twilight3}, build_twilight);
  wire({EffectId::Waterfall, EffectId::Waterfall90, EffectId::WaterfallSmall,
        EffectId::WaterfallSmall90, EffectId::WaterfallT2, EffectId::WaterfallT290,
        EffectId::WaterfallSmallT2, EffectId::WaterfallSmallT290, EffectId::Bluefall,
        EffectId::Bluefall90, EffectId::Fastbluefall, EffectId::Fastbluefall90},
       build_waterfall);
  wire({EffectId::Wind}, build_at_origin<WindEffect>);
  wire({EffectId::Pressure, EffectId::Slim, EffectId::Slim2, EffectId::Slim3}, build_pressure);
  // Procedural by the tables, shown as the marker.
  wire({EffectId::Airtexture, EffectId::Airtexture2, EffectId::Airtexture3, EffectId::Airtexture4,
        EffectId::BlowLine, EffectId::Chimto, EffectId::Ef05val, EffectId::Flowercast3,
        EffectId::MapMagiczone3, EffectId::MapMagiczone4, EffectId::Mapsphere, EffectId::Mapsphere2,
        EffectId::Testeffect, EffectId::Typing},
       make_placeholder);
  return wiring;
}();
constexpr const auto& kEffectBuilders = kEffectWiring.builders;

// The wiring and the tables' procedural lists name the same identifiers: the
// first identifier that breaks this, or kCount.
constexpr std::size_t first_unmatched_identifier() {
  for (std::size_t i = 0; i < EffectId::kCount; ++i) {
    if (table::kinds::kIsProcedural[i] != (kEffectBuilders[i] != nullptr)) return i;
  }
  return EffectId::kCount;
}

// Instantiated with the identifier that breaks the rule: the build stops here,
// and the template argument names the identifier.
template <EffectId::Member Id>
struct WiringMatchesTheProceduralLists {
  static_assert(static_cast<std::size_t>(Id) == EffectId::kCount,
                "an identifier is procedural by the effect tables (data/effect_kinds.tsv) but "
                "has no builder, or has a builder but is not procedural: wire it to its kind "
                "(or to make_placeholder), or list it as procedural");
  static constexpr bool kOk = true;
};
static_assert(WiringMatchesTheProceduralLists<
              static_cast<EffectId::Member>(first_unmatched_identifier())>::kOk);

template <EffectId::Member Id>
struct EveryIdentifierIsWiredOnce {
  static_assert(static_cast<std::size_t>(Id) == EffectId::kCount,
                "an identifier is wired to two builders: keep one");
  static constexpr bool kOk = true;
};
static_assert(EveryIdentifierIsWiredOnce<
              static_cast<EffectId::Member>(kEffectWiring.first_wired_twice)>::kOk);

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
  const EffectBuilder builder = kEffectBuilders[id.index()];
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

bool makeblur_uses_afterimage(std::optional<std::uint8_t> count) noexcept { return count != 1; }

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
