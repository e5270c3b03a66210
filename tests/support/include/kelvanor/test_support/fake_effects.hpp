// Fake effect kinds and a fake effect source for the effect holder: a test
// registers entries and kinds by identifier, hands the source to an
// `EffectHolder`, and reads or changes what each built effect answers
// through the state it shares with the test.
// Test-only; main thread.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/factory.hpp>
#include <kelvanor/effects/sfx.hpp>
#include <kelvanor/effects/table.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include <kelvanor/renderer/effect/holder.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelvanor::test_support {

// What one fake effect answers, and what the holder last gave it.
struct FakeEffectState {
  // Given by the holder.
  int updates = 0;
  std::optional<effects::FrameContext> last_context;
  std::optional<std::array<float, 3>> position;
  std::optional<std::pair<std::array<float, 3>, std::array<float, 3>>> link;
  std::shared_ptr<const effects::GroundSampler> sampler;
  effects::EffectEndpoints endpoints;
  std::optional<effects::EffectView> last_view;

  // Answered by the effect.
  // Pushed to the front and to the behind list at each `collect_draws`.
  std::vector<effects::EffectPrimitiveDraw> front_draws;
  std::vector<effects::EffectPrimitiveDraw> behind_draws;
  bool finished = false;
  std::optional<std::string> str_overlay;
  std::optional<std::array<std::uint8_t, 3>> tint;
  bool additive = false;
  std::deque<std::string> sounds;  // one handed out per `take_sfx_request`
  std::optional<effects::NumberRequest> number;
  std::optional<effects::CameraShake> shake;
  std::optional<std::array<float, 4>> edge_jitter;
  std::uint8_t weapon_light = 0;
  std::optional<effects::AfterimageParams> afterimage;
  std::optional<float> yaw;
  std::optional<float> scale;
  std::optional<effects::BodyAction> action;
  std::optional<effects::BodyVertical> vertical;
  std::optional<float> angle;
  std::optional<std::vector<effects::BodyCopy>> copies;
};

class FakeEffect : public effects::Effect {
 public:
  explicit FakeEffect(std::shared_ptr<FakeEffectState> state) : state_(std::move(state)) {}

  bool update(const effects::FrameContext& context) override {
    ++state_->updates;
    state_->last_context = context;
    return state_->finished;
  }
  void collect_draws(effects::EffectDrawList& list,
                     const effects::EffectView& view) const override {
    state_->last_view = view;
    for (const auto& draw : state_->front_draws) list.push(draw);
    for (const auto& draw : state_->behind_draws) list.push_behind(draw);
  }
  void set_ground_sampler(std::shared_ptr<const effects::GroundSampler> sampler) override {
    state_->sampler = std::move(sampler);
  }
  void set_link_endpoints(std::array<float, 3> from, std::array<float, 3> to) override {
    state_->link = std::pair{from, to};
  }
  void set_position(std::array<float, 3> position) override { state_->position = position; }
  std::optional<std::string> str_overlay() const override { return state_->str_overlay; }
  std::optional<std::array<std::uint8_t, 3>> body_tint() const override { return state_->tint; }
  bool body_additive() const override { return state_->additive; }
  std::optional<std::string> take_sfx_request() override {
    if (state_->sounds.empty()) return std::nullopt;
    auto wave = std::move(state_->sounds.front());
    state_->sounds.pop_front();
    return wave;
  }
  std::optional<effects::NumberRequest> take_number_request() override {
    return std::exchange(state_->number, std::nullopt);
  }
  std::optional<effects::CameraShake> take_camera_shake() override {
    return std::exchange(state_->shake, std::nullopt);
  }
  std::optional<std::array<float, 4>> body_edge_jitter() const override {
    return state_->edge_jitter;
  }
  std::uint8_t body_weapon_light() const override { return state_->weapon_light; }
  std::optional<effects::AfterimageParams> body_afterimage() const override {
    return state_->afterimage;
  }
  std::optional<float> body_yaw() const override { return state_->yaw; }
  std::optional<float> body_scale() const override { return state_->scale; }
  std::optional<effects::BodyAction> take_body_action() override {
    return std::exchange(state_->action, std::nullopt);
  }
  std::optional<effects::BodyVertical> body_vertical() const override { return state_->vertical; }
  std::optional<float> body_angle() const override { return state_->angle; }
  std::optional<std::vector<effects::BodyCopy>> body_copies() const override {
    return state_->copies;
  }

 private:
  std::shared_ptr<FakeEffectState> state_;
};

// Entries, kinds and sound cues by identifier. Identifiers not registered
// have no entry.
class FakeEffectSource : public renderer::effect::EffectSource {
 public:
  using EffectId = models::enums::EffectId;

  // A procedural identifier whose effects are `FakeEffect`s; their states
  // land in `made[id]` in spawn order.
  void add_code_kind(EffectId id,
                     std::uint32_t custom_duration_ms = effects::table::kUntilDespawned) {
    entries[id] = effects::table::entry::Procedural{};
    code_kinds[id] = true;
    custom_durations[id] = custom_duration_ms;
  }
  // A procedural identifier the factory builds nothing for.
  void add_unbuilt_kind(EffectId id) {
    entries[id] = effects::table::entry::Procedural{};
    code_kinds[id] = false;
  }
  // Every state of the effects of `id` built so far.
  [[nodiscard]] const std::vector<std::shared_ptr<FakeEffectState>>& states(EffectId id) {
    return made[id];
  }

  std::optional<effects::table::EffectEntry> effect_entry(EffectId id) override {
    const auto it = entries.find(id);
    if (it == entries.end()) return std::nullopt;
    return it->second;
  }
  std::unique_ptr<effects::Effect> make_effect(EffectId id,
                                               const effects::EffectEndpoints& endpoints,
                                               std::optional<std::uint8_t>,
                                               std::optional<std::pair<float, float>>,
                                               std::optional<std::uint32_t>) override {
    const auto it = code_kinds.find(id);
    if (it == code_kinds.end() || !it->second) return nullptr;
    auto state = std::make_shared<FakeEffectState>();
    state->endpoints = endpoints;
    made[id].push_back(state);
    return std::make_unique<FakeEffect>(state);
  }
  std::uint32_t custom_duration_ms(EffectId id) override {
    const auto it = custom_durations.find(id);
    return it == custom_durations.end() ? 0 : it->second;
  }
  std::span<const effects::sfx::SfxCue> effect_sound(EffectId id) override {
    const auto it = cues.find(id);
    if (it == cues.end()) return {};
    return it->second;
  }
  // Fires each cue once its `frame` is crossed.
  void emit(std::span<const effects::sfx::SfxCue> fired, std::int32_t prev, std::int32_t cur,
            std::uint32_t&, std::array<float, 3> position,
            std::vector<effects::SfxEmission>& out) override {
    for (const auto& cue : fired) {
      if (prev < cue.frame && cue.frame <= cur) {
        out.push_back({std::string(cue.wave), cue.placement, position});
      }
    }
  }
  // The alias at `counter` modulo the list; records every counter asked with.
  std::string_view str_variant(EffectId id, std::uint64_t counter) override {
    variant_counters.push_back(counter);
    const auto it = str_aliases.find(id);
    if (it == str_aliases.end() || it->second.empty()) return {};
    return it->second[counter % it->second.size()];
  }

  std::unordered_map<EffectId, effects::table::EffectEntry> entries;
  std::unordered_map<EffectId, bool> code_kinds;
  std::unordered_map<EffectId, std::uint32_t> custom_durations;
  std::unordered_map<EffectId, std::vector<effects::sfx::SfxCue>> cues;
  std::unordered_map<EffectId, std::vector<std::string>> str_aliases;
  std::unordered_map<EffectId, std::vector<std::shared_ptr<FakeEffectState>>> made;
  std::vector<std::uint64_t> variant_counters;
};

}  // namespace kelvanor::test_support
