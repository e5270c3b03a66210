// The sound options window. This form holds the open flag and the values
// the window edits, copied from the settings when it is opened by key; the
// sliders and switches join it with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

namespace kelvanor::ui_component::game {

struct SoundOptionsWindow {
  bool open = false;
  float bgm_volume = 0.0F;
  float sfx_volume = 0.0F;
  bool bgm_enabled = false;
  bool sfx_enabled = false;
  bool stereo = false;
  bool play_when_unfocused = false;
};

}  // namespace kelvanor::ui_component::game
