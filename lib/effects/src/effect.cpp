#include <kelvanor/effects/effect.hpp>

#include <utility>

namespace kelvanor::effects {

void EffectDrawList::push(EffectPrimitiveDraw draw) { front.push_back(std::move(draw)); }

void EffectDrawList::push_behind(EffectPrimitiveDraw draw) { behind.push_back(std::move(draw)); }

EffectDrawList EffectDrawList::behind_as_list() const { return EffectDrawList{behind, {}}; }

void EffectDrawList::clear() {
  front.clear();
  behind.clear();
}

}  // namespace kelvanor::effects
