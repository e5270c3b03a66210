// The decoding helpers of the translations.
#include <algorithm>
#include <limits>

#include <kelvanor/common/text.hpp>
#include <kelvanor/formats/text.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/character_server.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

using game::event::BroadcastColour;

constexpr BroadcastColour kYellow{1.0f, 1.0f, 0.0f, 1.0f};
constexpr BroadcastColour kCyan{0.0f, 1.0f, 1.0f, 1.0f};

std::span<const std::uint8_t> before_zero(std::span<const std::uint8_t> bytes) {
  const auto zero = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return bytes.first(static_cast<std::size_t>(zero - bytes.begin()));
}

bool starts_with(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> mark) {
  return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Six hexadecimal digits, or "+" and five.
std::optional<std::uint32_t> colour_number(std::string_view six) {
  std::size_t at = six.front() == '+' ? 1 : 0;
  std::uint32_t value = 0;
  for (; at < six.size(); ++at) {
    const int digit = hex_digit(six[at]);
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

// An optional "+" and at least one decimal digit, at most 65535.
std::optional<std::uint16_t> repeat_count(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    if (value > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::string cstr(std::span<const char32_t> chars) {
  std::string out;
  for (const char32_t c : chars) {
    if (c == 0) break;
    common::text::append_utf8(out, c);
  }
  return out;
}

std::string raw_cstr(std::span<const std::uint8_t> bytes) {
  return formats::decode_utf8_lossy(before_zero(bytes));
}

std::string raw_euc_kr(std::span<const std::uint8_t> bytes) {
  const auto text = before_zero(bytes);
  if (starts_with(text, {0xEF, 0xBB, 0xBF})) return formats::decode_utf8_lossy(text.subspan(3));
  if (starts_with(text, {0xFF, 0xFE})) return formats::decode_utf16le_lossy(text.subspan(2));
  if (starts_with(text, {0xFE, 0xFF})) return formats::decode_utf16be_lossy(text.subspan(2));
  return formats::decode_euc_kr_lossy(text);
}

CellDir decode_pos(std::span<const std::uint8_t, 3> b) {
  return CellDir{
      static_cast<std::uint16_t>(b[0] << 2 | b[1] >> 6),
      static_cast<std::uint16_t>((b[1] & 0x3F) << 4 | b[2] >> 4),
      static_cast<std::uint8_t>(b[2] & 0x0F),
  };
}

CellPair decode_pos2(std::span<const std::uint8_t, 5> b) {
  return CellPair{
      static_cast<std::uint16_t>(b[0] << 2 | b[1] >> 6),
      static_cast<std::uint16_t>((b[1] & 0x3F) << 4 | b[2] >> 4),
      static_cast<std::uint16_t>((b[2] & 0x0F) << 6 | b[3] >> 2),
      static_cast<std::uint16_t>((b[3] & 0x03) << 8 | b[4]),
  };
}

void push_opt3(Events& events, std::uint32_t id, std::int32_t effect_state, std::int32_t clevel,
               std::int32_t virtue) {
  if (virtue == 0) return;
  push(events, game::event::UnitEffectStateChanged{id, effect_state, clevel, virtue});
}

Broadcast parse_broadcast(std::string_view text) {
  if (text.size() < 4) return {std::string(text), kYellow};
  if (text.starts_with("tool") && text.size() >= 10) {
    if (const auto value = colour_number(text.substr(4, 6))) {
      const auto channel = [&](int shift) {
        return static_cast<float>((*value >> shift) & 0xFF) / 255.0f;
      };
      return {std::string(text.substr(10)),
              BroadcastColour{channel(16), channel(8), channel(0), 1}};
    }
    return {std::string(text), kYellow};
  }
  if (text.starts_with("blue")) return {std::string(text.substr(4)), kCyan};
  if (text.starts_with("ssss")) return {std::string(text.substr(4)), kYellow};
  return {std::string(text), kYellow};
}

Banner classify_banner(std::string_view text) {
  const Banner plain{std::string(text), game::event::BannerPlain{}};
  if (text.empty()) return plain;
  if (text.front() == '@') return {std::string(text.substr(1)), game::event::BannerOnce{}};
  if (text.size() == 1 || !text.starts_with("$$")) return plain;
  const std::string_view rest = text.substr(2);
  const auto dollar = rest.find('$');
  if (dollar == std::string_view::npos || dollar == 0) return plain;
  const auto count = repeat_count(rest.substr(0, dollar));
  if (!count) return plain;
  std::string_view shown = rest.substr(dollar + 1);
  if (shown.starts_with('$')) shown.remove_prefix(1);
  if (const auto next = shown.find('$'); next != std::string_view::npos)
    shown.remove_prefix(next + 1);
  return {std::string(shown), game::event::BannerRepeated{*count}};
}

game::event::ServerInfo server_info_from_addr(const packets::ServerAddr& addr) {
  return game::event::ServerInfo{
      cstr(addr.name),
      addr.ip,
      static_cast<std::uint16_t>(addr.port),
      addr.user_count,
  };
}

game::event::CharacterInfo character_info_from_neo_union(
    const packets::CharacterInfoNeoUnion& record, packets::PacketVer packetver) {
  game::event::CharacterInfo info;
  info.name = cstr(record.name);
  if (packetver >= 20100720) info.last_map = cstr(record.last_map);
  info.gid = record.gid;
  // The 32-bit experience is gone from records of 20170830 on: the 64-bit
  // one takes its place, shown up to the largest 32-bit value.
  info.exp = packetver >= 20170830 ? static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                         record.exp_64, std::numeric_limits<std::uint32_t>::max()))
                                   : record.exp;
  info.joblevel = record.joblevel;
  info.hp = packetver >= 20081218 ? record.hp : record.hp_16;
  info.maxhp = packetver >= 20081218 ? record.maxhp : record.maxhp_16;
  info.effectstate = static_cast<std::uint32_t>(record.effectstate);
  info.money = record.money;
  info.class_ = record.class_;
  info.level = record.level;
  info.head = record.head;
  info.hair_color = record.hair_color;
  info.weapon = record.weapon;
  info.head_top = record.head_top;
  info.head_mid = record.head_mid;
  info.head_bottom = record.head_bottom;
  info.shield = record.shield;
  info.sp = record.sp;
  info.maxsp = record.maxsp;
  info.char_num = static_cast<std::uint8_t>(record.char_num);
  info.sex = packetver >= 20141016 ? record.sex : 0;
  info.str = record.str;
  info.agi = record.agi;
  info.vit = record.vit;
  info.int_ = record.int_;
  info.dex = record.dex;
  info.luk = record.luk;
  return info;
}

}  // namespace kelvanor::network::handler
