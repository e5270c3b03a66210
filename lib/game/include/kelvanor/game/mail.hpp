// The mailbox records: a line of the mail list, an opened mail and the item
// attached to it.
//
// Plain values: built on the network thread, moved with their event, read on
// the main thread. Nothing here fails.
#pragma once

#include <kelvanor/game/item.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kelvanor::game {

// One line of the mailbox list.
struct MailEntry {
  std::string title;
  std::string sender;
  std::uint32_t mail_id = 0;
  std::int32_t delete_time = 0;
  bool opened = false;
};

// An item attached to a mail, as received.
struct MailItem {
  std::array<std::uint16_t, 4> cards{};
  std::uint16_t amount = 0;
  std::uint16_t item_id = 0;
  std::uint16_t item_type = 0;  // the server's type number
  std::uint8_t refine = 0;
  bool identified = false;
  bool damaged = false;

  // The attachment as an item of the given names, at index 0 and worn
  // nowhere.
  [[nodiscard]] Item to_item(std::string name, std::optional<std::string> resource_name) const;
};

// A mail opened for reading.
struct OpenedMail {
  std::int32_t mail_id = 0;
  std::string title;
  std::string sender;
  std::string body;  // trailing NULs removed, inner ones kept
  std::uint32_t zeny = 0;
  std::optional<MailItem> attached_item;
  std::int32_t delete_time = 0;  // 0 when the message does not carry it
};

}  // namespace kelvanor::game
