#include <kelvanor/game/poptip.hpp>

#include <utility>

namespace kelvanor::game::poptip {

void PoptipStack::push(std::string text) {
  std::erase_if(tips, [&](const PoptipItem& tip) { return tip.text == text; });
  if (tips.size() >= 2) tips.pop_back();
  tips.insert(tips.begin(), PoptipItem{std::move(text), 0.0f});
}

void PoptipStack::tick(float seconds) {
  for (PoptipItem& tip : tips) tip.age += seconds;
  std::erase_if(tips, [](const PoptipItem& tip) { return tip.age >= kLifetime; });
}

}  // namespace kelvanor::game::poptip
