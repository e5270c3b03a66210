// Decoding speed of a stream of mixed fixed- and variable-length messages,
// each decoded into a new object behind the interface as the network thread
// does. Goal: 500 MB/s of message bytes.
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/battle_event.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/floor_item.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/messages/moving_unit.hpp>
#include <kelvanor/packets/messages/name.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>
#include <kelvanor/packets/messages/skill_use.hpp>
#include <kelvanor/packets/messages/standing_unit.hpp>
#include <kelvanor/packets/messages/status.hpp>
#include <kelvanor/packets/messages/storage_cart.hpp>
#include <kelvanor/packets/messages/unit_spawn.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

namespace {

using kelvanor::packets::PacketVer;
using kelvanor::packets::TypeDesc;
using kelvanor::test_support::FixtureWriter;

constexpr PacketVer kPacketVer = 20120307;
// The newest layout of the version-dependent unit messages.
constexpr PacketVer kNewestUnits = 20181121;

struct Framed {
  const TypeDesc* type;
  std::vector<std::uint8_t> bytes;
  PacketVer packetver = kPacketVer;
};

std::vector<Framed> make_stream() {
  namespace p = kelvanor::packets;
  std::vector<Framed> stream;
  for (int i = 0; i < 64; ++i) {
    stream.push_back({&p::PacketZcAckReqname::type_desc(),
                      FixtureWriter().u16(0x95).u32(i).fixed_text("Someone", 24).take()});
    stream.push_back(
        {&p::PacketZcAcceptEnter::type_desc(),
         FixtureWriter().u16(0x73).u32(i).bytes({0x25, 0x8B, 0x44}).u8(5).u8(5).take()});
    stream.push_back({&p::PacketCzRequestMove::type_desc(),
                      FixtureWriter().u16(0x437).bytes({0x19, 0x0C, 0x80}).take()});
    // A unit coming into view, at the newest band: 83 bytes.
    FixtureWriter spawn;
    spawn.u16(0x090F).i16(83).u8(5).u32(2000000 + i).u32(110000000 + i).i16(150).zeros(4);
    spawn.i32(0).i16(1002).i16(12).u32(1201).u16(0).u32(2101).zeros(10).u16(0).u32(0);
    spawn.zeros(8).u8(0).u8(1).bytes({0x19, 0x0C, 0x83}).u8(5).u8(5).i16(99).i16(0);
    spawn.u32(5000).u32(4200).u8(0).i16(0);
    stream.push_back({&p::PacketZcNotifyNewentry7::type_desc(), spawn.take(), kNewestUnits});
    // A unit standing in view, at the newest band: 84 bytes.
    FixtureWriter stand;
    stand.u16(0x0915).i16(84).u8(1).u32(3000000 + i).u32(120000000 + i).i16(200).zeros(4);
    stand.i32(0).i16(4012).i16(3).u32(0).u16(0).u32(0).zeros(10).u16(0).u32(0);
    stand.zeros(8).u8(0).u8(0).bytes({0x25, 0x8B, 0x44}).u8(5).u8(5).u8(0).i16(60).i16(0);
    stand.u32(9000).u32(9000).u8(0).i16(0);
    stream.push_back({&p::PacketZcNotifyStandentry7::type_desc(), stand.take(), kNewestUnits});
    // A unit walking in view: 80 bytes.
    FixtureWriter walk;
    walk.u16(0x0914).i16(80).u8(0).u32(130000000 + i).i16(150).zeros(4).i32(0).i16(1002);
    walk.i16(12).u32(1201).i16(0).u32(5000 + i).zeros(10).i16(0).u32(0).zeros(8).u8(0).u8(1);
    walk.bytes({0x25, 0x8C, 0x82, 0x60, 0xCB, 0x00}).u8(5).u8(5).i16(99).i16(0);
    walk.u32(4200).u32(5000).u8(0);
    stream.push_back({&p::PacketZcNotifyMoveentry9::type_desc(), walk.take()});
    // A skill hit on a unit in view: 31 bytes.
    FixtureWriter hit;
    hit.u16(0x0114).u16(28).u32(2000000 + i).u32(110000000 + i).u32(123456).i32(500);
    hit.i32(300).i16(1500).i16(10).i16(3).u8(8);
    stream.push_back({&p::PacketZcNotifySkill::type_desc(), hit.take()});
    // An item picked up, at the newest layout, and the answer.
    stream.push_back(
        {&p::PacketCzItemPickup::type_desc(), FixtureWriter().u16(0x0865).u32(150000 + i).take()});
    FixtureWriter picked;
    picked.u16(0x02d4).u16(3).u16(1).u16(1201).u8(1).u8(0).u8(7).u16(4001).zeros(6);
    picked.u16(2).u8(4).u8(0).i32(0).u16(0);
    stream.push_back({&p::PacketZcItemPickupAck3::type_desc(), picked.take()});
    if (i % 8 == 0) {
      // An equipment list of ten items.
      FixtureWriter equip;
      equip.u16(0x02d0).i16(4 + 10 * 28);
      for (int item = 0; item < 10; ++item) {
        equip.i16(static_cast<std::int16_t>(item + 2)).u16(1201).u8(4).u8(1).u16(2).u16(0);
        equip.u8(0).u8(4).u16(4001).zeros(6).i32(0).u16(0).u16(0);
      }
      stream.push_back({&p::PacketZcEquipmentItemlist3::type_desc(), equip.take()});
    }
    // A skill used on a unit, at the newest layout, and its notice.
    stream.push_back({&p::PacketCzUseSkill::type_desc(),
                      FixtureWriter().u16(0x0889).i16(10).u16(28).u32(150000 + i).take()});
    stream.push_back(
        {&p::PacketZcUseSkill::type_desc(),
         FixtureWriter().u16(0x011a).u16(28).i16(10).u32(1000000 + i).u32(100000).u8(1).take()});
    const std::string text = "a chat line of moderate length, " + std::to_string(i);
    FixtureWriter whisper;
    whisper.u16(0x97).i16(static_cast<std::int16_t>(33 + text.size())).fixed_text("Friend", 24);
    whisper.u32(0).text(text).u8(0);
    stream.push_back({&p::PacketZcWhisper::type_desc(), whisper.take()});
    FixtureWriter broadcast;
    broadcast.u16(0x9A).i16(static_cast<std::int16_t>(5 + text.size())).text(text).u8(0);
    stream.push_back({&p::PacketZcBroadcast::type_desc(), broadcast.take()});
    // Another unit's chat line.
    FixtureWriter said;
    said.u16(0x8D).i16(static_cast<std::int16_t>(9 + text.size())).u32(4000 + i).text(text).u8(0);
    stream.push_back({&p::PacketZcNotifyChat::type_desc(), said.take()});
    // A parameter update: 8 bytes.
    stream.push_back({&p::PacketZcParChange::type_desc(),
                      FixtureWriter().u16(0xB0).u16(24).i32(1000 + i).take()});
    stream.push_back({&p::PacketZcMonsterInfo::type_desc(),
                      FixtureWriter()
                          .u16(0x018C)
                          .i16(1002)
                          .i16(12)
                          .i16(1)
                          .i32(5000 + i)
                          .i16(10)
                          .i16(2)
                          .i16(5)
                          .i16(23)
                          .bytes({100, 100, 125, 100, 100, 100, 75, 100, 100})
                          .take()});
    if (i % 8 == 0) {
      FixtureWriter rank;
      rank.u16(0x0219);
      for (int slot = 0; slot < 10; ++slot) rank.fixed_text("Smith " + std::to_string(slot), 24);
      for (int slot = 0; slot < 10; ++slot) rank.i32(1000 - slot * 50);
      stream.push_back({&p::PacketZcBlacksmithRank::type_desc(), rank.take()});
      FixtureWriter accept;
      accept.u16(0x69).i16(47 + 3 * 32).zeros(43);
      for (int s = 0; s < 3; ++s)
        accept.u32(0x0100007F).u16(6900).fixed_text("Server", 20).zeros(6);
      stream.push_back({&p::PacketAcAcceptLogin::type_desc(), accept.take()});
    }
  }
  // A full storage of equipment: 600 records, 16,804 bytes.
  FixtureWriter storage;
  storage.u16(0x02d1).i16(static_cast<std::int16_t>(4 + 600 * 28));
  for (int item = 0; item < 600; ++item) {
    storage.i16(static_cast<std::int16_t>(item + 1)).u16(1201).u8(4).u8(1).u16(2).u16(0);
    storage.u8(0).u8(4).u16(4001).zeros(6).i32(0).u16(0).u16(0);
  }
  stream.push_back({&p::PacketZcStoreEquipmentItemlist3::type_desc(), storage.take()});
  return stream;
}

// state.range(0): 0 the whole mixed stream, 1 its fixed-length messages only,
// 2 its variable-length messages only.
void BM_DecodeStream(benchmark::State& state) {
  std::vector<Framed> stream;
  for (Framed& message : make_stream()) {
    const bool variable = message.type->variable;
    if (state.range(0) == 0 || (state.range(0) == 1) != variable)
      stream.push_back(std::move(message));
  }
  std::size_t bytes_per_pass = 0;
  for (const Framed& message : stream) bytes_per_pass += message.bytes.size();
  for (auto _ : state) {
    for (const Framed& message : stream) {
      auto decoded = message.type->decode(message.bytes, message.packetver);
      benchmark::DoNotOptimize(decoded);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes_per_pass));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_DecodeStream)->ArgName("fixed_or_variable")->Arg(0)->Arg(1)->Arg(2);

}  // namespace
