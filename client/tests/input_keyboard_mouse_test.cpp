// Keys, the cursor and the mouse buttons in game: synthetic SDL events on
// the client's window (under Xvfb) taken through SDL's queue and the one
// translation path into the `App`.
#include "support/chat_log.hpp"
#include "support/click_world.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/sdl_input.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/models/enums/key_action.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/context_menu.hpp>
#include <kelvanor/ui_component/game/hotkey_config_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace kelvanor::client_core {
namespace {

using game::keybinding::HotkeyAction;
using game::keybinding::KeyChord;
using testing::ClickWorld;
using namespace std::chrono_literals;

class Keyboard {
 public:
  explicit Keyboard(ClickWorld& world) : world_(world) {}

  // Pushes an event onto SDL's queue and hands the input SDL gives back to
  // the client.
  void push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    SDL_Event out;
    while (SDL_PollEvent(&out) != 0) {
      // Only the input: a redraw the window system asks for would run a
      // frame, whose hover step rewrites what the test set up.
      for (const auto& translated : translate_sdl_event(out)) {
        if (std::holds_alternative<window_event::Input>(translated)) {
          world_.app->window_event(loop_, translated);
        }
      }
    }
  }
  void key(SDL_Scancode scancode, bool down = true, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mods_;
    event.key.repeat = repeat ? 1 : 0;
    push(event);
    const auto bit = modifier_bit(scancode);
    mods_ = down ? (mods_ | bit) : (mods_ & ~bit);
  }
  // A chord: the modifiers go down, the key is pressed and released, the
  // modifiers go up.
  void chord(std::initializer_list<SDL_Scancode> modifiers, SDL_Scancode scancode) {
    for (auto m : modifiers) key(m);
    key(scancode);
    key(scancode, false);
    for (auto m : modifiers) key(m, false);
  }
  void move_to(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    push(event);
  }
  void button(Uint8 which, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = which;
    push(event);
  }
  void right_click() {
    button(SDL_BUTTON_RIGHT, true);
    button(SDL_BUTTON_RIGHT, false);
  }

 private:
  static Uint16 modifier_bit(SDL_Scancode scancode) {
    switch (scancode) {
      case SDL_SCANCODE_LALT:
        return KMOD_LALT;
      case SDL_SCANCODE_LCTRL:
        return KMOD_LCTRL;
      case SDL_SCANCODE_LSHIFT:
        return KMOD_LSHIFT;
      default:
        return 0;
    }
  }

  ClickWorld& world_;
  EventLoop loop_;
  Uint16 mods_ = 0;
};

void bind(ClickWorld& w, HotkeyAction action, KeyChord chord) {
  w.app->screens.config.keybindings.set(action, std::move(chord));
}

struct KeyCase {
  const char* name;
  std::function<void(ClickWorld&)> setup;
  std::function<void(Keyboard&)> keys;
  std::function<void(ClickWorld&)> check;
};

TEST(GameKeys, ActOnPressesAndRepeatsByTheirRules) {
  const KeyCase cases[] = {
      {"a held bound key acts on every repeat and not on its release",
       [](ClickWorld& w) { bind(w, HotkeyAction::ToggleInventory, {"KeyA"}); },
       [](Keyboard& k) {
         k.key(SDL_SCANCODE_A);
         k.key(SDL_SCANCODE_A, true, true);
         k.key(SDL_SCANCODE_A, false);
       },
       [](ClickWorld& w) { EXPECT_FALSE(w.app->world.windows.inventory.open); }},
      {"F11 toggles the unit boxes even when an action is bound to it",
       [](ClickWorld& w) { bind(w, HotkeyAction::ToggleInventory, {"F11"}); },
       [](Keyboard& k) { k.chord({}, SDL_SCANCODE_F11); },
       [](ClickWorld& w) {
         EXPECT_TRUE(w.state().show_unit_boxes);
         EXPECT_FALSE(w.app->world.windows.inventory.open);
       }},
      {"Alt+digit runs the shortcut even when the chord is bound",
       [](ClickWorld& w) {
         bind(w, HotkeyAction::ToggleInventory, {"Digit3", true});
         w.app->screens.config.shortcut_commands = {"/one", "/two", "/three"};
       },
       [](Keyboard& k) { k.chord({SDL_SCANCODE_LALT}, SDL_SCANCODE_3); },
       [](ClickWorld& w) {
         EXPECT_EQ(testing::system_texts(w.app->world.windows.chat),
                   std::vector<std::string>{"Unknown command: /three"});
         EXPECT_FALSE(w.app->world.windows.inventory.open);
       }},
      {"Alt+Digit0 is the tenth shortcut",
       [](ClickWorld& w) {
         w.app->screens.config.shortcut_commands.assign(10, "");
         w.app->screens.config.shortcut_commands[9] = "/ten";
       },
       [](Keyboard& k) { k.chord({SDL_SCANCODE_LALT}, SDL_SCANCODE_0); },
       [](ClickWorld& w) {
         EXPECT_EQ(testing::system_texts(w.app->world.windows.chat),
                   std::vector<std::string>{"Unknown command: /ten"});
       }},
      {"Ctrl+P does nothing even when bound",
       [](ClickWorld& w) {
         bind(w, HotkeyAction::ToggleInventory, {"KeyP", false, true});
       },
       [](Keyboard& k) { k.chord({SDL_SCANCODE_LCTRL}, SDL_SCANCODE_P); },
       [](ClickWorld& w) { EXPECT_FALSE(w.app->world.windows.inventory.open); }},
      {"with the chat line active a plain letter does nothing",
       [](ClickWorld& w) {
         bind(w, HotkeyAction::ToggleInventory, {"KeyA"});
         w.app->world.windows.chat.input_active = true;
       },
       [](Keyboard& k) { k.chord({}, SDL_SCANCODE_A); },
       [](ClickWorld& w) { EXPECT_FALSE(w.app->world.windows.inventory.open); }},
      {"with the chat line active the letter with alt acts",
       [](ClickWorld& w) {
         bind(w, HotkeyAction::ToggleInventory, {"KeyA", true});
         w.app->world.windows.chat.input_active = true;
       },
       [](Keyboard& k) { k.chord({SDL_SCANCODE_LALT}, SDL_SCANCODE_A); },
       [](ClickWorld& w) { EXPECT_TRUE(w.app->world.windows.inventory.open); }},
      {"with the chat line active the letter with ctrl acts",
       [](ClickWorld& w) {
         bind(w, HotkeyAction::ToggleInventory, {"KeyA", false, true});
         w.app->world.windows.chat.input_active = true;
       },
       [](Keyboard& k) { k.chord({SDL_SCANCODE_LCTRL}, SDL_SCANCODE_A); },
       [](ClickWorld& w) { EXPECT_TRUE(w.app->world.windows.inventory.open); }},
      {"the minimap key cycles its mode even with the chat line active",
       [](ClickWorld& w) {
         bind(w, HotkeyAction::CycleMinimap, {"Tab"});
         w.app->world.windows.chat.input_active = true;
         w.app->world.windows.minimap.mode = 2;
       },
       [](Keyboard& k) { k.chord({}, SDL_SCANCODE_TAB); },
       [](ClickWorld& w) { EXPECT_EQ(w.app->world.windows.minimap.mode, 0); }},
      {"an unbound key with an emotion sends the emotion intent",
       [](ClickWorld& w) {
         w.app->screens.config.emotion_keys.set(7, {"KeyE", false, true});
       },
       [](Keyboard& k) { k.chord({SDL_SCANCODE_LCTRL}, SDL_SCANCODE_E); },
       [](ClickWorld& w) {
         const auto& pending = w.app->screens.pending_ui_events;
         ASSERT_EQ(pending.size(), 1U);
         const auto* emotion = pending[0].get<game::event::SendEmotion>();
         ASSERT_NE(emotion, nullptr);
         EXPECT_EQ(emotion->emotion, 7);
       }},
      {"Escape during a key capture only cancels it",
       [](ClickWorld& w) {
         auto& window = w.app->world.windows.hotkey_config;
         window.open = true;
         window.capturing = HotkeyAction::ToggleInventory;
         window.message = "Tecla reservada";
         w.app->world.windows.inventory.open = true;
       },
       [](Keyboard& k) { k.key(SDL_SCANCODE_ESCAPE); },
       [](ClickWorld& w) {
         const auto& window = w.app->world.windows.hotkey_config;
         EXPECT_FALSE(window.is_capturing());
         EXPECT_TRUE(window.open);
         EXPECT_EQ(window.message, "Tecla reservada");
         EXPECT_EQ(window.bindings.get(HotkeyAction::ToggleInventory), nullptr);
         EXPECT_FALSE(w.app->screens.ui_context->escape_pressed);
         EXPECT_TRUE(w.app->world.windows.inventory.open);
       }},
      {"a modifier alone never completes a capture; the chord with it does",
       [](ClickWorld& w) {
         auto& window = w.app->world.windows.hotkey_config;
         window.open = true;
         window.capturing = HotkeyAction::ToggleQuest;
       },
       [](Keyboard& k) {
         k.key(SDL_SCANCODE_LSHIFT);
         k.key(SDL_SCANCODE_Q);
       },
       [](ClickWorld& w) {
         const auto& window = w.app->world.windows.hotkey_config;
         EXPECT_FALSE(window.is_capturing());
         EXPECT_FALSE(window.message.has_value());
         const auto* stored = window.bindings.get(HotkeyAction::ToggleQuest);
         ASSERT_NE(stored, nullptr);
         EXPECT_EQ(*stored, (KeyChord{"KeyQ", false, false, true}));
         EXPECT_TRUE(w.app->screens.ui_context->typed_chars.empty());
         EXPECT_TRUE(w.app->screens.ui_context->text_edits.empty());
       }},
      {"Ctrl or Alt alone leave the capture running",
       [](ClickWorld& w) {
         auto& window = w.app->world.windows.hotkey_config;
         window.open = true;
         window.capturing = HotkeyAction::ToggleQuest;
       },
       [](Keyboard& k) {
         k.key(SDL_SCANCODE_LCTRL);
         k.key(SDL_SCANCODE_RALT);
       },
       [](ClickWorld& w) {
         const auto& window = w.app->world.windows.hotkey_config;
         EXPECT_TRUE(window.is_capturing());
         EXPECT_EQ(window.bindings.get(HotkeyAction::ToggleQuest), nullptr);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClickWorld world;
    Keyboard keyboard(world);
    world.app->screens.config.keybindings = game::keybinding::KeyBindings::unbound();
    world.app->world.windows.hotkey_config.bindings = game::keybinding::KeyBindings::unbound();
    c.setup(world);
    c.keys(keyboard);
    c.check(world);
  }
}

TEST(RightClicks, TwoQuickOnesOnOneSpotResetTheCamera) {
  struct Case {
    const char* name;
    std::chrono::milliseconds gap;
    int second_x;
    bool reset;
  };
  for (const auto& c :
       {Case{"quick and still", 399ms, 80, true}, Case{"400 ms apart", 400ms, 80, false},
        Case{"5 pixels apart", 100ms, 85, false}}) {
    SCOPED_TRACE(c.name);
    ClickWorld world;
    Keyboard keyboard(world);
    auto& camera = world.app->view.renderer->camera();
    camera.yaw = camera.goal_yaw = 1.0F;
    keyboard.move_to(80, 60);
    keyboard.right_click();
    EXPECT_EQ(camera.yaw, 1.0F);
    world.elapsed += c.gap;
    keyboard.move_to(c.second_x, 60);
    keyboard.right_click();
    EXPECT_EQ(camera.yaw == 0.0F, c.reset);
  }
}

TEST(RightClicks, AThirdQuickClickStartsANewPair) {
  ClickWorld world;
  Keyboard keyboard(world);
  auto& camera = world.app->view.renderer->camera();
  keyboard.move_to(80, 60);
  keyboard.right_click();
  keyboard.right_click();
  camera.yaw = camera.goal_yaw = 1.0F;
  keyboard.right_click();
  EXPECT_EQ(camera.yaw, 1.0F);
  keyboard.right_click();
  EXPECT_EQ(camera.yaw, 0.0F);
}

TEST(RightClicks, ModifiersChooseWhatTheDoubleClickResets) {
  struct Case {
    const char* name;
    std::vector<SDL_Scancode> modifiers;
    float distance;
    float pitch;
    float yaw;
  };
  constexpr float kFifty = 0.87266463F;
  const Case cases[] = {
      {"ctrl and shift: distance and pitch",
       {SDL_SCANCODE_LCTRL, SDL_SCANCODE_LSHIFT},
       300.0F,
       kFifty,
       1.0F},
      {"ctrl: distance", {SDL_SCANCODE_LCTRL}, 300.0F, 0.3F, 1.0F},
      {"shift: pitch", {SDL_SCANCODE_LSHIFT}, 120.0F, kFifty, 1.0F},
      {"none: yaw", {}, 120.0F, 0.3F, 0.0F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClickWorld world;
    Keyboard keyboard(world);
    auto& camera = world.app->view.renderer->camera();
    camera.distance = camera.goal_distance = 120.0F;
    camera.pitch = camera.goal_pitch = 0.3F;
    camera.yaw = camera.goal_yaw = 1.0F;
    for (auto m : c.modifiers) keyboard.key(m);
    keyboard.move_to(80, 60);
    keyboard.right_click();
    keyboard.right_click();
    EXPECT_EQ(camera.distance, c.distance);
    EXPECT_EQ(camera.pitch, c.pitch);
    EXPECT_EQ(camera.yaw, c.yaw);
  }
}

// The homunculus stands under the pointer, as a frame drew it (the game
// screen's windows leave the middle of a 640 × 480 window to the world).
TEST(RightClicks, OnlyAStillClickOpensTheCompanionMenu) {
  for (const bool drag : {false, true}) {
    SCOPED_TRACE(drag ? "dragged" : "still");
    ClickWorld world(640, 480);
    Keyboard keyboard(world);
    world.state().companions.homunculus = game::companion::HomunculusState::new_(500);
    world.add_unit(500, game::EntityType::Homunculus, 6001, 5, 5);
    EventLoop loop;
    world.app->run_frame(loop);
    const auto units = world.app->compute_render_list();
    const auto homunculus = std::find_if(units.begin(), units.end(),
                                         [](const RenderEntry& entry) { return entry.id == 500; });
    ASSERT_NE(homunculus, units.end());
    // Straight to the window's input: the pointer moves where the frame
    // drew the homunculus.
    const auto move_to = [&](double x, double y) {
      world.app->window_event(loop, window_event::Input{ui_core::event::PointerMoved{x, y}});
    };
    const double x = (homunculus->x0 + homunculus->x1) / 2.0;
    const double y = (homunculus->y0 + homunculus->y1) / 2.0;
    move_to(x, y);
    world.app->run_frame(loop);
    keyboard.button(SDL_BUTTON_RIGHT, true);
    if (drag) {
      // The first move while held only anchors the drag.
      move_to(x + 1.0, y);
      move_to(x + 4.0, y);
    }
    keyboard.button(SDL_BUTTON_RIGHT, false);
    const auto& menu = world.app->world.windows.context_menu;
    EXPECT_EQ(menu.open, !drag);
    if (!drag) {
      ASSERT_FALSE(menu.items.empty());
      EXPECT_EQ(menu.items.front().label, "Homunculus Info");
    }
  }
}

TEST(LeftButton, APressIntoTheWorldClicksAndArmsTheRepeat) {
  ClickWorld world;
  Keyboard keyboard(world);
  world.point_at(5, 5);
  keyboard.button(SDL_BUTTON_LEFT, true);
  EXPECT_TRUE(world.app->input.left_held);
  EXPECT_EQ(world.app->input.hold_click_timer_s, 0.5F);
  EXPECT_EQ(world.sent(), (std::vector<testing::Bytes>{
                              network::sender::build_request_move_packet(5, 5, world.version())}));
  keyboard.button(SDL_BUTTON_LEFT, false);
  EXPECT_FALSE(world.app->input.left_held);

  // No window takes a press the world took, as a click or as the second
  // half of a double click; the pop-ups that close on any press still
  // see it.
  const auto& ui = *world.app->screens.ui_context;
  keyboard.button(SDL_BUTTON_LEFT, true);
  keyboard.button(SDL_BUTTON_LEFT, false);
  EXPECT_FALSE(ui.left_pressed);
  EXPECT_FALSE(ui.double_clicked);
  EXPECT_TRUE(ui.left_pressed_any);
  EXPECT_GE(world.sent().size(), 1U);
}

}  // namespace
}  // namespace kelvanor::client_core
