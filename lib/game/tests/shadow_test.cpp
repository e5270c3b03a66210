#include <kelvanor/game/shadow.hpp>

#include <gtest/gtest.h>

#include <map>

namespace shadow_test {
namespace {

TEST(Shadow, ScaleTable) {
  namespace shadow = kelvanor::game::shadow;
  const std::pair<std::uint16_t, float> scales[] = {
      {1219, 5.0f},  {111, 0.0f},   {139, 0.0f},  {1078, 0.0f}, {1085, 0.0f},  {1086, 1.0f},
      {1047, 0.2f},  {1097, 0.2f},  {1008, 0.3f}, {1004, 0.5f}, {6008, 0.5f},  {1009, 0.7f},
      {4023, 0.75f}, {4045, 0.75f}, {4046, 1.0f}, {1013, 1.2f}, {6051, 1.2f},  {1061, 1.5f},
      {2371, 2.0f},  {0, 1.0f},     {4022, 1.0f}, {6052, 1.0f}, {65535, 1.0f},
  };
  for (const auto& [class_id, scale] : scales) {
    EXPECT_FLOAT_EQ(shadow::shadow_size(class_id), scale) << class_id;
  }
  // How many class ids take each scale, counted by hand from the table.
  std::map<float, int> counts;
  for (std::uint32_t id = 0; id <= 0xFFFF; ++id) {
    const float scale = shadow::shadow_size(static_cast<std::uint16_t>(id));
    if (scale != 1.0f) ++counts[scale];
  }
  const std::map<float, int> expected = {{0.0f, 37}, {0.2f, 3},   {0.3f, 9},  {0.5f, 117},
                                         {0.7f, 48}, {0.75f, 23}, {1.2f, 41}, {1.5f, 34},
                                         {2.0f, 60}, {5.0f, 1}};
  EXPECT_EQ(counts, expected);
}

}  // namespace
}  // namespace shadow_test
