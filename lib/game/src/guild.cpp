#include <kelvanor/common/log.hpp>
#include <kelvanor/game/guild.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace kelvanor::game::guild {
namespace {

constexpr std::size_t kBmpHeaderSize = 54;
constexpr std::size_t kEmblemSizeLimit = 1783;  // a 24 x 24 picture of 24-bit colour is 1782
constexpr std::int64_t kEmblemSide = 24;

std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) |
         static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// The absolute value of a signed dimension; in 64 bits, since that of
// -2147483648 does not fit 32.
std::int64_t abs_dimension(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(read_u32(bytes, offset))));
}

const auto& guild_log() {
  static const auto logger = common::logger("kelvanor_game::guild");
  return logger;
}

}  // namespace

// A server adding ever new entries would otherwise take all memory.
void PositionRows::warn_full(const GuildPosition& refused) {
  guild_log()->warn("{} guild positions: position {} and any further new position are not kept",
                    kBound, refused.position_id);
}

void RelationRows::warn_full(const GuildRelation& refused) {
  guild_log()->warn(
      "{} related guilds: guild {} (relation {}) and any further new relation are not kept", kBound,
      refused.gdid, refused.relation);
}

void BanRows::warn_full(const GuildBanEntry& refused) {
  guild_log()->warn("{} expelled members listed: {} and any further expulsion are not listed",
                    kBound, refused.name);
}

const GuildMember* Guild::member_by_gid(std::uint32_t char_id) const {
  auto it = std::find_if(members.begin(), members.end(),
                         [&](const GuildMember& m) { return m.char_id == char_id; });
  return it == members.end() ? nullptr : &*it;
}

const GuildPosition* Guild::position_by_id(std::int32_t position_id) const {
  return positions.find(position_id);
}

std::uint32_t Guild::ranking_of(std::int32_t position_id) const {
  const GuildPosition* position = position_by_id(position_id);
  return position != nullptr ? position->ranking : kUnknownRanking;
}

void Guild::set_position(std::uint32_t account_id, std::uint16_t x, std::uint16_t y) {
  auto it = std::find_if(members.begin(), members.end(),
                         [&](const GuildMember& m) { return m.account_id == account_id; });
  if (it == members.end()) return;
  it->x = x;
  it->y = y;
  it->has_position = true;
}

void Guild::clear_position_of(std::uint32_t account_id) {
  auto it = std::find_if(members.begin(), members.end(),
                         [&](const GuildMember& m) { return m.account_id == account_id; });
  if (it != members.end()) it->has_position = false;
}

bool Guild::is_master(std::uint32_t char_id) const {
  const GuildMember* member = member_by_gid(char_id);
  return member != nullptr ? member->position_id == 0 : own_master;
}

GuildRights Guild::my_rights(std::uint32_t char_id) const {
  std::uint32_t rights = own_rights;
  if (const GuildMember* member = member_by_gid(char_id)) {
    if (const GuildPosition* position = position_by_id(member->position_id)) {
      rights = position->rights;
    }
  }
  return {(rights & kRightInvite) != 0, (rights & kRightExpel) != 0, (rights & kRightStorage) != 0};
}

std::vector<const GuildMember*> Guild::sorted_members() const {
  std::vector<const GuildMember*> sorted;
  sorted.reserve(members.size());
  for (const GuildMember& member : members) sorted.push_back(&member);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [this](const GuildMember* a, const GuildMember* b) {
                     if (a->online != b->online) return a->online;
                     return ranking_of(a->position_id) < ranking_of(b->position_id);
                   });
  return sorted;
}

std::optional<Guild::Clock::duration> Guild::disband_remaining(Clock::time_point now) const {
  if (!disband_deadline) return std::nullopt;
  if (*disband_deadline <= now) return Clock::duration::zero();
  return *disband_deadline - now;
}

std::string emblem_texture_key(std::uint32_t guild_id, std::int32_t emblem_id) {
  return fmt::format("__guild_emblem_{}_{}", guild_id, emblem_id);
}

std::string emblem_model_texture_key(std::uint32_t guild_id, std::int32_t emblem_id) {
  return fmt::format("__guild_emblem_model_{}_{}", guild_id, emblem_id);
}

std::optional<std::string> validate_emblem_bmp(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kBmpHeaderSize) return "emblem file is too small to be a valid BMP.";
  if (bytes[0] != 'B' || bytes[1] != 'M') return "emblem is not a BMP image.";
  if (read_u32(bytes, 2) != bytes.size()) return "emblem BMP header size does not match the file.";
  if (read_u32(bytes, 10) >= bytes.size()) return "emblem BMP pixel offset is invalid.";
  if (bytes.size() >= kEmblemSizeLimit) return "emblem is too large; it must be 24x24.";
  const std::int64_t width = abs_dimension(bytes, 18);
  const std::int64_t height = abs_dimension(bytes, 22);
  if (width != kEmblemSide || height != kEmblemSide) {
    return fmt::format("emblem must be 24x24 (got {}x{}).", width, height);
  }
  return std::nullopt;
}

}  // namespace kelvanor::game::guild
