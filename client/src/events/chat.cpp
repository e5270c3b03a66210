#include "events/chat.hpp"

#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/network/sender/social_requests.hpp>

#include <string>
#include <vector>

namespace kelvanor::client_core::events::chat {

namespace {

namespace ev = game::event;
namespace sender = network::sender;
namespace menu = ui_component::game::context_menu_action;

}  // namespace

void on_submit_chat_line(App& app, EventLoop& /*loop*/, GameEvent& event) {
  if (const auto* p = payload<ev::SubmitChatLine>(event)) app.run_chat_command(p->line);
}

void on_send_emotion(App& app, EventLoop& /*loop*/, GameEvent& event) {
  if (const auto* p = payload<ev::SendEmotion>(event)) {
    app.send_request(sender::build_emotion_packet(p->emotion));
  }
}

void on_join_chat_room(App& app, EventLoop& /*loop*/, GameEvent& event) {
  if (const auto* p = payload<ev::JoinChatRoom>(event)) {
    app.send_request(sender::build_req_enter_room_packet(p->room_id, app.network.packet_version));
  }
}

void on_toggle_chat_room_create(App& app, EventLoop& /*loop*/, GameEvent& /*event*/) {
  app.world.windows.chat_room_create.toggle();
}

void on_create_chat_room(App& app, EventLoop& /*loop*/, GameEvent& event) {
  const auto* p = payload<ev::CreateChatRoom>(event);
  if (p == nullptr) return;
  const auto limit = static_cast<std::uint16_t>(p->limit);
  const auto is_public = static_cast<std::uint8_t>(p->is_public);
  app.game.game_state.confirms.chat_room = {p->title, limit, is_public};
  app.send_request(sender::build_create_chatroom_packet(p->title, static_cast<std::int16_t>(limit),
                                                        is_public, p->password));
}

void on_change_chat_room(App& app, EventLoop& /*loop*/, GameEvent& event) {
  if (const auto* p = payload<ev::ChangeChatRoom>(event)) {
    app.send_request(
        sender::build_change_chatroom_packet(p->title, static_cast<std::int16_t>(p->limit),
                                             static_cast<std::uint8_t>(p->is_public), p->password));
  }
}

void on_leave_chat_room(App& app, EventLoop& /*loop*/, GameEvent& /*event*/) {
  app.send_request(sender::build_exit_room_packet());
  app.world.windows.chat_room_member.close();
}

void on_open_chat_room_settings(App& app, EventLoop& /*loop*/, GameEvent& /*event*/) {
  const auto& room = app.world.windows.chat_room_member;
  app.world.windows.chat_room_create.open_change(room.room_id, room.title, room.limit,
                                                 room.public_);
}

void on_expel_chat_member(App& app, EventLoop& /*loop*/, GameEvent& event) {
  if (const auto* p = payload<ev::ExpelChatMember>(event)) {
    app.send_request(sender::build_expel_chat_member_packet(p->name));
  }
}

void on_give_chat_room_ownership(App& app, EventLoop& /*loop*/, GameEvent& event) {
  if (const auto* p = payload<ev::GiveChatRoomOwnership>(event)) {
    app.send_request(sender::build_change_chat_owner_packet(p->name));
  }
}

void on_open_chat_member_menu(App& app, EventLoop& /*loop*/, GameEvent& event) {
  const auto* p = payload<ev::OpenChatMemberMenu>(event);
  if (p == nullptr) return;
  std::vector<ui_component::game::ContextMenuItem> items;
  items.push_back({std::string(kHandOverChat), menu::HandOverChat{p->name}});
  items.push_back({std::string(kKick), menu::KickChatMember{p->name}});
  app.world.windows.context_menu.open_at(p->screen_position[0], p->screen_position[1],
                                         std::move(items));
}

}  // namespace kelvanor::client_core::events::chat
