#include <kelvanor/game/guild.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace guild_test {
namespace {

using kelvanor::game::GuildMember;
using kelvanor::game::GuildPosition;
using kelvanor::game::guild::emblem_model_texture_key;
using kelvanor::game::guild::emblem_texture_key;
using kelvanor::game::guild::Guild;
using kelvanor::game::guild::GuildRights;
using kelvanor::game::guild::validate_emblem_bmp;
using kelvanor::test_support::FixtureWriter;

GuildMember member(std::string name, std::uint32_t aid, std::uint32_t gid, std::int32_t position,
                   bool online) {
  GuildMember m;
  m.name = std::move(name);
  m.account_id = aid;
  m.char_id = gid;
  m.position_id = position;
  m.online = online;
  return m;
}

GuildPosition position(std::int32_t id, std::uint32_t rights, std::uint32_t ranking) {
  GuildPosition p;
  p.name = "rank " + std::to_string(id);
  p.position_id = id;
  p.rights = rights;
  p.ranking = ranking;
  return p;
}

std::vector<std::string> names(const std::vector<const GuildMember*>& members) {
  std::vector<std::string> out;
  for (const GuildMember* m : members) out.push_back(m->name);
  return out;
}

TEST(Guild, LooksUpMembersAndPositions) {
  Guild guild;
  guild.members = {member("Aster", 1, 11, 0, true), member("Brin", 2, 12, 5, true)};
  guild.positions = {position(0, 0x111, 0), position(5, 0x001, 3)};

  ASSERT_NE(guild.member_by_gid(12), nullptr);
  EXPECT_EQ(guild.member_by_gid(12)->name, "Brin");
  EXPECT_EQ(guild.member_by_gid(2), nullptr);  // an account id is not a character id
  ASSERT_NE(guild.position_by_id(5), nullptr);
  EXPECT_EQ(guild.position_by_id(5)->ranking, 3u);
  EXPECT_EQ(guild.position_by_id(7), nullptr);
  EXPECT_EQ(guild.ranking_of(5), 3u);
  EXPECT_EQ(guild.ranking_of(7), 2147483647u);
}

TEST(Guild, SortsOnlineFirstThenByRanking) {
  struct Case {
    const char* what;
    std::vector<GuildMember> members;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a member whose position is unknown comes after one whose position is known",
       {member("Unplaced", 1, 11, 9, true), member("Placed", 2, 12, 1, true)},
       {"Placed", "Unplaced"}},
      {"an offline master comes after every online member",
       {member("Master", 1, 11, 0, false), member("Novice", 2, 12, 9, true),
        member("Officer", 3, 13, 1, true)},
       {"Officer", "Novice", "Master"}},
      {"equal members keep the server's order",
       {member("First", 1, 11, 1, true), member("Second", 2, 12, 1, true),
        member("Third", 3, 13, 1, true)},
       {"First", "Second", "Third"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Guild guild;
    guild.members = c.members;
    guild.positions = {position(0, 0, 0), position(1, 0, 4)};
    EXPECT_EQ(names(guild.sorted_members()), c.expected);
  }
}

TEST(Guild, MapPositionsByAccountId) {
  Guild guild;
  guild.members = {member("Aster", 1, 11, 0, true), member("Twin", 1, 12, 0, true)};
  guild.set_position(1, 40, 50);
  EXPECT_TRUE(guild.members[0].has_position);
  EXPECT_EQ(guild.members[0].x, 40);
  EXPECT_EQ(guild.members[0].y, 50);
  EXPECT_FALSE(guild.members[1].has_position);  // only the first with that account id

  guild.set_position(99, 1, 1);  // not a member: nothing
  guild.clear_position_of(1);
  EXPECT_FALSE(guild.members[0].has_position);
}

TEST(Guild, MasterAndRightsByCharacterId) {
  Guild guild;
  guild.members = {member("Master", 1, 11, 0, true), member("Officer", 2, 12, 1, true),
                   member("Drifter", 3, 13, 8, true)};
  guild.positions = {position(0, 0x111, 0), position(1, 0x010, 1)};
  guild.own_master = false;
  guild.own_rights = 0x101;

  EXPECT_TRUE(guild.is_master(11));   // position 0 wins over own_master
  EXPECT_FALSE(guild.is_master(12));  // a member that is not the master
  EXPECT_FALSE(guild.is_master(1));   // the account id is not looked up
  guild.own_master = true;
  EXPECT_TRUE(guild.is_master(99));  // not a member: the reported flag
  EXPECT_FALSE(guild.is_master(12));

  EXPECT_EQ(guild.my_rights(11), (GuildRights{true, true, true}));
  EXPECT_EQ(guild.my_rights(12), (GuildRights{false, true, false}));
  EXPECT_EQ(guild.my_rights(13), (GuildRights{true, false, true}));  // position not listed
  EXPECT_EQ(guild.my_rights(99), (GuildRights{true, false, true}));  // not a member
}

TEST(Guild, DisbandRemaining) {
  using namespace std::chrono_literals;
  Guild guild;
  const Guild::Clock::time_point now{};
  EXPECT_FALSE(guild.disband_remaining(now + 1h).has_value());
  guild.disband_deadline = now + 90s;
  EXPECT_EQ(guild.disband_remaining(now), Guild::Clock::duration(90s));
  EXPECT_EQ(guild.disband_remaining(now + 90s), Guild::Clock::duration::zero());
  EXPECT_EQ(guild.disband_remaining(now + 2h), Guild::Clock::duration::zero());
}

TEST(GuildEmblem, TextureKeys) {
  EXPECT_EQ(emblem_texture_key(42, 7), "__guild_emblem_42_7");
  EXPECT_EQ(emblem_texture_key(42, -1), "__guild_emblem_42_-1");
  EXPECT_EQ(emblem_texture_key(4294967295u, 0), "__guild_emblem_4294967295_0");
  EXPECT_EQ(emblem_model_texture_key(42, -1), "__guild_emblem_model_42_-1");
}

// A BMP header of `total` bytes with the given dimensions, then zero pixels.
std::vector<std::uint8_t> bmp(std::size_t total, std::int32_t width, std::int32_t height,
                              std::uint32_t pixel_offset = 54) {
  FixtureWriter w;
  w.text("BM").u32(static_cast<std::uint32_t>(total)).u32(0).u32(pixel_offset);
  w.u32(40).i32(width).i32(height).u16(1).u16(24).u32(0).u32(0).u32(2835).u32(2835).u32(0).u32(0);
  w.zeros(total > w.size() ? total - w.size() : 0);
  return w.take();
}

TEST(GuildEmblem, AcceptsTwentyFourSquarePictures) {
  EXPECT_EQ(validate_emblem_bmp(bmp(1782, 24, 24)), std::nullopt);   // bottom-up
  EXPECT_EQ(validate_emblem_bmp(bmp(1782, 24, -24)), std::nullopt);  // top-down
  EXPECT_EQ(validate_emblem_bmp(bmp(1782, -24, 24)), std::nullopt);
  EXPECT_EQ(validate_emblem_bmp(bmp(55, 24, 24)), std::nullopt);  // pixels are not examined
}

TEST(GuildEmblem, RefusesInTheOrderOfItsChecks) {
  auto bad_magic = bmp(1782, 24, 24);
  bad_magic[1] = 'N';
  auto short_size = bmp(1782, 24, 24);
  short_size[2] = 0;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* expected;
  };
  const Case cases[] = {
      {"53 bytes", std::vector<std::uint8_t>(53, 'B'),
       "emblem file is too small to be a valid BMP."},
      {"not BM", bad_magic, "emblem is not a BMP image."},
      {"recorded size differs", short_size, "emblem BMP header size does not match the file."},
      {"pixel offset at the end", bmp(1782, 24, 24, 1782), "emblem BMP pixel offset is invalid."},
      {"54 bytes: the offset of a full header is the end", bmp(54, 32, 32),
       "emblem BMP pixel offset is invalid."},
      {"1783 bytes with a correct header", bmp(1783, 24, 24),
       "emblem is too large; it must be 24x24."},
      {"54 bytes of 32 x 32", bmp(54, 32, 32, 14), "emblem must be 24x24 (got 32x32)."},
      {"negative dimensions shown as absolute", bmp(1782, -32, -16),
       "emblem must be 24x24 (got 32x16)."},
      {"the most negative width", bmp(1782, INT32_MIN, 24),
       "emblem must be 24x24 (got 2147483648x24)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(validate_emblem_bmp(c.bytes), std::optional<std::string>(c.expected));
  }
}

}  // namespace
}  // namespace guild_test
