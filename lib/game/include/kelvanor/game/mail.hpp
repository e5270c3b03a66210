// The mailbox records (a line of the mail list, an opened mail and the item
// attached to it), the mailbox state the mailbox window shows, and the date
// text of a mail.
//
// The records are built on the network thread and moved with their event;
// the mailbox state lives on the main thread. Nothing here fails.
#pragma once

#include <kelvanor/game/item.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
  std::int32_t amount = 0;  // all 32 bits of the message's count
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

// An item the player attaches to a mail being composed.
struct MailAttachment {
  std::int16_t inventory_index = 0;
  std::uint16_t item_id = 0;
  std::int16_t amount = 0;
  bool identified = false;

  friend bool operator==(const MailAttachment&, const MailAttachment&) = default;
};

// The mailbox as the mailbox window shows it.
struct MailState {
  static constexpr std::size_t kMailsPerPage = 7;

  std::vector<MailEntry> mails;
  std::optional<OpenedMail> opened_mail;
  // Recipient and subject the compose form takes over (a reply).
  std::optional<std::pair<std::string, std::string>> composed;
  std::size_t page = 0;
  std::uint32_t compose_value = 0;
  std::optional<MailAttachment> attached_item;
  // The attachment waiting for the server's confirmation.
  std::optional<MailAttachment> pending_attachment;
  bool mailbox_open = false;
  bool compose_mode = false;
  bool mail_opened = false;
  bool send_waiting = false;

  // Seven mails a page, at least one page.
  [[nodiscard]] std::size_t page_count() const;
  // Lowers the page to the last one; the last page index.
  std::size_t clamp_page();
  // Leaves compose mode; the list, the opened mail and the page stay.
  void switch_to_inbox();
  void clear();
};

namespace mail {
// "dd/mm/yy hh:mm" of a UTC time in seconds since 1970; empty for 0.
[[nodiscard]] std::string format_mail_date(std::uint32_t seconds);
}  // namespace mail

}  // namespace kelvanor::game
