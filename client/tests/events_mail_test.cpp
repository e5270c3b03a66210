// The mailbox applied through the event drain: opening it, the list and its
// pages, the opened mail, the answers to deleting, returning, attaching,
// taking out and sending, and new mail.
#include "support/chat_log.hpp"
#include "support/event_app.hpp"

#include <kelvanor/game/events/items.hpp>
#include <kelvanor/network/sender/mail_misc_requests.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {
namespace {

namespace ev = game::event;
using testing::chat_log;
using testing::EventApp;

// How many mail-list requests went out since the last call (and that
// nothing else did).
std::size_t mailv_list_requests(EventApp& t) {
  std::size_t n = 0;
  for (auto& command : t.sent()) {
    const auto* send = std::get_if<network::command::Send>(&command);
    EXPECT_TRUE(send != nullptr && send->bytes == network::sender::build_mail_get_list_packet());
    ++n;
  }
  return n;
}

std::vector<game::MailEntry> mailv_list(std::uint32_t first, std::uint32_t last) {
  std::vector<game::MailEntry> mails;
  for (auto id = first; id <= last; ++id) mails.push_back({"title", "sender", id, 0, false});
  return mails;
}

game::OpenedMail mailv_opened(std::int32_t id) {
  game::OpenedMail mail;
  mail.mail_id = id;
  mail.title = "Ola";
  mail.zeny = 300;
  mail.attached_item = game::MailItem{};
  mail.attached_item->item_id = 501;
  return mail;
}

game::MailState& mailv_state(EventApp& t) { return t.app->game.game_state.character.mail; }

TEST(MailEvents, OpeningOrClosingTheMailboxStartsFromEmpty) {
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open);
    EventApp t;
    auto& mail = mailv_state(t);
    mail.mails = mailv_list(1, 3);
    mail.opened_mail = mailv_opened(2);
    mail.mail_opened = true;
    mail.compose_mode = true;
    mail.send_waiting = true;
    mail.pending_attachment = game::MailAttachment{4, 501, 1, true};
    mail.page = 1;
    t.push(ev::MailboxOpened{open});
    t.drain();
    EXPECT_TRUE(mail.mails.empty());
    EXPECT_FALSE(mail.opened_mail || mail.mail_opened || mail.pending_attachment);
    EXPECT_FALSE(mail.compose_mode || mail.send_waiting);
    EXPECT_EQ(mail.page, 0U);
    EXPECT_EQ(mail.mailbox_open, open);
    EXPECT_EQ(mailv_list_requests(t), open ? 1U : 0U);
  }
}

TEST(MailEvents, ListAndOpenedMailReplaceWhatWasShown) {
  EventApp t;
  auto& mail = mailv_state(t);
  mail.page = 2;
  t.push(ev::MailListReceived{mailv_list(1, 9)});
  t.push(ev::MailOpened{mailv_opened(4)});
  t.drain();
  ASSERT_EQ(mail.mails.size(), 9U);
  EXPECT_EQ(mail.page, 1U) << "nine mails make two pages";
  ASSERT_TRUE(mail.opened_mail.has_value());
  EXPECT_EQ(mail.opened_mail->mail_id, 4);
  EXPECT_TRUE(mail.mail_opened);
}

TEST(MailEvents, DeletedOrReturnedMailLeavesTheListAndItsReadingView) {
  struct Row {
    const char* name;
    bool returned;  // else deleted
    std::int32_t id;
    bool success;
    std::size_t mails_after;
    bool reading_after;
    std::size_t requests;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {"the opened mail deleted", false, 2, true, 2, false, 0, {}},
      {"another mail deleted", false, 3, true, 2, true, 0, {}},
      {"a mail not in the list", false, 9, true, 3, true, 0, {}},
      {"the opened mail returned", true, 2, true, 2, false, 1, {}},
      {"another mail returned", true, 1, true, 2, true, 1, {}},
      {"deletion refused",
       false,
       2,
       false,
       3,
       true,
       0,
       {"error: Cannot delete a mail that still has attachments."}},
      {"return refused", true, 2, false, 3, true, 0, {"error: Failed to return the mail."}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    auto& mail = mailv_state(t);
    mail.mails = mailv_list(1, 3);
    mail.opened_mail = mailv_opened(2);
    mail.mail_opened = true;
    if (row.returned) {
      t.act(ev::ReturnMail{row.id, "Bia"});
      (void)t.sent();
      t.push(ev::MailReturned{row.id, row.success});
    } else {
      t.act(ev::DeleteMail{row.id});
      (void)t.sent();
      t.push(ev::MailDeleted{row.id, row.success});
    }
    t.drain();
    EXPECT_EQ(mail.mails.size(), row.mails_after);
    EXPECT_EQ(mail.mail_opened, row.reading_after);
    EXPECT_EQ(mail.opened_mail.has_value(), row.reading_after);
    EXPECT_EQ(mailv_list_requests(t), row.requests);
    EXPECT_EQ(chat_log(*t.app), row.lines);
  }
}

TEST(MailEvents, RemovingTheLastMailOfTheLastPageMovesThePageBack) {
  struct Row {
    std::uint32_t mails;
    std::size_t page;
    std::size_t page_after;
  };
  // Seven mails a page; an empty list still has its one page.
  const Row rows[] = {{8, 1, 0}, {9, 1, 1}, {1, 0, 0}, {15, 2, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mails);
    EventApp t;
    auto& mail = mailv_state(t);
    mail.mails = mailv_list(1, row.mails);
    mail.page = row.page;
    t.act(ev::DeleteMail{static_cast<std::int32_t>(row.mails)});
    t.push(ev::MailDeleted{static_cast<std::int32_t>(row.mails), true});
    t.drain();
    EXPECT_EQ(mail.mails.size(), row.mails - 1U);
    EXPECT_EQ(mail.page, row.page_after);
  }
}

TEST(MailEvents, TakingOutTheAttachmentsEmptiesTheOpenedMail) {
  const std::pair<std::int8_t, std::vector<std::string>> rows[] = {
      {0, {}},
      {1, {"error: Cannot receive zeny: it would exceed the limit."}},
      {2, {"error: Cannot receive item: not enough space or weight."}},
      {-1, {"error: Cannot receive item: not enough space or weight."}},
  };
  for (const auto& [result, lines] : rows) {
    SCOPED_TRACE(int{result});
    EventApp t;
    auto& mail = mailv_state(t);
    mail.opened_mail = mailv_opened(2);
    t.push(ev::MailAttachmentTaken{result});
    t.drain();
    const bool emptied = result == 0;
    EXPECT_EQ(mail.opened_mail->zeny, emptied ? 0U : 300U);
    EXPECT_EQ(mail.opened_mail->attached_item.has_value(), !emptied);
    EXPECT_EQ(chat_log(*t.app), lines);
  }
  // Without an opened mail a success changes nothing.
  EventApp t;
  t.push(ev::MailAttachmentTaken{0});
  t.drain();
  EXPECT_FALSE(mailv_state(t).opened_mail.has_value());
}

TEST(MailEvents, AttachAnswerMovesOrDropsTheStagedItem) {
  const game::MailAttachment earlier{3, 909, 1, true};
  const game::MailAttachment staged{4, 501, 2, true};
  struct Row {
    const char* name;
    bool success;
    std::optional<game::MailAttachment> staged_before;
    std::optional<game::MailAttachment> attached_after;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {"accepted", true, staged, staged, {}},
      {"accepted with nothing staged", true, std::nullopt, earlier, {}},
      {"refused", false, staged, earlier, {"error: This item cannot be attached."}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    auto& mail = mailv_state(t);
    mail.attached_item = earlier;
    mail.pending_attachment = row.staged_before;
    t.push(ev::MailAttachmentAdded{4, row.success});
    t.drain();
    EXPECT_EQ(mail.attached_item, row.attached_after);
    EXPECT_FALSE(mail.pending_attachment.has_value());
    EXPECT_EQ(chat_log(*t.app), row.lines);
  }
}

TEST(MailEvents, SendAnswerReturnsToTheInboxOrSaysWhy) {
  for (const bool success : {true, false}) {
    SCOPED_TRACE(success);
    EventApp t;
    auto& mail = mailv_state(t);
    mail.mailbox_open = true;
    mail.compose_mode = true;
    mail.send_waiting = true;
    mail.composed = std::pair{std::string("Oi"), std::string("Tudo bem?")};
    mail.attached_item = game::MailAttachment{3, 909, 1, true};
    t.act(ev::SendMail{"Bia", "Oi", "Tudo bem?"});
    (void)t.sent();
    t.push(ev::MailSendResult{success});
    t.drain();
    EXPECT_FALSE(mail.send_waiting);
    EXPECT_EQ(mail.compose_mode, !success);
    EXPECT_EQ(mail.composed.has_value(), !success);
    EXPECT_EQ(mail.attached_item.has_value(), !success);
    EXPECT_EQ(mailv_list_requests(t), success ? 1U : 0U);
    EXPECT_EQ(chat_log(*t.app),
              std::vector<std::string>{success ? "system: Mail sent."
                                               : "error: The recipient does not exist."});
  }
}

TEST(MailEvents, NewMailIsAnnouncedAndListedOnlyInTheOpenInbox) {
  struct Row {
    const char* name;
    std::uint32_t id;
    bool mailbox_open;
    bool outbox;
    bool announced;
    std::size_t requests;
  };
  const Row rows[] = {
      {"id 0", 0, true, false, false, 0},
      {"inbox shown", 7, true, false, true, 1},
      {"outbox shown", 7, true, true, true, 0},
      {"mailbox closed", 7, false, false, true, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    auto& mail = mailv_state(t);
    mail.mailbox_open = row.mailbox_open;
    mail.compose_mode = row.outbox;
    t.push(ev::MailArrived{"Oi", "Bia", row.id});
    t.drain();
    EXPECT_EQ(chat_log(*t.app), row.announced ? std::vector<std::string>{"system: You've got mail."}
                                              : std::vector<std::string>{});
    EXPECT_EQ(mailv_list_requests(t), row.requests);
    EXPECT_TRUE(mail.mails.empty()) << "the title and sender are not kept";
  }
}

}  // namespace
}  // namespace kelvanor::client_core
