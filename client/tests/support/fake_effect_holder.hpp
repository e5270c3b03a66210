// Puts fake effect kinds into an effect holder, so that client tests reach
// the holder's states (effects on units, body actions, sounds, numbers,
// STR files) through effects as the real frame does. Test-only.
#pragma once

#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include <kelvanor/renderer/effect/holder.hpp>
#include <kelvanor/test_support/fake_effects.hpp>

#include <cstdint>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace kelvanor::client_core::testing {

class FakeEffects {
 public:
  using EffectId = models::enums::EffectId;

  // Replaces the holder with one over a fake source.
  explicit FakeEffects(renderer::effect::EffectHolder& holder)
      : holder_(holder), source_(std::make_shared<test_support::FakeEffectSource>()) {
    holder_ = renderer::effect::EffectHolder(source_, renderer::effect::BurstRng(1));
  }

  // A live fake effect of `id` (never ending) at `where`; the state it
  // answers from.
  std::shared_ptr<test_support::FakeEffectState> spawn(EffectId id, effects::Attach where) {
    if (!source_->code_kinds.contains(id)) source_->add_code_kind(id);
    effects::SpawnRequest request;
    request.id = id;
    request.attach = where;
    effects::EffectQueue queue;
    queue.push(request);
    holder_.drain_queue(queue, [](std::uint32_t) { return std::nullopt; });
    return source_->states(id).back();
  }
  std::shared_ptr<test_support::FakeEffectState> spawn(EffectId id, std::uint32_t unit) {
    return spawn(id, effects::attach::Entity{unit});
  }

  [[nodiscard]] test_support::FakeEffectSource& source() { return *source_; }

 private:
  renderer::effect::EffectHolder& holder_;
  std::shared_ptr<test_support::FakeEffectSource> source_;
};

// The live effects attached to units: (effect, unit) in holder order.
[[nodiscard]] inline std::vector<std::pair<models::enums::EffectId, std::uint32_t>>
effects_on_units(const renderer::effect::EffectHolder& holder) {
  std::vector<std::pair<models::enums::EffectId, std::uint32_t>> out;
  for (const auto& held : holder.effects()) {
    if (const auto* e = std::get_if<effects::attach::Entity>(&held.attach)) {
      out.emplace_back(held.id, e->unit_id);
    }
  }
  return out;
}

}  // namespace kelvanor::client_core::testing
