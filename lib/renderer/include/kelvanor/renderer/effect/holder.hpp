// The holder of every live visual effect. Once a frame the client core
// hands it the effect queue: it drops the effects of despawned keys, turns
// each spawn request into a held effect (a procedural effect object, an
// effect-animation file, a sprite effect or a sprite burst), advances them
// all and collects what they ask of the client: sounds, camera shake and
// damage numbers. Between frames it answers for one unit's body (modifiers,
// forced action, afterimages, red flash), and at draw time it hands the
// bursts' particles to the frame composition.
//
// Threads: main thread only; no locks.
// Failure: nothing here fails. Requests it cannot build are dropped (a
// trace line with the effects switch on); unknown units fall back to the
// origin or skip what needs them.
#pragma once

#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/effects/factory.hpp>
#include <kelvanor/effects/sfx.hpp>
#include <kelvanor/effects/table.hpp>
#include <kelvanor/formats/sprite_animation.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kelvanor::renderer::effect {

// Body modifiers of one unit, with the values that change nothing.
struct BodyChannels {
  // Ghost copies, in the order of the effects that asked for them.
  std::vector<effects::BodyCopy> copies;
  // Pixels added to the top, bottom, left and right edges of the body.
  std::array<float, 4> edge_jitter{0.0F, 0.0F, 0.0F, 0.0F};
  // Multiplies every vertex colour by the bytes / 255.
  std::optional<std::array<std::uint8_t, 3>> tint;
  // Multiplies every colour at the very end, copies included.
  std::array<float, 3> light{1.0F, 1.0F, 1.0F};
  float scale = 1.0F;
  // Radians; turns the view by the nearest whole number of eighths.
  float yaw = 0.0F;
  // Multiplies every vertex alpha.
  float vertical_factor = 1.0F;
  // Pixels the body is drawn higher.
  float vertical_offset = 0.0F;
  // Radians about the centre of the body's bounds.
  float angle = 0.0F;
  // Squashes or stretches the body about its (raised) anchor line.
  float vertical_third = 1.0F;
  // Multiplies every copy's outline.
  float extra_factor = 1.0F;
  bool additive = false;
  // 1 draws the weapon again additively; another non-zero value draws it
  // additively once.
  std::uint8_t weapon_light = 0;
};

// A ghost of a unit's sprite left behind while it moves: the frame it
// showed, where it stood, and how visible it still is.
struct AfterimageSnapshot {
  // The unit's animation with the frame of the ghost.
  formats::act::SpriteAnimationState state;
  // The unit's fractional cell position.
  std::array<float, 2> cell{0.0F, 0.0F};
  // Where the unit stood on screen when the ghost was left.
  std::array<float, 2> screen{0.0F, 0.0F};
  std::uint32_t unit_id = 0;
  float depth = 0.0F;
  float scale = 1.0F;
  // Remaining alpha; the ghost goes once it is no longer above 0.
  float alpha = 1.0F;
  // Alpha lost per second.
  float fade_per_second = 0.0F;
  bool view_relative = true;
  std::uint8_t view_direction = 0;
  std::uint8_t head_direction = 0;
  std::array<std::uint8_t, 3> color{255, 255, 255};
};

// Where the holder's effects come from: the effect tables, the factory of
// procedural effects and the sound cues. The defaults are the effect
// system's own; tests put in their own entries and kinds.
class EffectSource {
 public:
  EffectSource() = default;
  EffectSource(const EffectSource&) = default;
  EffectSource& operator=(const EffectSource&) = default;
  virtual ~EffectSource() = default;

  [[nodiscard]] virtual std::optional<effects::table::EffectEntry> effect_entry(
      models::enums::EffectId id);
  [[nodiscard]] virtual std::unique_ptr<effects::Effect> make_effect(
      models::enums::EffectId id, const effects::EffectEndpoints& endpoints,
      std::optional<std::uint8_t> count, std::optional<std::pair<float, float>> size,
      std::optional<std::uint32_t> duration_ms);
  [[nodiscard]] virtual std::uint32_t custom_duration_ms(models::enums::EffectId id);
  [[nodiscard]] virtual std::span<const effects::sfx::SfxCue> effect_sound(
      models::enums::EffectId id);
  virtual void emit(std::span<const effects::sfx::SfxCue> cues, std::int32_t prev, std::int32_t cur,
                    std::uint32_t& rng, std::array<float, 3> position,
                    std::vector<effects::SfxEmission>& out);
  [[nodiscard]] virtual std::string_view str_variant(models::enums::EffectId id,
                                                     std::uint64_t counter);
};

// The random numbers of the sprite bursts: splitmix64, low 32 bits. The
// client seeds it from the monotonic clock and the thread, so particles
// differ from run to run; tests seed it fixed.
class BurstRng {
 public:
  explicit BurstRng(std::uint64_t seed) : state_(seed) {}
  [[nodiscard]] static BurstRng from_clock();
  std::uint32_t next_u32();

 private:
  std::uint64_t state_;
};

// A uniformly drawn 32-bit number.
std::uint32_t rand_u32(BurstRng& rng);
// `lo` when `lo >= hi`, else a value in [lo, hi).
float rand_range(BurstRng& rng, float lo, float hi);
// A whole number of frames in [lo, hi]; `lo` when `hi <= lo`.
float rand_period_frames(BurstRng& rng, std::uint32_t lo, std::uint32_t hi);

// One live particle of a burst. Angles are degrees, velocity world units
// per second.
struct BurstParticleSim {
  std::uint64_t next_keyframe = 0;  // index of the next alpha keyframe to apply
  std::array<float, 3> position{0.0F, 0.0F, 0.0F};
  std::array<float, 3> velocity{0.0F, 0.0F, 0.0F};
  float age = 0.0F;   // seconds
  float life = 0.0F;  // seconds
  float age_frames = 0.0F;
  float heading = 0.0F;           // azimuth, in [0, 360) after a change
  float elevation = 0.0F;         // polar angle from +y, in [0, 360) after a change
  float wander_countdown = 0.0F;  // frames until the next change of direction
  std::uint32_t wander_count = 0;
  // The blink value, its change per frame and its upper bound.
  float value = 0.0F;
  float rate = 0.0F;
  float target = 1.0F;
};

// A sprite burst: groups of particles emitted from its anchor, once or at
// the emitter's period, each moving, wandering, blinking and dying on its
// own. The burst itself never finishes; its held effect's lifetime ends it.
struct BurstPayload {
  std::string sprite;
  std::vector<BurstParticleSim> particles;
  // The emitter as the table gives it, with its size times the request's
  // scale; its sprite path is kept above.
  effects::table::entry::Particle emitter;
  float spawn_accumulator = 0.0F;  // seconds since the last repeated group
  bool started = false;
};

// Appends one group of particles at `origin`.
void spawn_burst(BurstPayload& burst, std::array<float, 3> origin, BurstRng& rng);

// Where an attachment is this frame: the stored point of a world position
// or trail (its start), else the first unit's position; none for an
// unknown unit.
[[nodiscard]] std::optional<std::array<float, 3>> resolve_position(
    const effects::Attach& attach,
    const std::function<std::optional<std::array<float, 3>>(std::uint32_t)>& position_of);

// One frame of a burst: the first group on its first frame, every particle
// stepped (the dead dropped, in order), then the repeated groups due.
void update_burst(
    BurstPayload& burst, const effects::Attach& attach, float dt,
    std::optional<std::array<float, 3>> anchor,
    const std::function<std::optional<std::array<float, 3>>(std::uint32_t)>& position_of,
    BurstRng& rng);

// One particle as the frame composition draws it.
struct BurstParticle {
  // The blink value when the emitter has alpha keyframes.
  std::optional<float> alpha;
  std::array<float, 3> position{0.0F, 0.0F, 0.0F};
  float age = 0.0F;   // seconds
  float life = 0.0F;  // seconds
};

struct SprBurstSnapshot {
  std::string sprite;
  std::vector<BurstParticle> particles;
  float size = 1.0F;
  float base_alpha = 1.0F;
  float frame_delay = 1.0F;
  std::uint8_t shrink = 0;
  std::uint8_t twinkle = 0;
};

// A sprite effect as one frame sees it.
struct SprSnapshot {
  std::string sprite;
  std::array<float, 4> color{1.0F, 1.0F, 1.0F, 1.0F};
  std::uint64_t action = 0;
  // Pixels the layers are moved by.
  std::array<std::int32_t, 2> offset{0, 0};
  // The anchor with the definition's height offset added to y.
  std::array<float, 3> position{0.0F, 0.0F, 0.0F};
  float elapsed = 0.0F;  // seconds
  float scale = 1.0F;
  // Frames of 1/60 s per animation frame.
  float frame_delay = 1.0F;
  std::uint8_t loop = 0;
  std::uint8_t on_top = 0;
  // The definition's blending: added to what lies behind, else alpha-blended.
  std::uint8_t additive = 0;
};

// An effect-animation (STR) file as one frame sees it.
struct StrSnapshot {
  std::string name;
  std::array<float, 3> position{0.0F, 0.0F, 0.0F};
  float elapsed = 0.0F;  // seconds
  bool loop = false;
};

// A procedural effect object.
struct CodePayload {
  std::unique_ptr<effects::Effect> effect;
};
// An effect-animation file by its base name.
struct StrPayload {
  std::string name;
  bool looping = false;
};
// A sprite effect: its definition with the scale times the request's.
struct SprPayload {
  std::string sprite;
  effects::table::entry::SprDef def;
};

using HeldPayload = std::variant<CodePayload, StrPayload, SprPayload, BurstPayload>;

struct HeldEffect {
  HeldPayload payload;
  std::optional<std::uint32_t> key;
  std::span<const effects::sfx::SfxCue> sound_cues;
  effects::Attach attach;
  float elapsed = 0.0F;   // seconds
  float lifetime = 0.0F;  // seconds; infinity for an effect that lives until removed
  std::int32_t last_cue_frame = -1;
  std::uint32_t seed = 1;  // the sound cues' random state; never 0
  models::enums::EffectId id = models::enums::EffectId::Hit1;
};

class EffectHolder {
 public:
  // A unit's world point (x, height, z), or its facing in radians; none for
  // an unknown unit.
  using PositionLookup = std::function<std::optional<std::array<float, 3>>(std::uint32_t)>;
  using FacingLookup = std::function<std::optional<float>(std::uint32_t)>;

  struct Shake {
    float amplitude = 0.0F;
    float elapsed = 0.0F;   // seconds
    float duration = 0.0F;  // seconds; 0 is no shake
  };

  // The effect system's tables and factory, and a clock-seeded burst
  // generator.
  EffectHolder();
  explicit EffectHolder(std::shared_ptr<EffectSource> source);
  EffectHolder(std::shared_ptr<EffectSource> source, BurstRng burst_rng);

  // --- the frame: queued spawns in, one step, and what the frame reads
  // back (camera shake, STR names, number requests, sounds) ---

  // Drops the effects of every despawned key, then builds every queued
  // request in order; the queue is left empty. The lookup places the
  // procedural effects of units at their spawn.
  void drain_queue(effects::EffectQueue& queue, const PositionLookup& position_of);
  // Advances every held effect by `context.dt`, drops the finished ones
  // (the rest keep their order), applies their camera shakes and ages the
  // afterimages.
  void update(const effects::FrameContext& context, const FacingLookup& facing_of,
              const PositionLookup& position_of);
  // The camera offset of the running shake; it changes once per 1/60 s.
  [[nodiscard]] std::array<float, 3> camera_shake_offset() const;
  // The STR files the live effects need, sorted by bytes, each once.
  [[nodiscard]] std::vector<std::string> live_str_names() const;
  // The numbers the unit-attached procedural effects ask for, in holder
  // order, with the unit id.
  [[nodiscard]] std::vector<std::pair<std::uint32_t, effects::NumberRequest>>
  drain_number_requests();
  // The sounds emitted since the last call, in order; the list is left empty.
  [[nodiscard]] std::vector<effects::SfxEmission> take_pending_sounds() {
    return std::exchange(pending_sounds_, {});
  }

  // --- one unit's body ---

  // The body modifiers of the unit's effects, folded in holder order.
  [[nodiscard]] BodyChannels body_channels_for_entity(std::uint32_t unit_id) const;
  // The first (oldest) action one of the unit's effects forces; taken once.
  [[nodiscard]] std::optional<effects::BodyAction> take_body_action_for_entity(
      std::uint32_t unit_id);
  // The afterimage settings of the unit's newest effect that leaves them.
  [[nodiscard]] std::optional<effects::AfterimageParams> afterimage_params_for_entity(
      std::uint32_t unit_id) const;
  // Whether an effect on the unit flashes its body red.
  [[nodiscard]] bool has_red_body_flash(std::uint32_t unit_id) const;

  void push_afterimage(AfterimageSnapshot snapshot) { afterimages_.push_back(std::move(snapshot)); }
  // The unit's ghosts, oldest first.
  [[nodiscard]] std::vector<AfterimageSnapshot> afterimages_for_entity(std::uint32_t unit_id) const;
  [[nodiscard]] const std::vector<AfterimageSnapshot>& afterimages() const { return afterimages_; }
  // Every ghost loses its fade rate times `dt` seconds of alpha; those no
  // longer above 0 go, the rest keep their order. Part of each update.
  void age_afterimages(float dt);

  // --- removal and placement ---

  // Removals by key and by unit are recorded and carried out together, in
  // one pass over the live effects, before anything reads them again: a
  // flood of units leaving costs one pass a frame, not one per unit.
  void despawn_by_key(std::uint32_t key);
  // Removes the live effects of `id` attached to the unit.
  void despawn_effect_on_entity(models::enums::EffectId id, std::uint32_t unit_id);
  // Removes the effects attached to the unit; those flying from it or
  // linked to it stay.
  void remove_entity_effects(std::uint32_t unit_id);
  // Removes every effect, the shake, the afterimages and the pending
  // sounds; the spawn counter and the ground sampler stay.
  void clear();
  // Puts the effects of `key` at a world point; false when none has it.
  bool reposition_by_key(std::uint32_t key, std::array<float, 3> position);
  // The map's ground height, given to the procedural effects built from now
  // on; null for none.
  void set_ground_sampler(std::shared_ptr<const effects::GroundSampler> sampler) {
    ground_sampler_ = std::move(sampler);
  }

  // --- what the frame composition reads ---

  [[nodiscard]] std::size_t custom_count() const;
  // One snapshot per burst, in holder order; a burst on a unit that is not
  // known this frame is left out.
  [[nodiscard]] std::vector<SprBurstSnapshot> collect_spr_burst_emitters(
      const PositionLookup& position_of) const;
  // One snapshot per sprite effect, in holder order; one on a unit that is
  // not known this frame is left out.
  [[nodiscard]] std::vector<SprSnapshot> collect_spr_emitters(
      const PositionLookup& position_of) const;
  // One snapshot per effect-animation effect and per procedural effect
  // that asks for an STR overlay (never looping), in holder order; one on
  // a unit that is not known this frame is left out.
  [[nodiscard]] std::vector<StrSnapshot> collect_str_emitters(
      const PositionLookup& position_of) const;
  // The held effects in spawn order.
  [[nodiscard]] const std::vector<HeldEffect>& effects() const {
    apply_removals();
    return effects_;
  }
  // The units and keys recorded for the next removal pass; emptied by it
  // and by `clear()`.
  [[nodiscard]] std::size_t pending_removals() const {
    return removed_units_.size() + removed_keys_.size();
  }
  // Past this many recorded removals the pass runs at once, so that the
  // records stay small whatever arrives between two frames.
  static constexpr std::size_t kMaxPendingRemovals = 4096;
  // The most live effects: above what the units in view wear at their own
  // bounds, so that only a server showing ever new effects that last
  // reaches it. Past it a new effect is not built (one warning for the
  // holder's lifetime).
  static constexpr std::size_t kMaxEffects = 32'768;
  [[nodiscard]] Shake shake() const { return shake_; }
  // How many effects have been built so far.
  [[nodiscard]] std::uint64_t spawn_counter() const { return spawn_counter_; }

 private:
  void spawn(effects::SpawnRequest request, const PositionLookup& position_of);
  // Drops the effects of the recorded units and keys in one pass.
  void apply_removals() const;
  // The places in `effects_` of the effects on the unit and of the links it
  // casts, in holder order: a unit's questions in a frame read its own
  // effects, not every live one.
  [[nodiscard]] std::span<const std::pair<std::uint32_t, std::uint32_t>> effects_of(
      std::uint32_t unit_id) const;
  void request_shake(float amplitude, std::uint32_t duration_ms);

  std::shared_ptr<EffectSource> source_;
  BurstRng burst_rng_;
  // Recorded removals are carried out by the readers too, hence mutable
  // (main thread only, like everything here).
  mutable std::vector<HeldEffect> effects_;
  // (unit, place) of each effect on a unit or link from one, by unit then
  // place; made again at the first lookup after `effects_` changed (its
  // storage kept between frames).
  mutable std::vector<std::pair<std::uint32_t, std::uint32_t>> by_unit_;
  mutable bool by_unit_stale_ = true;
  mutable common::ServerKeyedSet<std::uint32_t> removed_units_;
  mutable common::ServerKeyedSet<std::uint32_t> removed_keys_;
  std::vector<AfterimageSnapshot> afterimages_;
  std::vector<effects::SfxEmission> pending_sounds_;
  std::uint64_t spawn_counter_ = 0;
  std::shared_ptr<const effects::GroundSampler> ground_sampler_;
  Shake shake_;
  // The warning that `kMaxEffects` was reached was logged.
  bool bound_reported_ = false;
};

}  // namespace kelvanor::renderer::effect
