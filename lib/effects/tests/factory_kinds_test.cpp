#include <kelvanor/effects/asset_lists.hpp>
#include <kelvanor/effects/factory.hpp>
#include <kelvanor/effects/kinds/animated_texture_billboard.hpp>
#include <kelvanor/effects/kinds/bottom_volcano.hpp>
#include <kelvanor/effects/kinds/fullscreen_overlay.hpp>
#include <kelvanor/effects/kinds/heal.hpp>
#include <kelvanor/effects/kinds/hit.hpp>
#include <kelvanor/effects/kinds/hit2.hpp>
#include <kelvanor/effects/kinds/particle_up.hpp>
#include <kelvanor/effects/table.hpp>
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
#include "kinds/spinedbody.hpp"
#include "kinds/spraypond.hpp"
#include "kinds/squarebody.hpp"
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

#include "effect_harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kelvanor::effects::factory_kinds_test {
namespace {

using models::enums::EffectId;

template <class Kind>
bool is_kind(const Effect& effect) {
  return dynamic_cast<const Kind*>(&effect) != nullptr;
}

struct KindRow {
  std::string_view kind;
  bool (*matches)(const Effect&);
  std::vector<std::string_view> ids;
};

// The kind each identifier must build, by the identifier's own name.
const std::vector<KindRow>& kind_rows() {
  static const std::vector<KindRow> rows = {
      {"AgiUpEffect", is_kind<AgiUpEffect>, {"EF_AGIUP"}},
      {"AsuraBodyEffect", is_kind<AsuraBodyEffect>, {"EF_ASURABODY"}},
      {"BarrierEffect", is_kind<BarrierEffect>, {"EF_BARRIER"}},
      {"BeginAsuraEffect",
       is_kind<BeginAsuraEffect>,
       {"EF_BEGINASURA", "EF_BEGINASURA1", "EF_BEGINASURA2", "EF_BEGINASURA3", "EF_BEGINASURA4",
        "EF_BEGINASURA5", "EF_BEGINASURA6", "EF_BEGINASURA7", "EF_BEGINASURA11"}},
      {"BeginSpell6Effect", is_kind<BeginSpell6Effect>, {"EF_BEGINSPELL6"}},
      {"BeginSpellEffect", is_kind<BeginSpellEffect>, {"EF_BEGINSPELL"}},
      {"BeginspellNEffect", is_kind<BeginspellNEffect>, {"EF_BEGINSPELL_N"}},
      {"BlessingEffect", is_kind<BlessingEffect>, {"EF_BLESSING"}},
      {"BodyBuffEffect",
       is_kind<BodyBuffEffect>,
       {"EF_TWOHANDQUICKEN", "EF_MAKEBLUR", "EF_ENERGYCOAT", "EF_SPEARQUICKEN",
        "EF_LKCONCENTRATION", "EF_BUNSINJYUTSU"}},
      {"BodyScaleEffect",
       is_kind<BodyScaleEffect>,
       {"EF_BABYBODY", "EF_BABYBODY2", "EF_GIANTBODY", "EF_GIANTBODY2", "EF_BABYBODY_BACK"}},
      {"BodyTintEffect",
       is_kind<BodyTintEffect>,
       {"EF_REDBODY",        "EF_TRANSBLUEBODY", "EF_MAGICCRASHER", "EF_LINKLIGHT",
        "EF_FALCONASSAULT",  "EF_REJECTSWORD",   "EF_PINKBODY",     "EF_MAGICCRASHER2",
        "EF_HITBODY",        "EF_CHEMICALBODY",  "EF_PIERCEBODY",   "EF_MEMORIZE",
        "EF_DOUBLECASTBODY", "EF_GREENBODY",     "EF_BLUEBODY",     "EF_REDLIGHTBODY",
        "EF_RED_HIT",        "EF_BLUE_HIT",      "EF_SHRINK",       "EF_MADNESS_BLUE",
        "EF_MADNESS_RED"}},
      {"CastCircleEffect",
       is_kind<CastCircleEffect>,
       {"EF_BEGINSPELL2", "EF_BEGINSPELL3", "EF_BEGINSPELL4", "EF_BEGINSPELL5", "EF_BEGINSPELL7",
        "EF_CHANGEDARK", "EF_CHANGEFIRE", "EF_CHANGECOLD", "EF_CHANGEWIND", "EF_CHANGEFLAME",
        "EF_CHANGEEARTH", "EF_CHAINGEHOLY", "EF_CHANGEPOISON", "EF_BEGINSPELL8"}},
      {"CastingRingEffect",
       is_kind<CastingRingEffect>,
       {"EF_LEVEL99", "EF_LEVEL99_5", "EF_GREEN99_5", "EF_WIND_BUFF"}},
      {"ChemicalEffect",
       is_kind<ChemicalEffect>,
       {"EF_CHEMICALPROTECTION", "EF_CHEMICAL2", "EF_CHEMICAL3", "EF_CHEMICAL2DASH", "EF_CHEMICAL4",
        "EF_SMATK1", "EF_SMATK2", "EF_SMATK3", "EF_SMATK4", "EF_MGATTACK2"}},
      {"ColorCastingEffect",
       is_kind<ColorCastingEffect>,
       {"EF_BLUECASTING", "EF_DARKCASTING", "EF_BEGINSPELLWHITE", "EF_BEGINSPELLRED"}},
      {"CoupleCastingEffect",
       is_kind<CoupleCastingEffect>,
       {"EF_COUPLECASTING", "EF_HOMUNCASTING"}},
      {"DefenderEffect", is_kind<DefenderEffect>, {"EF_DEFENDER", "EF_REFLECTSHIELD"}},
      {"DetectingEffect", is_kind<DetectingEffect>, {"EF_DETECTING"}},
      {"DrainEffect",
       is_kind<DrainEffect>,
       {"EF_BLOODDRAIN", "EF_ENERGYDRAIN", "EF_ENERGYDRAIN2", "EF_ENERGYDRAIN3"}},
      {"Ef4wayBodyEffect", is_kind<Ef4wayBodyEffect>, {"EF_4WAYBODY"}},
      {"EndureEffect", is_kind<EndureEffect>, {"EF_ENDURE"}},
      {"EnhanceEffect", is_kind<EnhanceEffect>, {"EF_ENHANCE"}},
      {"FirstaidEffect", is_kind<FirstaidEffect>, {"EF_FIRSTAID"}},
      {"FlowerCastEffect", is_kind<FlowerCastEffect>, {"EF_FLOWERCAST"}},
      {"GuardEffect", is_kind<GuardEffect>, {"EF_GUARD", "EF_GUARD2", "EF_GUARD3"}},
      {"GumGangEffect",
       is_kind<GumGangEffect>,
       {"EF_GUMGANG", "EF_STEELBODY", "EF_DOUBLEGUMGANG", "EF_GUMGANGNPC", "EF_DOUBLEGUMGANG2",
        "EF_DOUBLEGUMGANG3"}},
      {"Gumgang2Effect", is_kind<Gumgang2Effect>, {"EF_GUMGANG2"}},
      {"HasteUpEffect", is_kind<HasteUpEffect>, {"EF_HASTEUP"}},
      {"HealEffect",
       is_kind<HealEffect>,
       {"EF_ABSORBSPIRITS", "EF_TELEPORTATION2", "EF_HEAL", "EF_HEAL2", "EF_EXIT2", "EF_HEAL3",
        "EF_HEAL4", "EF_ENTRY2", "EF_SMDEF"}},
      {"HealSpEffect", is_kind<HealSpEffect>, {"EF_HEALSP"}},
      {"HeartcastingEffect", is_kind<HeartcastingEffect>, {"EF_HEARTCASTING"}},
      {"JumpBodyEffect", is_kind<JumpBodyEffect>, {"EF_JUMPBODY", "EF_LANDBODY"}},
      {"MEf02Effect", is_kind<MEf02Effect>, {"EF_M02"}},
      {"MultiBodyEffect",
       is_kind<MultiBodyEffect>,
       {"EF_ASSUMPTIO", "EF_LIGHTBLADE", "EF_REFLECTBODY", "EF_AURABLADE2", "EF_UNDEADBODY",
        "EF_DA_SPACE"}},
      {"OrbitEffect", is_kind<OrbitEffect>, {"EF_SIGHT", "EF_RUWACH", "EF_SIGHT2"}},
      {"ParticleUpEffect",
       is_kind<ParticleUpEffect>,
       {"EF_SPRINKLESAND", "EF_HPTIME", "EF_SPTIME", "EF_HATED", "EF_SMA_READY", "EF_SMA3",
        "EF_HATED2"}},
      {"PotionBerserkEffect", is_kind<PotionBerserkEffect>, {"EF_POTION_BERSERK"}},
      {"PotionConEffect", is_kind<PotionConEffect>, {"EF_POTION_CON", "EF_POTION_"}},
      {"PotionPillarEffect", is_kind<PotionPillarEffect>, {"EF_POTIONPILLAR"}},
      {"ProvidenceEffect", is_kind<ProvidenceEffect>, {"EF_PROVIDENCE"}},
      {"QuakeBodyEffect",
       is_kind<QuakeBodyEffect>,
       {"EF_QUAKEBODY", "EF_QUAKEBODY2", "EF_QUAKEBODY3", "EF_QUAKEBODY4"}},
      {"RemoveTrapEffect", is_kind<RemoveTrapEffect>, {"EF_REMOVETRAP"}},
      {"ReviveEffect", is_kind<ReviveEffect>, {"EF_REVIVE"}},
      {"SaintwingEffect", is_kind<SaintwingEffect>, {"EF_SAINTWING"}},
      {"SoullinkEffect", is_kind<SoullinkEffect>, {"EF_SOULLINK"}},
      {"SparkleColumnEffect",
       is_kind<SparkleColumnEffect>,
       {"EF_LEVEL99_3", "EF_LEVEL99_4", "EF_GREEN99_3", "EF_MAP_GHOST"}},
      {"SphereEffect", is_kind<SphereEffect>, {"EF_SPHERE"}},
      {"SpherewindEffect",
       is_kind<SpherewindEffect>,
       {"EF_SPHEREWIND", "EF_SPHEREWIND2", "EF_BABY", "EF_SPHEREWIND3"}},
      {"SpinedBodyEffect", is_kind<SpinedBodyEffect>, {"EF_SPINEDBODY", "EF_SPINEDBODY2"}},
      {"SquareBodyEffect", is_kind<SquareBodyEffect>, {"EF_PRESSEDBODY", "EF_KICKEDBODY"}},
      {"StatusUpEffect",
       is_kind<StatusUpEffect>,
       {"EF_INCAGILITY", "EF_DECAGILITY", "EF_INCAGIDEX"}},
      {"SummonSlaveEffect", is_kind<SummonSlaveEffect>, {"EF_SUMMONSLAVE"}},
      {"SuperAngelEffect", is_kind<SuperAngelEffect>, {"EF_ANGEL2", "EF_ANGEL3"}},
      {"TaeReadyEffect", is_kind<TaeReadyEffect>, {"EF_TAE_READY"}},
      {"ToprankEffect", is_kind<ToprankEffect>, {"EF_TOPRANK"}},
      {"TurnUndeadEffect", is_kind<TurnUndeadEffect>, {"EF_TURNUNDEAD"}},
      {"AttackEnergyEffect", is_kind<AttackEnergyEffect>, {"EF_ATTACKENERGY"}},
      {"AuraBladeEffect", is_kind<AuraBladeEffect>, {"EF_AURABLADE"}},
      {"Bash3dEffect",
       is_kind<Bash3dEffect>,
       {"EF_BASH3D", "EF_BASH3D2", "EF_TRUESIGHT", "EF_BASH3D3", "EF_BASH3D4", "EF_BASH3D5"}},
      {"BashEffect", is_kind<BashEffect>, {"EF_BASH"}},
      {"BowlingBashEffect", is_kind<BowlingBashEffect>, {"EF_BOWLINGBASH"}},
      {"CartRevolutionEffect", is_kind<CartRevolutionEffect>, {"EF_CARTREVOLUTION"}},
      {"CartterEffect", is_kind<CartterEffect>, {"EF_CARTTER"}},
      {"ChookgiEffect", is_kind<ChookgiEffect>, {"EF_CHOOKGI", "EF_CHOOKGI2", "EF_CHOOKGI3"}},
      {"ColdHitEffect", is_kind<ColdHitEffect>, {"EF_COLDHIT"}},
      {"FireSplashHitEffect", is_kind<FireSplashHitEffect>, {"EF_FIRESPLASHHIT"}},
      {"HalfSphereEffect", is_kind<HalfSphereEffect>, {"EF_HALFSPHERE"}},
      {"Hit2Effect", is_kind<Hit2Effect>, {"EF_HIT2"}},
      {"HitCrossEffect", is_kind<HitCrossEffect>, {"EF_HIT5", "EF_HIT6"}},
      {"HitDarkEffect", is_kind<HitDarkEffect>, {"EF_HITDARK", "EF_DARKATTACK"}},
      {"HitLineBounceEffect", is_kind<HitLineBounceEffect>, {"EF_HITLINE", "EF_HITLINE2"}},
      {"HitLineEffect",
       is_kind<HitLineEffect>,
       {"EF_HITLINE3", "EF_HITLINE4", "EF_HITLINE5", "EF_HITLINE6", "EF_HITLINE7"}},
      {"JumpkickEffect", is_kind<JumpkickEffect>, {"EF_JUMPKICK"}},
      {"OverthrustEffect", is_kind<OverthrustEffect>, {"EF_SONICBLOW", "EF_OVERTHRUST"}},
      {"PierceEffect", is_kind<PierceEffect>, {"EF_PIERCE"}},
      {"SlashEffect", is_kind<SlashEffect>, {"EF_STOPEFFECT", "EF_KAIZEL"}},
      {"SonicBlowHitEffect", is_kind<SonicBlowHitEffect>, {"EF_SONICBLOWHIT"}},
      {"SoulBreakerEffect", is_kind<SoulBreakerEffect>, {"EF_SOULBREAKER", "EF_SOULBREAKER2"}},
      {"SpearBmrEffect", is_kind<SpearBmrEffect>, {"EF_SPEARBMR"}},
      {"StormKickEffect",
       is_kind<StormKickEffect>,
       {"EF_STORMKICK", "EF_STORMKICK1", "EF_STORMKICK2", "EF_STORMKICK3", "EF_STORMKICK6",
        "EF_STORMKICK7"}},
      {"TripleAttackEffect",
       is_kind<TripleAttackEffect>,
       {"EF_TRIPLEATTACK", "EF_TRIPLEATTACK2", "EF_TRIPLEATTACK3"}},
      {"YufitelHitEffect", is_kind<YufitelHitEffect>, {"EF_YUFITELHIT", "EF_YUFITEL2"}},
      {"AcidDemonEffect", is_kind<AcidDemonEffect>, {"EF_ACIDDEMON"}},
      {"BlitzbeatEffect", is_kind<BlitzbeatEffect>, {"EF_BLITZBEAT"}},
      {"CurseattackEffect", is_kind<CurseattackEffect>, {"EF_CURSEATTACK"}},
      {"EarthSpikeEffect", is_kind<EarthSpikeEffect>, {"EF_EARTHSPIKE", "EF_HYOUSENSOU"}},
      {"FireballEffect", is_kind<FireballEffect>, {"EF_FIREBALL"}},
      {"FrostDiverEffect",
       is_kind<FrostDiverEffect>,
       {"EF_FROSTDIVER", "EF_FROSTDIVER2", "EF_GRIMTOOTH"}},
      {"GrandcrossEffect", is_kind<GrandcrossEffect>, {"EF_GRANDCROSS", "EF_GRANDCROSS2"}},
      {"KouenkaEffect", is_kind<KouenkaEffect>, {"EF_KOUENKA"}},
      {"LightSphereEffect", is_kind<LightSphereEffect>, {"EF_LIGHTSPHERE", "EF_LIGHTSPHERE2"}},
      {"LockonEffect", is_kind<LockonEffect>, {"EF_LOCKON"}},
      {"MagicBoltEffect", is_kind<MagicBoltEffect>, {"EF_ICEARROW", "EF_FIREARROW"}},
      {"NapalmBeatEffect", is_kind<NapalmBeatEffect>, {"EF_NAPALMBEAT"}},
      {"NapalmValcanEffect", is_kind<NapalmValcanEffect>, {"EF_NAPALMVALCAN"}},
      {"PokjukSoundEffect", is_kind<PokjukSoundEffect>, {"EF_POKJUK_SOUND"}},
      {"RgCoinEffect",
       is_kind<RgCoinEffect>,
       {"EF_INTIMIDATE", "EF_RG_COIN", "EF_RG_COIN2", "EF_RG_COIN3"}},
      {"SightrasherEffect", is_kind<SightrasherEffect>, {"EF_SIGHTRASHER"}},
      {"SoulStrikeEffect", is_kind<SoulStrikeEffect>, {"EF_SOULSTRIKE", "EF_SOULSTRIKE2"}},
      {"StinEffect", is_kind<StinEffect>, {"EF_STIN", "EF_STIN2", "EF_STIN4", "EF_STIN5"}},
      {"ThrowItemEffect",
       is_kind<ThrowItemEffect>,
       {"EF_THROWITEM", "EF_THROWITEM2", "EF_THROWITEM3", "EF_THROWITEM4", "EF_THROWITEM5",
        "EF_THROWITEM6", "EF_THROWITEM7", "EF_THROWITEM8", "EF_THROWITEM9", "EF_THROWITEM10"}},
      {"Thunderstorm2Effect", is_kind<Thunderstorm2Effect>, {"EF_THUNDERSTORM2"}},
      {"WaterBall2Effect", is_kind<WaterBall2Effect>, {"EF_WATERBALL2"}},
      {"WaterballEffect", is_kind<WaterballEffect>, {"EF_WATERBALL"}},
      {"YupitelEffect", is_kind<YupitelEffect>, {"EF_YUFITEL"}},
      {"BasilicaEffect", is_kind<BasilicaEffect>, {"EF_BOTTOM_BASILICA"}},
      {"BottomBoxEffect", is_kind<BottomBoxEffect>, {"EF_BOTTOM", "EF_BOTTOM2"}},
      {"BottomHermodeEffect", is_kind<BottomHermodeEffect>, {"EF_BOTTOM_HERMODE"}},
      {"BottomLandProtectorEffect",
       is_kind<BottomLandProtectorEffect>,
       {"EF_BOTTOM_LA", "EF_BOTTOM_SPIDER", "EF_BOTTOM_RUNNER", "EF_BOTTOM_TRANSFER"}},
      {"BottomLightEffect",
       is_kind<BottomLightEffect>,
       {"EF_BOTTOM_ETERNALCHAOS", "EF_BOTTOM_SIEGFRIED"}},
      {"BottomMagnusEffect", is_kind<BottomMagnusEffect>, {"EF_BOTTOM_MAG", "EF_BOTTOM_FOGWALL"}},
      {"BottomOutEffect", is_kind<BottomOutEffect>, {"EF_BOTTOM_ROKISWEIL"}},
      {"BottomSanctuaryPillarEffect", is_kind<BottomSanctuaryPillarEffect>, {"EF_BOTTOM_SANC"}},
      {"BottomSongEffect",
       is_kind<BottomSongEffect>,
       {"EF_BOTTOM_LULLABY", "EF_BOTTOM_RICHMANKIM", "EF_BOTTOM_DRUMBATTLEFIELD",
        "EF_BOTTOM_RINGNIBELUNGEN", "EF_BOTTOM_INTOABYSS", "EF_BOTTOM_WHISTLE",
        "EF_BOTTOM_POEMBRAGI", "EF_BOTTOM_APPLEIDUN", "EF_BOTTOM_HUMMING", "EF_BOTTOM_FORTUNEKISS",
        "EF_BOTTOM_GOSPEL", "EF_BOTTOM_EVILLAND"}},
      {"BottomVerticalEffect",
       is_kind<BottomVerticalEffect>,
       {"EF_BOTTOM_DISSONANCE", "EF_BOTTOM_ASSASSINCROSS", "EF_BOTTOM_UGLYDANCE",
        "EF_BOTTOM_DONTFORGETME", "EF_BOTTOM_SERVICEFORYOU"}},
      {"BottomVolcanoEffect",
       is_kind<BottomVolcanoEffect>,
       {"EF_BOTTOM_VO", "EF_BOTTOM_DE", "EF_BOTTOM_VI", "EF_BOTTOM_SUITON"}},
      {"CallzoneEffect", is_kind<CallzoneEffect>, {"EF_CALLZONE"}},
      {"ConeEffect", is_kind<ConeEffect>, {"EF_CONE"}},
      {"FirePillarOnEffect", is_kind<FirePillarOnEffect>, {"EF_FIREPILLARON"}},
      {"FireivyEffect", is_kind<FireivyEffect>, {"EF_FIREIVY"}},
      {"FloorAuraEffect",
       is_kind<FloorAuraEffect>,
       {"EF_LEVEL99_2", "EF_LEVEL99_6", "EF_GREEN99_6"}},
      {"GiExplosionEffect", is_kind<GiExplosionEffect>, {"EF_GI_EXPLOSION"}},
      {"Glasswall2Effect", is_kind<Glasswall2Effect>, {"EF_GLASSWALL2"}},
      {"GlasswallEffect", is_kind<GlasswallEffect>, {"EF_GLASSWALL"}},
      {"GravitationEffect", is_kind<GravitationEffect>, {"EF_GRAVITATION"}},
      {"GrimToothAtkEffect", is_kind<GrimToothAtkEffect>, {"EF_GRIMTOOTHATK"}},
      {"GroundSampleEffect", is_kind<GroundSampleEffect>, {"EF_GROUNDSAMPLE"}},
      {"IceWallEffect", is_kind<IceWallEffect>, {"EF_ICEWALL"}},
      {"MagnumBreakEffect", is_kind<MagnumBreakEffect>, {"EF_MAGNUMBREAK"}},
      {"MagnumSpiralEffect", is_kind<MagnumSpiralEffect>, {"EF_MAGNUM2"}},
      {"MapZoneEffect",
       is_kind<MapZoneEffect>,
       {"EF_MAP_MAGICZONE", "EF_MAP_MAGICZONE2", "EF_GLOW4"}},
      {"MappillarEffect",
       is_kind<MappillarEffect>,
       {"EF_MAPPILLAR", "EF_MAPPILLAR2", "EF_MAPPILLAR3", "EF_MAPPILLAR4"}},
      {"PressureEffect",
       is_kind<PressureEffect>,
       {"EF_PRESSURE", "EF_SLIM", "EF_SLIM2", "EF_SLIM3"}},
      {"SandwindEffect", is_kind<SandwindEffect>, {"EF_SANDWIND"}},
      {"VenomDust2Effect", is_kind<VenomDust2Effect>, {"EF_VENOMDUST2"}},
      {"VolcanoEffect",
       is_kind<VolcanoEffect>,
       {"EF_GANBANTEIN", "EF_VOLCANO", "EF_DELUGE", "EF_VIOLENTGALE", "EF_LANDPROTECTOR",
        "EF_GUMGANG3"}},
      {"AnimatedTextureBillboardEffect",
       is_kind<AnimatedTextureBillboardEffect>,
       {"EF_DUST", "EF_TORCH_RED", "EF_TORCH_GREEN", "EF_GLOW1", "EF_GLOW2", "EF_TORCH_PURPLE",
        "EF_GLOW11", "EF_GLOW12"}},
      {"BanjjakiiEffect", is_kind<BanjjakiiEffect>, {"EF_BANJJAKII"}},
      {"BigPortalEffect", is_kind<BigPortalEffect>, {"EF_BIG_PORTAL", "EF_BIG_PORTAL2"}},
      {"CloudEffect",
       is_kind<CloudEffect>,
       {"EF_CLOUD", "EF_CLOUD2", "EF_CLOUD3", "EF_CLOUD4", "EF_CLOUD5", "EF_CLOUD6", "EF_CLOUD7",
        "EF_CLOUD8"}},
      {"DamageNumberEffect",
       is_kind<DamageNumberEffect>,
       {"EF_DAMAGE1", "EF_DAMAGE1_2", "EF_DAMAGE1_3", "EF_GREEN_NUMBER", "EF_BLUE_NUMBER",
        "EF_RED_NUMBER", "EF_PURPLE_NUMBER", "EF_BLACK_NUMBER", "EF_WHITE_NUMBER",
        "EF_YELLOW_NUMBER", "EF_PINK_NUMBER"}},
      {"DragonsmokeEffect", is_kind<DragonsmokeEffect>, {"EF_DRAGONSMOKE"}},
      {"EffectTextureEffect", is_kind<EffectTextureEffect>, {"EF_HITTEXTURE"}},
      {"EntryEffect", is_kind<EntryEffect>, {"EF_ENTRY"}},
      {"FallingTrailEffect", is_kind<FallingTrailEffect>, {"EF_TEXTURE_FALLING"}},
      {"FlasherEffect", is_kind<FlasherEffect>, {"EF_FLASHER"}},
      {"FootEffect",
       is_kind<FootEffect>,
       {"EF_FOOT", "EF_FOOT2", "EF_FOOT3", "EF_FOOT4", "EF_FOOT5", "EF_FOOT6"}},
      {"ForestLightEffect",
       is_kind<ForestLightEffect>,
       {"EF_FORESTLIGHT", "EF_FORESTLIGHT2", "EF_FORESTLIGHT3", "EF_FORESTLIGHT4",
        "EF_ITEM_LIGHT"}},
      {"FullscreenOverlayEffect",
       is_kind<FullscreenOverlayEffect>,
       {"EF_BLIND", "EF_POISON", "EF_DEVIL1", "EF_DEVIL2", "EF_DEVIL3", "EF_DEVIL4", "EF_DEVIL5",
        "EF_DEVIL6", "EF_DEVIL7", "EF_DEVIL8", "EF_DEVIL9", "EF_DEVIL10", "EF_BLEEDING",
        "EF_CRYSTAL_BLUE", "EF_DEVIL_RED"}},
      {"GhostEffect", is_kind<GhostEffect>, {"EF_GHOST", "EF_BAT", "EF_BAT2"}},
      {"PartyEffect", is_kind<PartyEffect>, {"EF_PARTY"}},
      {"PeongEffect", is_kind<PeongEffect>, {"EF_PEONG"}},
      {"PeongUpEffect", is_kind<PeongUpEffect>, {"EF_STORMKICK4", "EF_STORMKICK5"}},
      {"Portal2Effect", is_kind<Portal2Effect>, {"EF_PORTAL2", "EF_PORTAL3"}},
      {"RainbowEffect", is_kind<RainbowEffect>, {"EF_RAINBOW"}},
      {"ReadyPortal2Effect", is_kind<ReadyPortal2Effect>, {"EF_READYPORTAL2"}},
      {"ReadyPortalEffect", is_kind<ReadyPortalEffect>, {"EF_READYPORTAL"}},
      {"SakuraEffect", is_kind<SakuraEffect>, {"EF_SAKURA", "EF_MAPLE"}},
      {"TarotCardEffect",
       is_kind<TarotCardEffect>,
       {"EF_TAROTCARD1", "EF_TAROTCARD2", "EF_TAROTCARD3", "EF_TAROTCARD4", "EF_TAROTCARD5",
        "EF_TAROTCARD6", "EF_TAROTCARD7", "EF_TAROTCARD8", "EF_TAROTCARD9", "EF_TAROTCARD10",
        "EF_TAROTCARD11", "EF_TAROTCARD12", "EF_TAROTCARD13", "EF_TAROTCARD14", "EF_NPC_SLOWCAST"}},
      {"TeleportationEffect", is_kind<TeleportationEffect>, {"EF_TELEPORTATION"}},
      {"TempResultEffect", is_kind<TempResultEffect>, {"EF_TEMP_OK", "EF_TEMP_FAIL"}},
      {"TwilightEffect", is_kind<TwilightEffect>, {"EF_TWILIGHT1", "EF_TWILIGHT2", "EF_TWILIGHT3"}},
      {"WaterfallEffect",
       is_kind<WaterfallEffect>,
       {"EF_WATERFALL", "EF_WATERFALL_90", "EF_WATERFALL_SMALL", "EF_WATERFALL_SMALL_90",
        "EF_WATERFALL_T2", "EF_WATERFALL_T2_90", "EF_WATERFALL_SMALL_T2",
        "EF_WATERFALL_SMALL_T2_90", "EF_BLUEFALL", "EF_BLUEFALL_90", "EF_FASTBLUEFALL",
        "EF_FASTBLUEFALL_90"}},
      {"WindEffect", is_kind<WindEffect>, {"EF_WIND"}},
      {"WinkEffect", is_kind<WinkEffect>, {"EF_FVOICE", "EF_WINK"}},
      {"HitEffect", is_kind<HitEffect>, {"EF_HIT1", "EF_HIT3", "EF_HIT4"}},
      {"TeihitEffect", is_kind<TeihitEffect>, {"EF_TEIHIT1", "EF_TEIHIT1X", "EF_TEIHIT3"}},
      {"TeiHit2Effect", is_kind<TeiHit2Effect>, {"EF_TEIHIT2", "EF_BACKSTAP"}},
      {"SmaEffect", is_kind<SmaEffect>, {"EF_SMA", "EF_STIN3"}},
      {"Sma2Effect", is_kind<Sma2Effect>, {"EF_SMA2"}},
      {"AttackEnergy2Effect", is_kind<AttackEnergy2Effect>, {"EF_ATTACKENERGY2"}},
      {"BlackDevilEffect", is_kind<BlackDevilEffect>, {"EF_BLACKDEVIL"}},
      {"PokjukEffect", is_kind<PokjukEffect>, {"EF_POKJUK"}},
      {"StormgustEffect", is_kind<StormgustEffect>, {"EF_STORMGUST"}},
      {"HeavensDriveEffect", is_kind<HeavensDriveEffect>, {"EF_HEAVENSDRIVE"}},
      {"ElectricEffect", is_kind<ElectricEffect>, {"EF_ELECTRIC", "EF_ELECTRIC2"}},
      {"CloudProjectileEffect",
       is_kind<CloudProjectileEffect>,
       {"EF_SHIELDBOOMERANG", "EF_TANJI", "EF_TANJI2", "EF_SHIELDBOOMERANG2", "EF_SHIELDBOOMERANG3",
        "EF_ALATTACK1", "EF_ALATTACK2", "EF_ALATTACK3", "EF_ALATTACK4"}},
      {"LinelinkEffect", is_kind<LinelinkEffect>, {"EF_LINELINK", "EF_LINELINK2", "EF_LINELINK3"}},
      {"SpraypondEffect", is_kind<SpraypondEffect>, {"EF_SPRAYPOND"}},
      {"WarpEffect", is_kind<WarpEffect>, {"EF_WARP"}},
      {"WarpZoneEffect", is_kind<WarpZoneEffect>, {"EF_WARPZONE", "EF_WARPZONE2"}},
      {"ColorpaperEffect", is_kind<ColorpaperEffect>, {"EF_COLORPAPER"}},
      {"BubbleDropEffect", is_kind<BubbleDropEffect>, {"EF_BUBBLE_DROP"}},
      {"PortalEffect", is_kind<PortalEffect>, {"EF_PORTAL"}},
      {"ExitEffect", is_kind<ExitEffect>, {"EF_EXIT"}},
      {"PortalWindEffect",
       is_kind<PortalWindEffect>,
       {"EF_PORTAL4", "EF_PORTAL5", "EF_MGDEF1", "EF_MGDEF2", "EF_MGDEF3", "EF_MGDEF4"}},
  };
  return rows;
}

// Identifiers left to the marker: the plain ones, then those that carry a
// name of their own.
const std::vector<std::string_view>& plain_placeholder_ids() {
  static const std::vector<std::string_view> ids = {"EF_STEAL",
                                                    "EF_HIDING",
                                                    "EF_PATTACK",
                                                    "EF_DETOXICATION",
                                                    "EF_STONECURSE",
                                                    "EF_FIREWALL",
                                                    "EF_LIGHTBOLT",
                                                    "EF_AQUA",
                                                    "EF_SIGNUM",
                                                    "EF_ANGELUS",
                                                    "EF_SMOKE",
                                                    "EF_FIREFLY",
                                                    "EF_TORCH",
                                                    "EF_FIREHIT",
                                                    "EF_WINDHIT",
                                                    "EF_POISONHIT",
                                                    "EF_ARROWSHOT",
                                                    "EF_INVENOM",
                                                    "EF_CURE",
                                                    "EF_PROVOKE",
                                                    "EF_MVP",
                                                    "EF_SKIDTRAP",
                                                    "EF_BRANDISHSPEAR",
                                                    "EF_GLORIA",
                                                    "EF_MAGNIFICAT",
                                                    "EF_RESURRECTION",
                                                    "EF_RECOVERY",
                                                    "EF_SANCTUARY",
                                                    "EF_IMPOSITIO",
                                                    "EF_LEXAETERNA",
                                                    "EF_LEXDIVINA",
                                                    "EF_SUFFRAGIUM",
                                                    "EF_LORD",
                                                    "EF_BENEDICTIO",
                                                    "EF_METEORSTORM",
                                                    "EF_QUAGMIRE",
                                                    "EF_FIREPILLAR",
                                                    "EF_FIREPILLARBOMB",
                                                    "EF_REPAIRWEAPON",
                                                    "EF_CRASHEARTH",
                                                    "EF_PERFECTION",
                                                    "EF_MAXPOWER",
                                                    "EF_BLASTMINE",
                                                    "EF_BLASTMINEBOMB",
                                                    "EF_CLAYMORE",
                                                    "EF_FREEZING",
                                                    "EF_BUBBLE",
                                                    "EF_GASPUSH",
                                                    "EF_SPRINGTRAP",
                                                    "EF_KYRIE",
                                                    "EF_MAGNUS",
                                                    "EF_CLOAKING",
                                                    "EF_VENOMDUST",
                                                    "EF_ENCHANTPOISON",
                                                    "EF_POISONREACT",
                                                    "EF_POISONREACT2",
                                                    "EF_SPLASHER",
                                                    "EF_AUTOCOUNTER",
                                                    "EF_FREEZE",
                                                    "EF_FREEZED",
                                                    "EF_ICECRASH",
                                                    "EF_SLOWPOISON",
                                                    "EF_SANDMAN",
                                                    "EF_PNEUMA",
                                                    "EF_SONICBLOW2",
                                                    "EF_BRANDISH2",
                                                    "EF_SHOCKWAVE",
                                                    "EF_SHOCKWAVEHIT",
                                                    "EF_EARTHHIT",
                                                    "EF_PIERCESELF",
                                                    "EF_BOWLINGSELF",
                                                    "EF_SPEARSTABSELF",
                                                    "EF_SPEARBMRSELF",
                                                    "EF_HOLYHIT",
                                                    "EF_CONCENTRATION",
                                                    "EF_REFINEOK",
                                                    "EF_REFINEFAIL",
                                                    "EF_JOBCHANGE",
                                                    "EF_LVUP",
                                                    "EF_JOBLVUP",
                                                    "EF_RAIN",
                                                    "EF_SNOW",
                                                    "EF_STATUS_STATE",
                                                    "EF_TAMINGSUCCESS",
                                                    "EF_TAMINGFAILED",
                                                    "EF_MENTALBREAK",
                                                    "EF_MAGICALATTHIT",
                                                    "EF_SUI_EXPLOSION",
                                                    "EF_SUICIDE",
                                                    "EF_COMBOATTACK1",
                                                    "EF_COMBOATTACK2",
                                                    "EF_COMBOATTACK3",
                                                    "EF_COMBOATTACK4",
                                                    "EF_COMBOATTACK5",
                                                    "EF_GUIDEDATTACK",
                                                    "EF_POISONATTACK",
                                                    "EF_SILENCEATTACK",
                                                    "EF_STUNATTACK",
                                                    "EF_PETRIFYATTACK",
                                                    "EF_SLEEPATTACK",
                                                    "EF_TELEKHIT",
                                                    "EF_PONG",
                                                    "EF_POTION1",
                                                    "EF_POTION2",
                                                    "EF_POTION3",
                                                    "EF_POTION4",
                                                    "EF_POTION5",
                                                    "EF_POTION6",
                                                    "EF_POTION7",
                                                    "EF_POTION8",
                                                    "EF_DARKBREATH",
                                                    "EF_DEFFENDER",
                                                    "EF_KEEPING",
                                                    "EF_SPELLBREAKER",
                                                    "EF_DISPELL",
                                                    "EF_FASTMOVE",
                                                    "EF_MAGICROD",
                                                    "EF_HOLYCROSS",
                                                    "EF_SHIELDCHARGE",
                                                    "EF_DEVOTION",
                                                    "EF_FLAMELAUNCHER",
                                                    "EF_FROSTWEAPON",
                                                    "EF_LIGHTNINGLOADER",
                                                    "EF_SEISMICWEAPON",
                                                    "EF_CHIMTO",
                                                    "EF_STEALCOIN",
                                                    "EF_STRIPWEAPON",
                                                    "EF_STRIPSHIELD",
                                                    "EF_STRIPARMOR",
                                                    "EF_STRIPHELM",
                                                    "EF_CHAINCOMBO",
                                                    "EF_TALK_FROSTJOKE",
                                                    "EF_TALK_SCREAM",
                                                    "EF_DEMONSTRATION",
                                                    "EF_PHARMACY_OK",
                                                    "EF_PHARMACY_FAIL",
                                                    "EF_LOUD",
                                                    "EF_MINI_TETRIS",
                                                    "EF_VALLENTINE",
                                                    "EF_VALLENTINE2",
                                                    "EF_ANGEL",
                                                    "EF_DEVIL",
                                                    "EF_MELTDOWN",
                                                    "EF_CARTBOOST",
                                                    "EF_SOULBURN",
                                                    "EF_SOULCHANGE",
                                                    "EF_AIRTEXTURE",
                                                    "EF_ASURABODY_MONSTER",
                                                    "EF_ASSUMPTIO2",
                                                    "EF_RUN",
                                                    "EF_STOPRUN",
                                                    "EF_NPC_STOP",
                                                    "EF_FLOWERCAST2",
                                                    "EF_FLOWERCAST3",
                                                    "EF_MOCHI",
                                                    "EF_LAMADAN",
                                                    "EF_EDP",
                                                    "EF_CASTSPIN",
                                                    "EF_SOULLIGHT",
                                                    "EF_MAPAE",
                                                    "EF_ITEMPOKJUK",
                                                    "EF_05VAL",
                                                    "EF_NIGHT",
                                                    "EF_ITEMFAST",
                                                    "EF_KV2YEAR",
                                                    "EF_SCREEN_QUAKE",
                                                    "EF_HFLIMOON1",
                                                    "EF_HFLIMOON2",
                                                    "EF_HFLIMOON3",
                                                    "EF_HO_UP",
                                                    "EF_HAMIDEFENCE",
                                                    "EF_HAMICASTLE",
                                                    "EF_HAMIBLOOD",
                                                    "EF_ITEM_THUNDER",
                                                    "EF_ITEM_CLOUD",
                                                    "EF_ITEM_CURSE",
                                                    "EF_ITEM_ZZZ",
                                                    "EF_ITEM_RAIN",
                                                    "EF_M01",
                                                    "EF_M03",
                                                    "EF_M04",
                                                    "EF_M05",
                                                    "EF_M06",
                                                    "EF_M07",
                                                    "EF_KAAHI",
                                                    "EF_FOOD01",
                                                    "EF_FOOD02",
                                                    "EF_FOOD03",
                                                    "EF_FOOD04",
                                                    "EF_FOOD05",
                                                    "EF_FOOD06",
                                                    "EF_FIREHIT2",
                                                    "EF_NPC_STOP2",
                                                    "EF_NPC_STOP2_DEL",
                                                    "EF_COOKING_OK",
                                                    "EF_COOKING_FAIL",
                                                    "EF_KIRIKAGE",
                                                    "EF_TATAMI",
                                                    "EF_KASUMIKIRI",
                                                    "EF_ISSEN",
                                                    "EF_KAEN",
                                                    "EF_BAKU",
                                                    "EF_HYOUSYOURAKU",
                                                    "EF_DESPERADO",
                                                    "EF_LIGHTNING_S",
                                                    "EF_BLIND_S",
                                                    "EF_POISON_S",
                                                    "EF_FREEZING_S",
                                                    "EF_FLARE_S",
                                                    "EF_RAPIDSHOWER",
                                                    "EF_MAGICALBULLET",
                                                    "EF_SPREADATTACK",
                                                    "EF_TRACKCASTING",
                                                    "EF_TRACKING",
                                                    "EF_TRIPLEACTION",
                                                    "EF_BULLSEYE",
                                                    "EF_UNDEADBODY_DEL",
                                                    "EF_NPC_EARTHQUAKE",
                                                    "EF_DRAGONFEAR",
                                                    "EF_WIDECONFUSE",
                                                    "EF_CRITICALWOUND",
                                                    "EF_MAPSPHERE",
                                                    "EF_POK_LOVE",
                                                    "EF_POK_WHITE",
                                                    "EF_POK_VALEN",
                                                    "EF_POK_BIRTH",
                                                    "EF_POK_CHRISTMAS",
                                                    "EF_MAP_MAGICZONE3",
                                                    "EF_MAP_MAGICZONE4",
                                                    "EF_FLOWERLEAF",
                                                    "EF_MAPSPHERE2",
                                                    "EF_AIRTEXTURE2",
                                                    "EF_AIRTEXTURE3",
                                                    "EF_AIRTEXTURE4",
                                                    "EF_CODE_EFFECT_BEGIN",
                                                    "EF_MAKEBLUR3",
                                                    "EF_MAKEBLUR4",
                                                    "EF_BLOOD_FLY",
                                                    "EF_HIT7",
                                                    "EF_TEIHIT1REVERSE",
                                                    "EF_TEIHIT2REVERSE",
                                                    "EF_MAKEBLUR5",
                                                    "EF_ENCHANTPOISON_FLOW",
                                                    "EF_ARROW_YELLOW",
                                                    "EF_ARROW_RED",
                                                    "EF_SIGHT3",
                                                    "EF_TEIHIT3REVERSE",
                                                    "EF_ENDURE_ZHAN",
                                                    "EF_ENDURE_SOU",
                                                    "EF_ENDURE_SHAN",
                                                    "EF_ENDURE_JING",
                                                    "EF_GREEN_POP",
                                                    "EF_ARROW_DOWN",
                                                    "EF_CODE_EFFECT_END",
                                                    "EF_PROCESS2_BEGIN",
                                                    "EF_PROCESS2_END",
                                                    "EF_FILE_EFFECT_BEGIN",
                                                    "EF_SHAKE",
                                                    "EF_LEVELUP",
                                                    "EF_JOBLEVELUP",
                                                    "EF_NPCDEAD",
                                                    "EF_CLAW_ATK",
                                                    "EF_SWORD_LIGHT",
                                                    "EF_RING4",
                                                    "EF_HIT8",
                                                    "EF_CAST_MAGIC_RED",
                                                    "EF_CAST_MAGIC_RED2",
                                                    "EF_CAST_MAGIC_BLUE",
                                                    "EF_CAST_MAGIC_BLUE2",
                                                    "EF_CAST_MAGIC_WHITE",
                                                    "EF_CAST_MAGIC_WHITE2",
                                                    "EF_CAST_MAGIC_YELLOW",
                                                    "EF_CAST_MAGIC_YELLOW2",
                                                    "EF_FLAMMULE",
                                                    "EF_BLINGLINE",
                                                    "EF_BLINGLINE2",
                                                    "EF_GROUNDIMAGE",
                                                    "EF_GROUNDIMAGE3",
                                                    "EF_GROUNDIMAGE5",
                                                    "EF_GROUNDIMAGE7",
                                                    "EF_GROUNDIMAGE9",
                                                    "EF_CODE2_EFFECT_BEGIN",
                                                    "EF_CASTFLOWER",
                                                    "EF_ROTATEFLOWER",
                                                    "EF_FLYUP",
                                                    "EF_ACTOR_COLOR",
                                                    "EF_LIGHT_SWORD",
                                                    "EF_LIGHT_BODY",
                                                    "EF_LIGHT_RIDE",
                                                    "EF_PRINT_FOOT",
                                                    "EF_COLOR_SWORD",
                                                    "EF_COLOR_BODY",
                                                    "EF_COLOR_RIDE",
                                                    "EF_MOVE_TO_SPRITE",
                                                    "EF_GET_ITEM",
                                                    "EF_LIGHT_ROLESHIELD",
                                                    "EF_LIGHT_HEAD1",
                                                    "EF_LIGHT_HEAD2",
                                                    "EF_LIGHT_HEAD3",
                                                    "EF_COLOR_HEAD1",
                                                    "EF_COLOR_HEAD2",
                                                    "EF_COLOR_HEAD3",
                                                    "EF_CODE_EFFECT_BEGIN2",
                                                    "EF_RIPPLE_YELLOW",
                                                    "EF_RIPPLE_BLACKK",
                                                    "EF_RIPPLE_WHITE",
                                                    "EF_RIPPLE_RED",
                                                    "EF_RIPPLE_PURPLE",
                                                    "EF_AGGREGATION_YELLOW",
                                                    "EF_AGGREGATION_BLACKK",
                                                    "EF_AGGREGATION_WHITE",
                                                    "EF_AGGREGATION_RED",
                                                    "EF_AGGREGATION_PURPLE",
                                                    "EF_CODE_EFFECT_END2",
                                                    "EF_TEST_EFFECT_BEGIN",
                                                    "EF_SELECTRING",
                                                    "EF_TESTEFFECT",
                                                    "EF_TESTBODYLIGHT",
                                                    "EF_ZOOM_IN",
                                                    "EF_ZOOM_OUT",
                                                    "EF_BLOW_LINE",
                                                    "EF_LIGHT_SHIELD",
                                                    "EF_TYPING",
                                                    "EF_MGATTACK1",
                                                    "EF_ALDEF2",
                                                    "EF_ALDEF3",
                                                    "EF_DECAGILITYBUF"};
  return ids;
}

const std::vector<std::string_view>& hybrid_placeholder_ids() {
  static const std::vector<std::string_view> ids = {"EF_COIN", "EF_THUNDERSTORM", "EF_ASPERSIO",
                                                    "EF_JOBLVUP50", "EF_HAPGYEOK"};
  return ids;
}

EffectId id_named(std::string_view name) {
  const auto id = EffectId::try_from_string(name);
  EXPECT_TRUE(id.has_value()) << name;
  return id.value_or(EffectId::Hit1);
}

const EffectEndpoints kPlacements[] = {
    endpoints::At{{4.0F, 0.0F, -6.0F}},
    endpoints::Between{{4.0F, 0.0F, -6.0F}, {30.0F, 2.0F, 12.0F}},
};

TEST(EffectFactoryKinds, EveryIdentifierOfTheKindTablesBuildsItsKind) {
  std::set<std::size_t> seen;
  for (const auto& row : kind_rows()) {
    for (const auto name : row.ids) {
      const EffectId id = id_named(name);
      EXPECT_TRUE(seen.insert(id.index()).second) << name << " listed twice";
      for (const auto& placement : kPlacements) {
        const auto effect = factory::make_effect(id, placement, std::nullopt, std::nullopt, 1500);
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_TRUE(row.matches(*effect)) << name << " should build " << row.kind;
        EXPECT_FALSE(effect->is_placeholder()) << name;
      }
    }
  }
  EXPECT_EQ(seen.size(), 491U);
  EXPECT_EQ(kind_rows().size(), 186U);
}

TEST(EffectFactoryKinds, PlaceholderIdentifiersBuildTheMarker) {
  for (const auto name : plain_placeholder_ids()) {
    const auto effect = factory::make_effect(id_named(name), kPlacements[0], std::nullopt,
                                             std::nullopt, std::nullopt);
    EXPECT_TRUE(is_kind<PlaceholderEffect>(*effect)) << name;
    EXPECT_FALSE(is_kind<HybridPlaceholderEffect>(*effect)) << name;
  }
  for (const auto name : hybrid_placeholder_ids()) {
    const auto effect = factory::make_effect(id_named(name), kPlacements[0], std::nullopt,
                                             std::nullopt, std::nullopt);
    EXPECT_TRUE(is_kind<HybridPlaceholderEffect>(*effect)) << name;
  }
  EXPECT_EQ(plain_placeholder_ids().size(), 327U);
  EXPECT_EQ(hybrid_placeholder_ids().size(), 5U);
}

// Every identifier is either a kind of its own or one of the markers, and
// the markers answer so through the interface.
TEST(EffectFactoryKinds, ExactlyTheListedIdentifiersAnswerAsPlaceholders) {
  std::set<std::size_t> expected;
  for (const auto name : plain_placeholder_ids()) expected.insert(id_named(name).index());
  for (const auto name : hybrid_placeholder_ids()) expected.insert(id_named(name).index());
  std::set<std::size_t> answered;
  for (std::size_t index = 0; index < EffectId::kCount; ++index) {
    const auto id = *EffectId::from_index(index);
    if (factory::make_effect(id, kPlacements[1], std::nullopt, std::nullopt, std::nullopt)
            ->is_placeholder())
      answered.insert(index);
  }
  EXPECT_EQ(answered, expected);
  EXPECT_EQ(answered.size(), 332U);
}

std::vector<harness::EffectFrameRecord> run_of(std::string_view name,
                                               const EffectEndpoints& placement) {
  auto effect = factory::make_effect(id_named(name), placement, std::nullopt, std::nullopt, 1500);
  return harness::run_effect_frames(*effect, harness::repeated_dt(120));
}

bool same_frame(const harness::EffectFrameRecord& a, const harness::EffectFrameRecord& b) {
  return a.finished == b.finished && a.draws.front == b.draws.front &&
         a.draws.behind == b.draws.behind && a.camera_shake == b.camera_shake && a.sfx == b.sfx &&
         a.number == b.number && a.body_action == b.body_action && a.str_overlay == b.str_overlay &&
         a.body_tint == b.body_tint && a.body_additive == b.body_additive &&
         a.body_edge_jitter == b.body_edge_jitter && a.body_weapon_light == b.body_weapon_light &&
         a.body_afterimage == b.body_afterimage && a.body_yaw == b.body_yaw &&
         a.body_scale == b.body_scale && a.body_vertical == b.body_vertical &&
         a.body_angle == b.body_angle && a.body_copies == b.body_copies;
}

// The first frame where two runs part, if any.
std::optional<std::size_t> first_difference(const std::vector<harness::EffectFrameRecord>& a,
                                            const std::vector<harness::EffectFrameRecord>& b) {
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (!same_frame(a[i], b[i])) return i;
  }
  return std::nullopt;
}

// Identifiers sharing an arm, or whose presets hold the same values, draw,
// ask and answer alike frame by frame.
TEST(EffectFactoryKinds, IdentifiersOfOneEffectRunAlike) {
  const std::vector<std::vector<std::string_view>> groups = {
      {"EF_HEAL3", "EF_SMDEF"},           {"EF_LEVEL99", "EF_LEVEL99_5"},
      {"EF_SMATK3", "EF_SMATK4"},         {"EF_MGDEF1", "EF_PORTAL4"},
      {"EF_SONICBLOW", "EF_OVERTHRUST"},  {"EF_DAMAGE1", "EF_DAMAGE1_2", "EF_RED_NUMBER"},
      {"EF_HITDARK", "EF_DARKATTACK"},    {"EF_COUPLECASTING", "EF_HOMUNCASTING"},
      {"EF_STORMKICK4", "EF_STORMKICK5"}, {"EF_PIERCEBODY", "EF_MEMORIZE", "EF_SHRINK"},
      {"EF_AURABLADE2", "EF_DA_SPACE"},   {"EF_LEVEL99_2", "EF_LEVEL99_6"},
  };
  for (const auto& placement : kPlacements) {
    for (const auto& group : groups) {
      const auto first = run_of(group.front(), placement);
      for (std::size_t i = 1; i < group.size(); ++i) {
        EXPECT_EQ(first_difference(first, run_of(group[i], placement)), std::nullopt)
            << group.front() << " and " << group[i];
      }
    }
  }
}

// Identifiers of one kind with presets of their own do not run alike.
TEST(EffectFactoryKinds, IdentifiersWithPresetsOfTheirOwnRunApart) {
  const std::pair<std::string_view, std::string_view> pairs[] = {
      {"EF_HITLINE", "EF_HITLINE2"},
      {"EF_HITLINE6", "EF_HITLINE7"},
      {"EF_BEGINASURA1", "EF_BEGINASURA7"},
      {"EF_TANJI", "EF_TANJI2"},
      {"EF_SHIELDBOOMERANG", "EF_SHIELDBOOMERANG2"},
      {"EF_SMA", "EF_STIN3"},
      {"EF_WARPZONE", "EF_WARPZONE2"},
      {"EF_MGDEF1", "EF_MGDEF2"},
      {"EF_DAMAGE1", "EF_DAMAGE1_3"},
  };
  for (const auto& [a, b] : pairs) {
    EXPECT_NE(first_difference(run_of(a, kPlacements[1]), run_of(b, kPlacements[1])), std::nullopt)
        << a << " and " << b;
  }
}

// The boomerang spray converges on the target (flown at its own lift), which for a single point is
// the point itself.
TEST(EffectFactoryKinds, BoomerangSprayGathersAtTheTarget) {
  const auto& at = std::get<endpoints::At>(kPlacements[0]);
  const auto& between = std::get<endpoints::Between>(kPlacements[1]);
  const std::pair<const EffectEndpoints*, Float3> cases[] = {{&kPlacements[0], at.origin},
                                                             {&kPlacements[1], between.target}};
  for (const auto& [placement, expected] : cases) {
    const auto effect = factory::make_effect(EffectId::Shieldboomerang3, *placement, std::nullopt,
                                             std::nullopt, std::nullopt);
    const auto* spray = dynamic_cast<const CloudProjectileEffect*>(effect.get());
    ASSERT_NE(spray, nullptr);
    ASSERT_FALSE(spray->projectiles().empty());
    for (const auto& projectile : spray->projectiles()) {
      EXPECT_EQ(projectile.target()[0], expected[0]);
      EXPECT_EQ(projectile.target()[2], expected[2]);
    }
  }
}

// A fireball at one point stays there; between two it flies.
TEST(EffectFactoryKinds, FireballFliesOnlyBetweenTwoPoints) {
  const auto at = factory::make_effect(EffectId::Fireball, kPlacements[0], std::nullopt,
                                       std::nullopt, std::nullopt);
  const auto between = factory::make_effect(EffectId::Fireball, kPlacements[1], std::nullopt,
                                            std::nullopt, std::nullopt);
  EXPECT_FALSE(dynamic_cast<const FireballEffect&>(*at).travels());
  EXPECT_TRUE(dynamic_cast<const FireballEffect&>(*between).travels());
}

// A texture name may list alternatives joined by "|"; drawing takes the
// first one it has.
bool any_alternative_preloaded(const std::set<std::string>& textures, std::string_view name) {
  while (true) {
    const auto bar = name.find('|');
    if (textures.contains(effect_texture_path(name.substr(0, bar)))) return true;
    if (bar == std::string_view::npos) return false;
    name.remove_prefix(bar + 1);
  }
}

// Everything an effect draws is loaded with the map: every texture it names
// (or one of its alternatives) is among the effect textures, every sprite among the effect sprites.
TEST(EffectFactoryKinds, EveryDrawnAssetIsPreloaded) {
  const auto texture_list = effect_texture_paths();
  const std::set<std::string> textures(texture_list.begin(), texture_list.end());
  std::set<std::string_view> sprites;
  for (const auto path : custom_effect_sprite_paths()) sprites.insert(path);
  for (const auto path : effect_spr_paths()) sprites.insert(path);
  std::set<std::string> missing;
  const auto check = [&](const EffectPrimitiveDraw& draw, std::string_view name) {
    std::visit(
        [&](const auto& d) {
          if constexpr (requires { d.texture; }) {
            const std::string_view texture = d.texture;
            if (!texture.empty() && !any_alternative_preloaded(textures, texture)) {
              missing.insert(std::string(name) + " texture " + std::string(texture));
            }
          }
          if constexpr (requires { d.sprite; }) {
            const std::string_view sprite = d.sprite;
            if (!sprite.empty() && !sprites.contains(sprite)) {
              missing.insert(std::string(name) + " sprite " + std::string(sprite));
            }
          }
        },
        draw);
  };
  for (std::size_t index = 0; index < EffectId::kCount; ++index) {
    const auto id = *EffectId::from_index(index);
    for (const auto& placement : kPlacements) {
      auto effect = factory::make_effect(id, placement, std::nullopt, std::nullopt, 2000);
      for (const auto& frame : harness::run_effect_frames(*effect, harness::repeated_dt(120))) {
        for (const auto& draw : frame.draws.front) check(draw, id.as_str());
        for (const auto& draw : frame.draws.behind) check(draw, id.as_str());
      }
    }
  }
  EXPECT_TRUE(missing.empty()) << [&] {
    std::string all;
    for (const auto& line : missing) all += line + "\n";
    return all;
  }();
}

// The holder's lifetime of an identifier is the one its kind is told with.
TEST(EffectFactoryKinds, HolderLifetimesMatchTheirKinds) {
  const std::pair<std::string_view, std::uint32_t> rows[] = {
      {"EF_HIT1", 500},
      {"EF_HIT3", 500},
      {"EF_HIT4", 500},
      {"EF_COLDHIT", 550},
      {"EF_SPEARBMR", 450},
      {"EF_STOPEFFECT", 359},
      {"EF_KAIZEL", 450},
      {"EF_TEIHIT2", 3000},
      {"EF_BACKSTAP", 3000},
      {"EF_SMA", 3666},
      {"EF_STIN3", 2666},
      {"EF_SMA2", 2000},
      {"EF_BLACKDEVIL", 2000},
      {"EF_ATTACKENERGY", 3000},
      {"EF_ATTACKENERGY2", 1000},
      {"EF_HALFSPHERE", 3000},
      {"EF_CARTREVOLUTION", 5000},
      {"EF_POKJUK", 15350},
      {"EF_POKJUK_SOUND", 4294967295U},
      {"EF_STORMGUST", 3583},
      {"EF_YUFITEL", 333},
      {"EF_LOCKON", 3333},
      {"EF_ELECTRIC", 3000},
      {"EF_ELECTRIC2", 1500},
      {"EF_HEAVENSDRIVE", 5000},
      {"EF_GRANDCROSS", 1833},
      {"EF_LINELINK", 999990},
      {"EF_LINELINK2", 2000},
      {"EF_ALATTACK1", 3000},
      {"EF_ALATTACK2", 3000},
      {"EF_ALATTACK3", 3000},
      {"EF_ALATTACK4", 3000},
      {"EF_BANJJAKII", 2083},
      {"EF_BOTTOM_BASILICA", 299990},
      {"EF_BUBBLE_DROP", 1266},
      {"EF_COLORPAPER", 15000},
      {"EF_DELUGE", 1833},
      {"EF_ENTRY", 916},
      {"EF_EXIT", 2500},
      {"EF_FORESTLIGHT", 600000},
      {"EF_FORESTLIGHT2", 600000},
      {"EF_FORESTLIGHT3", 600000},
      {"EF_FORESTLIGHT4", 600000},
      {"EF_GANBANTEIN", 1000},
      {"EF_GLASSWALL", 99990},
      {"EF_GLASSWALL2", 99990},
      {"EF_GRAVITATION", 299990},
      {"EF_GUMGANG3", 1000},
      {"EF_ITEM_LIGHT", 3000},
      {"EF_LANDPROTECTOR", 1833},
      {"EF_LINELINK3", 4294967295U},
      {"EF_MGDEF1", 2000},
      {"EF_MGDEF2", 2000},
      {"EF_MGDEF3", 2000},
      {"EF_MGDEF4", 2000},
      {"EF_PORTAL", 99990},
      {"EF_PORTAL4", 2000},
      {"EF_PORTAL5", 2000},
      {"EF_SHIELDBOOMERANG", 3000},
      {"EF_SHIELDBOOMERANG2", 3000},
      {"EF_SHIELDBOOMERANG3", 3000},
      {"EF_SPRAYPOND", 2666},
      {"EF_TANJI", 3000},
      {"EF_TANJI2", 3000},
      {"EF_TELEPORTATION", 1000},
      {"EF_VIOLENTGALE", 1833},
      {"EF_VOLCANO", 1833},
      {"EF_WARP", 2666},
      {"EF_WARPZONE", 2500},
      {"EF_WARPZONE2", 4294967295U},
  };
  for (const auto& [name, lifetime_ms] : rows) {
    EXPECT_EQ(table::custom_duration_ms(id_named(name)), lifetime_ms) << name;
  }
}

}  // namespace
}  // namespace kelvanor::effects::factory_kinds_test
