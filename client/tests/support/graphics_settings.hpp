// The fourteen values of a graphics-settings change, starting from what the
// settings hold, for the tests that change one or two of them. Test-only.
#pragma once

#include <kelvanor/client_core/app.hpp>

namespace kelvanor::client_core::testing {

struct GraphicsValues {
  float scale;
  bool fullscreen;
  bool fog;
  bool skill_effects;
  game::display::DisplayOptions display;
  game::cursor::MouseSnapPrefs snap;
  bool refuse_trade;
  bool refuse_party;
  bool bold;
  bool world;
  bool effects;
  bool sprites;
  bool upscale;
  bool save = false;

  static GraphicsValues of(const client::config::Config& c) {
    const auto& f = c.custom.filtering;
    return {c.dpi_scale,
            c.fullscreen,
            c.fog,
            c.show_skill_effects,
            c.display,
            c.snap,
            c.refuse_trade,
            c.refuse_party_invite,
            c.accessibility.bold_name_plates,
            f.world,
            f.effects,
            f.sprites,
            f.sprite_upscale};
  }
  void apply(App& app) const {
    app.apply_graphics_settings(scale, fullscreen, fog, skill_effects, display, snap, refuse_trade,
                                refuse_party, bold, world, effects, sprites, upscale, save);
  }
};

// Applies the settings' own values with only the scale changed.
inline void apply_scale(App& app, float scale) {
  auto values = GraphicsValues::of(app.screens.config);
  values.scale = scale;
  values.apply(app);
}

}  // namespace kelvanor::client_core::testing
