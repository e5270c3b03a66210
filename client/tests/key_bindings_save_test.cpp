// The key configuration window's "ok" reaching the settings: the frame step
// that takes the edited maps into the settings the key handling reads and
// writes "config.json" once.
#include "support/event_app.hpp"

#include <kelvanor/models/enums/key_action.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/ui_component/game/hotkey_config_window.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace kelvanor::client_core::key_bindings_save_test {
namespace {

using game::keybinding::HotkeyAction;
using game::keybinding::KeyChord;

TEST(EditedKeyBindings, OkReachesTheSettingsAndTheFileOnce) {
  testing::EventApp fixture;
  App& app = *fixture.app;
  test_support::TempDir dir;
  app.screens.config_path = dir.path() / "config.json";

  // No edits: nothing is written.
  app.store_edited_key_bindings();
  EXPECT_FALSE(std::filesystem::exists(app.screens.config_path));

  auto& window = app.world.windows.hotkey_config;
  window.set_bindings(app.screens.config.keybindings, app.screens.config.emotion_keys);
  window.toggle();
  const KeyChord inventory{"KeyI", false, true, false};
  const KeyChord wave{"Home", true, false, false};
  window.capturing = HotkeyAction::ToggleInventory;
  window.capture_key(inventory);
  window.capturing = ui_component::game::hotkey_config_window::EmotionRow{3};
  window.capture_key(wave);
  ASSERT_FALSE(window.message) << *window.message;
  window.dirty = true;  // what "ok" sets
  window.close();

  app.store_edited_key_bindings();
  const auto& config = app.screens.config;
  EXPECT_EQ(config.keybindings.action_for(inventory), HotkeyAction::ToggleInventory);
  EXPECT_EQ(config.emotion_keys.emote_for(wave), 3);
  const auto saved = client::config::Config::load_or_default(app.screens.config_path);
  EXPECT_EQ(saved.keybindings, config.keybindings);
  EXPECT_EQ(saved.emotion_keys, config.emotion_keys);

  // The next frame finds nothing to store.
  std::filesystem::remove(app.screens.config_path);
  app.store_edited_key_bindings();
  EXPECT_FALSE(std::filesystem::exists(app.screens.config_path));
}

}  // namespace
}  // namespace kelvanor::client_core::key_bindings_save_test
