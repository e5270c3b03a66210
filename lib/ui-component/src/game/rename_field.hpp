// What the companion windows' rename buttons share: the name a press sends.
#pragma once

#include <kelvanor/formats/text.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <optional>
#include <string>

namespace kelvanor::ui_component::game {

// The field's text without white space at either end, and the field
// emptied; none, the field kept as typed, when nothing else is left.
inline std::optional<std::string> take_new_name(ui_core::TextInput& field) {
  const auto name = formats::trim_unicode_white_space(field.text);
  if (name.empty()) return std::nullopt;
  std::string out(name);
  field.text.clear();
  field.cursor = 0;
  field.selection_anchor.reset();
  return out;
}

}  // namespace kelvanor::ui_component::game
