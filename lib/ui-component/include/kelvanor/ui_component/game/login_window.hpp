// The windows of the first two account screens: the login window (user
// name, password, remember switch) and the list of login servers. These
// hold the state the client core sets when it starts; drawing them is added
// with the account screens.
//
// Threads: main thread only.
// Failure: nothing fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::ui_component::game {

enum class LoginFocus : std::uint8_t { Username, Password };

struct LoginWindow {
  std::string username;
  std::string password;
  bool remember = false;
  LoginFocus focus = LoginFocus::Username;
  // Whether the archive's window pictures are in use.
  bool archive_look = false;
};

// One row of the login-server list: the server's name and "host:port".
struct LoginServerEntry {
  std::string name;
  std::string address;

  friend bool operator==(const LoginServerEntry&, const LoginServerEntry&) = default;
};

struct LoginServerListWindow {
  std::optional<std::size_t> selected;
  std::vector<LoginServerEntry> entries;
  float width = 280.0F;
  float height = 280.0F;
  float row_height = 42.0F;
  float padding = 20.0F;
  bool archive_look = false;
};

}  // namespace kelvanor::ui_component::game
