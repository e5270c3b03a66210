// The party and friends window, one window with a tab for each list. This
// form holds the open flag, the shown tab and the list's scroll position;
// the lists join it with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <cstdint>

namespace kelvanor::ui_component::game {

enum class PartyFriendsTab : std::uint8_t { Party, Friends };

class PartyFriendsWindow {
 public:
  // Opens the window on a tab, scrolled to the top.
  void open_on(PartyFriendsTab shown) {
    open = true;
    tab = shown;
    scroll = 0.0F;
  }

  bool open = false;
  PartyFriendsTab tab = PartyFriendsTab::Party;
  float scroll = 0.0F;
};

}  // namespace kelvanor::ui_component::game
