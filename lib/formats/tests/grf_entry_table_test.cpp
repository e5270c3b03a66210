#include <kelvanor/formats/grf.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace grf_entry_table_test {
namespace {

using kelvanor::formats::GrfEntry;
using kelvanor::formats::grf::GrfTable;

// Inserts, replacements and removals in a mixed order, checked at every
// step against an ordered map: rows move on removal and slots are reused.
TEST(GrfTable, BehavesAsAMapUnderMixedChanges) {
  GrfTable table;
  std::map<std::string, std::uint32_t> model;
  std::uint32_t x = 12345;
  for (std::uint32_t step = 0; step < 20000; ++step) {
    x = x * 1103515245u + 12345u;
    const std::string name = "data/n" + std::to_string((x >> 16) % 3000);
    if ((x >> 8) % 3 == 0) {
      EXPECT_EQ(table.erase(name), model.erase(name) > 0);
    } else {
      GrfEntry e;
      e.offset = step;
      table.insert_or_assign(name, e);
      model[name] = step;
    }
    if (step % 997 == 0) {
      ASSERT_EQ(table.size(), model.size());
      std::map<std::string, std::uint32_t> rows;
      for (const auto& [n, e] : table) rows[n] = e.offset;
      ASSERT_EQ(rows, model);
    }
  }
  for (const auto& [name, offset] : model) {
    ASSERT_TRUE(table.contains(name));
    EXPECT_EQ(table.find(name)->offset, offset);
  }
  EXPECT_EQ(table.find("data/n99999"), nullptr);
  EXPECT_FALSE(table.contains(""));
  EXPECT_FALSE(GrfTable{}.erase("data/n1"));
}

// Room reserved ahead (as opening does from the header's count), too
// little or none: the same rows in the same order, a repeated name keeping
// its first row with its last entry, and every name found.
TEST(GrfTable, ReservedRoomChangesNothingButTheMoves) {
  for (const auto& [entries, name_bytes] : std::vector<std::pair<std::size_t, std::size_t>>{
           {0, 0}, {500, 20000}, {100000, 0}, {10, 10}}) {
    GrfTable table;
    table.reserve(entries, name_bytes);
    for (std::uint32_t i = 0; i < 500; ++i) {
      GrfEntry e;
      e.offset = i;
      table.insert_or_assign("data/n" + std::to_string(i % 400), e);
    }
    ASSERT_EQ(table.size(), 400u);
    std::uint32_t row = 0;
    for (const auto& [name, e] : table) {
      EXPECT_EQ(std::string_view(name), "data/n" + std::to_string(row));
      EXPECT_EQ(e.offset, row < 100 ? row + 400 : row);
      EXPECT_EQ(table.find(name), &e);
      ++row;
    }
  }
}

}  // namespace
}  // namespace grf_entry_table_test
