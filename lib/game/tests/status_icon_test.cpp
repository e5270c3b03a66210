#include <kelvanor/game/status_icon.hpp>

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

namespace status_icon_test {
namespace {

using kelvanor::game::status_icon::status_icon_info;
using kelvanor::game::status_icon::StatusIconCategory;

TEST(StatusIconInfo, CountsOverAllIds) {
  int records = 0;
  int placeholders = 0;
  std::array<int, 3> categories{};
  for (std::uint32_t id = 0; id <= 0xFFFF; ++id) {
    const auto* record = status_icon_info(static_cast<std::uint16_t>(id));
    if (record == nullptr) continue;
    EXPECT_LE(id, 730u);
    EXPECT_FALSE(record->name.empty()) << id;
    ++records;
    if (record->name == "%s") ++placeholders;
    ++categories.at(static_cast<std::size_t>(record->category));
  }
  EXPECT_EQ(records, 292);
  EXPECT_EQ(placeholders, 31);
  EXPECT_EQ(categories, (std::array<int, 3>{250, 34, 8}));
  EXPECT_EQ(status_icon_info(40), nullptr);
  EXPECT_EQ(status_icon_info(731), nullptr);
}

TEST(StatusIconInfo, SharedRecordsAreOneRecord) {
  const std::vector<std::vector<std::uint16_t>> groups = {
      {41, 289},  {118, 461}, {241, 271, 388}, {242, 272},
      {243, 273}, {244, 274}, {245, 275, 389}, {246, 276},
  };
  for (const auto& group : groups) {
    SCOPED_TRACE(group.front());
    ASSERT_NE(status_icon_info(group.front()), nullptr);
    for (std::uint16_t id : group) EXPECT_EQ(status_icon_info(id), status_icon_info(group.front()));
  }
  EXPECT_NE(status_icon_info(241), status_icon_info(242));
}

TEST(StatusIconInfo, RowsTypedByHand) {
  struct Row {
    std::uint16_t id;
    std::string_view icon;
    std::string_view name;
    std::string_view description;
    StatusIconCategory category;
  };
  using enum StatusIconCategory;
  const Row rows[] = {
      {0, "프로보크.tga", "Provoke", "Reduces VIT DEF\nIncreases ATK", Buff},
      {8, "콰그마이어.tga", "Quagmire", "Reduces Movement Speed\nReduces AGI/DEX", Debuff},
      {27, "라이딩.tga", "Riding Vehicle", "", Other},
      {69, "바드노래.tga", "BDPLAYING", "", Buff},
      {289, "민첩성증가.tga", "%s", "Increases Movement Speed", Buff},
      {390, "lg_reflectdamage.tga", "Reflect Damage",
       "Reflects some of the damages received to all enemies in an area\nConsumes SP every second",
       Other},
      {622, "앉기.tga", "Sit", "", Other},
      {730, "darkcrow.tga", "DARKCROW", "", Buff},
      // Rows whose icon and description are not known keep both empty.
      {33, "", "Weapon is damaged.", "", Debuff},
      {675, "", "ÃÂ³Â¼ÂºÃÃ Â²ÃÂ°Â¡ÃÃ¶", "", Buff},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    const auto* record = status_icon_info(row.id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->icon, row.icon);
    EXPECT_EQ(record->name, row.name);
    EXPECT_EQ(record->description, row.description);
    EXPECT_EQ(record->category, row.category);
  }
}

}  // namespace
}  // namespace status_icon_test
