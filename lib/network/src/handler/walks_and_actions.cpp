// The messages about units already in view: a unit starting a walk, the
// player's own walk, stopping or sliding to a cell, jumping, acting
// (attacks, sitting, standing up) and turning.
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/packets/messages/movement.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

CellPair walk_of(const std::array<std::uint8_t, 6>& move_data) {
  return decode_pos2(std::span<const std::uint8_t, 5>(move_data.data(), 5));
}

void notify_move(const pk::PacketZcNotifyMove& m, PacketVer, Events& out) {
  const CellPair walk = walk_of(m.move_data);
  push(out, ev::UnitMoved{m.gid, m.move_start_time, walk.x0, walk.y0, walk.x1, walk.y1});
}

void player_move(const pk::PacketZcNotifyPlayermove& m, PacketVer, Events& out) {
  const CellPair walk = walk_of(m.move_data);
  push(out, ev::OwnMoveAccepted{m.move_start_time, walk.x0, walk.y0, walk.x1, walk.y1});
}

// A stop and a slide to a cell end the same way: the unit stands there.
template <class M>
void stop_at(const M& m, PacketVer, Events& out) {
  push(out, ev::UnitStopped{m.aid, static_cast<std::uint16_t>(m.x_pos),
                            static_cast<std::uint16_t>(m.y_pos)});
}

void high_jump(const pk::PacketZcHighjump& m, PacketVer, Events& out) {
  push(out, ev::UnitJumped{m.aid, static_cast<std::uint16_t>(m.x_pos),
                           static_cast<std::uint16_t>(m.y_pos)});
}

// The three action forms differ in the width of their damages (16-bit ones
// sign-extended) and in a flag the client does not use.
template <class M>
void act(const M& m, PacketVer, Events& out) {
  const auto action = models::enums::ActionType::try_from_value(m.action);
  if (!action) {
    push_unknown_code(out, M::type_desc().name, "action", m.action);
    return;
  }
  push(out, ev::UnitActed{m.gid, m.target_gid, static_cast<std::int32_t>(m.damage),
                          static_cast<std::int32_t>(m.left_damage), m.attack_mt, m.attacked_mt,
                          m.start_time, static_cast<std::uint16_t>(m.count), *action});
}

void change_direction(const pk::PacketZcChangeDirection& m, PacketVer, Events& out) {
  push(out, ev::UnitTurned{m.aid, static_cast<std::uint8_t>(m.head_dir & 0xFF), m.dir});
}

}  // namespace

void register_walk_translations(TranslationTable& table) {
  table.on<pk::PacketZcNotifyMove, notify_move>();
  table.on<pk::PacketZcNotifyPlayermove, player_move>();
  table.on<pk::PacketZcStopmove, stop_at<pk::PacketZcStopmove>>();
  table.on<pk::PacketZcFastmove, stop_at<pk::PacketZcFastmove>>();
  table.on<pk::PacketZcHighjump, high_jump>();
  table.on<pk::PacketZcNotifyAct, act<pk::PacketZcNotifyAct>>();
  table.on<pk::PacketZcNotifyAct2, act<pk::PacketZcNotifyAct2>>();
  table.on<pk::PacketZcNotifyAct3, act<pk::PacketZcNotifyAct3>>();
  table.on<pk::PacketZcChangeDirection, change_direction>();
}

}  // namespace kelvanor::network::handler
