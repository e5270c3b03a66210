// The trade window. This form holds the amount prompt and the staged item
// that a map change clears; the two offers and the buttons join it with the
// window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvanor::ui_component::game {

class TradeWindow {
 public:
  // Clears the amount prompt and the staged input.
  void reset_input() {
    amount_prompt_open = false;
    amount_text.clear();
    staged_index.reset();
  }

  bool amount_prompt_open = false;
  std::string amount_text;
  // The inventory index of the item waiting for its amount.
  std::optional<std::int16_t> staged_index;
};

}  // namespace kelvanor::ui_component::game
