// The graphics options window. This form holds the open flag and the values
// loaded into it before it opens; the switches join it with the window
// itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/cursor.hpp>
#include <kelvanor/game/display.hpp>

namespace kelvanor::ui_component::game {

// The graphics and accessibility settings the window shows.
struct GraphicValues {
  float dpi_scale = 0.0F;
  bool fullscreen = false;
  bool fog = false;
  bool show_skill_effects = false;
  ::kelvanor::game::display::DisplayOptions display;
  ::kelvanor::game::cursor::MouseSnapPrefs snap;
  bool refuse_trade = false;
  bool refuse_party_invite = false;
  bool bold_name_plates = false;
  bool filter_world = false;
  bool filter_effects = false;
  bool filter_sprites = false;
  bool sprite_upscale = false;

  friend bool operator==(const GraphicValues&, const GraphicValues&) = default;
};

class GraphicOptionsWindow {
 public:
  // Loads the current settings into the window before it opens.
  void set_values(const GraphicValues& current) { values = current; }

  bool open = false;
  GraphicValues values;
};

}  // namespace kelvanor::ui_component::game
