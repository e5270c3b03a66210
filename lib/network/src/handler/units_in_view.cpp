// The messages about units coming into view: the twenty standing, new and
// walking entry versions, each turned into one appearance (then the walk of a
// walking entry and the unit's shown effect state), and the unit leaving
// view.
#include <type_traits>

#include <kelvanor/game/events/world.hpp>
#include <kelvanor/game/movement.hpp>
#include <kelvanor/packets/layout.hpp>
#include <kelvanor/packets/messages/moving_unit.hpp>
#include <kelvanor/packets/messages/standing_unit.hpp>
#include <kelvanor/packets/messages/unit_spawn.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

// How a family of entry messages fills the fields their layouts differ in.
enum class Shield : std::uint8_t {
  FromField,  // the message's `shield`, its low 16 bits
  None,       // 0, even where the message carries one
};

// Whether the message's type has the field `name` on the wire at `packetver`.
bool has_field_at(const pk::TypeDesc& type, std::string_view name, PacketVer packetver) {
  for (const auto& field : type.fields) {
    if (field.name == name) return field.exists_at(packetver);
  }
  return false;
}

template <class T>
std::uint16_t low16(T value) {
  return static_cast<std::uint16_t>(static_cast<std::make_unsigned_t<T>>(value) & 0xFFFFu);
}

// The fields every entry version shares, and those only some versions carry
// (0 where the version lacks them).
template <class M>
ev::EntityAppearance appearance_of(const M& m, PacketVer packetver, Shield shield) {
  ev::EntityAppearance a;
  a.gid = m.gid;
  a.aid = m.gid;
  if constexpr (requires { m.aid; }) {
    // An id field that came later in the type's history: older versions
    // carry the one id.
    if (has_field_at(M::type_desc(), "aid", packetver)) a.aid = m.aid;
  }
  a.effect_state = static_cast<std::int32_t>(m.effect_state);  // 16-bit forms sign-extended
  a.guid = m.guid;
  a.gemblem_ver = m.gemblem_ver;
  a.job = low16(m.job);
  a.speed = low16(m.speed);
  a.head = low16(m.head);
  a.weapon = low16(m.weapon);
  if constexpr (requires { m.shield; }) {
    if (shield == Shield::FromField) a.shield = low16(m.shield);
  }
  a.accessory2 = low16(m.accessory2);
  a.accessory3 = low16(m.accessory3);
  a.accessory = low16(m.accessory);
  a.headpalette = low16(m.headpalette);
  a.body_state = low16(m.body_state);
  a.health_state = low16(m.health_state);
  a.clevel = m.clevel;
  a.sex = m.sex;
  if constexpr (requires { m.state; }) a.state = m.state;
  if constexpr (requires { m.is_boss; }) a.is_boss = m.is_boss;
  if constexpr (requires { m.objecttype; }) a.objecttype = m.objecttype;
  a.bodypalette = low16(m.bodypalette);
  a.head_dir = low16(m.head_dir);
  if constexpr (requires { m.robe; }) a.robe = low16(m.robe);
  a.honor = m.honor;
  a.virtue = static_cast<std::int32_t>(m.virtue);
  a.is_pkmode_on = m.is_pkmode_on;
  a.x_size = m.x_size;
  a.y_size = m.y_size;
  if constexpr (requires { m.font; }) a.font = m.font;
  if constexpr (requires { m.hp; }) a.hp = m.hp;
  if constexpr (requires { m.max_hp; }) a.max_hp = m.max_hp;
  if constexpr (requires { m.move_start_time; }) a.move_start_time = m.move_start_time;
  return a;
}

template <class M>
void push_effect_state(const M& m, const ev::EntityAppearance& a, Events& out) {
  push_opt3(out, a.gid, a.effect_state, a.clevel, static_cast<std::int32_t>(m.virtue));
}

// A unit standing (`state` given) or newly spawned at the cell of `pos_dir`.
template <class M, ev::EntryKind Kind, Shield S = Shield::FromField>
void entry_at_cell(const M& m, PacketVer packetver, Events& out) {
  ev::EntityAppearance a = appearance_of(m, packetver, S);
  const CellDir cell = decode_pos(m.pos_dir);
  a.x = cell.x;
  a.y = cell.y;
  a.dir = cell.dir;
  a.is_new = Kind == ev::EntryKind::New;
  a.entry_kind = Kind;
  push(out, ev::UnitAppeared{a});
  push_effect_state(m, a, out);
}

// A unit walking into view: it appears at the walk's start, facing the way
// it walks, then walks.
template <class M, Shield S = Shield::None>
void walking_entry(const M& m, PacketVer packetver, Events& out) {
  ev::EntityAppearance a = appearance_of(m, packetver, S);
  const CellPair walk = decode_pos2(std::span<const std::uint8_t, 5>(m.move_data.data(), 5));
  a.x = walk.x0;
  a.y = walk.y0;
  a.dir = game::movement::direction_from_positions(walk.x0, walk.y0, walk.x1, walk.y1).value_or(0);
  a.entry_kind = ev::EntryKind::Moving;
  a.dest_x = walk.x1;
  a.dest_y = walk.y1;
  push(out, ev::UnitAppeared{a});
  push(out, ev::UnitMoved{m.gid, m.move_start_time, walk.x0, walk.y0, walk.x1, walk.y1});
  push_effect_state(m, a, out);
}

void vanish(const pk::PacketZcNotifyVanish& m, PacketVer, Events& out) {
  const auto type = models::enums::VanishType::try_from_value(m.atype);
  if (!type) {
    push_unknown_code(out, "PacketZcNotifyVanish", "atype", m.atype);
    return;
  }
  push(out, ev::UnitVanished{m.gid, *type});
}

}  // namespace

void register_unit_translations(TranslationTable& table) {
  using Kind = ev::EntryKind;
  table.on<pk::PacketZcNotifyStandentry,
           entry_at_cell<pk::PacketZcNotifyStandentry, Kind::Standing>>();
  table.on<pk::PacketZcNotifyStandentry2,
           entry_at_cell<pk::PacketZcNotifyStandentry2, Kind::Standing>>();
  table.on<pk::PacketZcNotifyStandentry3,
           entry_at_cell<pk::PacketZcNotifyStandentry3, Kind::Standing>>();
  table.on<pk::PacketZcNotifyStandentry4,
           entry_at_cell<pk::PacketZcNotifyStandentry4, Kind::Standing>>();
  table.on<pk::PacketZcNotifyStandentry5,
           entry_at_cell<pk::PacketZcNotifyStandentry5, Kind::Standing>>();
  table.on<pk::PacketZcNotifyStandentry6,
           entry_at_cell<pk::PacketZcNotifyStandentry6, Kind::Standing>>();
  table.on<pk::PacketZcNotifyStandentry7,
           entry_at_cell<pk::PacketZcNotifyStandentry7, Kind::Standing>>();
  table.on<pk::PacketZcNotifyNewentry, entry_at_cell<pk::PacketZcNotifyNewentry, Kind::New>>();
  table.on<pk::PacketZcNotifyNewentry2, entry_at_cell<pk::PacketZcNotifyNewentry2, Kind::New>>();
  table.on<pk::PacketZcNotifyNewentry3, entry_at_cell<pk::PacketZcNotifyNewentry3, Kind::New>>();
  table.on<pk::PacketZcNotifyNewentry4, entry_at_cell<pk::PacketZcNotifyNewentry4, Kind::New>>();
  table.on<pk::PacketZcNotifyNewentry5, entry_at_cell<pk::PacketZcNotifyNewentry5, Kind::New>>();
  table.on<pk::PacketZcNotifyNewentry7, entry_at_cell<pk::PacketZcNotifyNewentry7, Kind::New>>();
  // The oldest walking entry carries a shield that its appearance leaves out.
  table.on<pk::PacketZcNotifyMoveentry, walking_entry<pk::PacketZcNotifyMoveentry>>();
  table.on<pk::PacketZcNotifyMoveentry2, walking_entry<pk::PacketZcNotifyMoveentry2>>();
  table.on<pk::PacketZcNotifyMoveentry3, walking_entry<pk::PacketZcNotifyMoveentry3>>();
  table.on<pk::PacketZcNotifyMoveentry4, walking_entry<pk::PacketZcNotifyMoveentry4>>();
  table.on<pk::PacketZcNotifyMoveentry7, walking_entry<pk::PacketZcNotifyMoveentry7>>();
  table.on<pk::PacketZcNotifyMoveentry9, walking_entry<pk::PacketZcNotifyMoveentry9>>();
  // A walking entry with a cell and no walk.
  table.on<pk::PacketZcNotifyMoveentry8,
           entry_at_cell<pk::PacketZcNotifyMoveentry8, Kind::Moving>>();
  table.on<pk::PacketZcNotifyVanish, vanish>();
}

}  // namespace kelvanor::network::handler
