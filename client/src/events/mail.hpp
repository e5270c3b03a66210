// The mailbox kept in step with the zone server: opening and closing it,
// the mail list, the opened mail, and the answers to deleting, returning,
// sending, attaching and taking out attachments; new mail is announced.
// Several answers ask the server for the list again.
//
// Threads: main thread. Failure: none; an answer about a mail the list
// does not hold changes only what it finds, and list requests are dropped
// without a connection.
#pragma once

#include "events/dispatch.hpp"

namespace kelvanor::client_core::events::mail {

// Asks the server for the mail list.
void request_mail_list(const App& app);

void on_mailbox_opened(App& app, EventLoop& loop, GameEvent& event);
void on_mail_list_received(App& app, EventLoop& loop, GameEvent& event);
void on_mail_opened(App& app, EventLoop& loop, GameEvent& event);
void on_mail_deleted(App& app, EventLoop& loop, GameEvent& event);
void on_mail_attachment_taken(App& app, EventLoop& loop, GameEvent& event);
void on_mail_attachment_added(App& app, EventLoop& loop, GameEvent& event);
void on_mail_send_result(App& app, EventLoop& loop, GameEvent& event);
void on_mail_arrived(App& app, EventLoop& loop, GameEvent& event);
void on_mail_returned(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {176, on_mailbox_opened},   {177, on_mail_list_received},    {178, on_mail_opened},
    {179, on_mail_deleted},     {180, on_mail_attachment_taken}, {181, on_mail_attachment_added},
    {182, on_mail_send_result}, {183, on_mail_arrived},          {184, on_mail_returned},
};

}  // namespace kelvanor::client_core::events::mail
