#include <kelvanor/ui_component/helper/dialog_container.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace dialog_container_test {
namespace {

using kelvanor::test_support::bounds;
using kelvanor::test_support::expect_color;
using kelvanor::test_support::image_of;
using kelvanor::test_support::is_white;
using kelvanor::test_support::top_color;
using kelvanor::ui_component::helper::DialogContainer;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::TextureSize;
using kelvanor::ui_core::UiDrawCall;

const std::string kFolder = "data/texture/유저인터페이스/";

// A lookup over a table of sizes; records the paths asked for.
struct Sizes {
  std::map<std::string, TextureSize> sizes;
  std::vector<std::string> asked;
  kelvanor::ui_core::TextureSizeLookup lookup() {
    return [this](const std::string& path) -> std::optional<TextureSize> {
      asked.push_back(path);
      const auto it = sizes.find(path);
      if (it == sizes.end()) return std::nullopt;
      return it->second;
    };
  }
};

DialogContainer sized(float corner) {
  DialogContainer c;
  c.has_textures = true;
  c.skinned = true;
  c.left = c.right = c.top = c.bottom = corner;
  return c;
}

// "lu" and the like for each call, with its bounds.
std::vector<std::pair<std::string, Rect>> pieces(const std::vector<UiDrawCall>& calls) {
  std::vector<std::pair<std::string, Rect>> out;
  for (const auto& call : calls) {
    const std::string path = image_of(call);
    out.emplace_back(path.substr(kFolder.size() + 7, 2), bounds(call));
  }
  return out;
}
using Pieces = std::vector<std::pair<std::string, Rect>>;

TEST(DialogContainer, NinePiecesInRowsAndColumns) {
  std::vector<UiDrawCall> calls;
  sized(11).draw(calls, 10, 20, 140, 32, {1, 1, 1, 1});
  // Rows 11, 10, 11 high; columns 11, 118, 11 wide.
  EXPECT_EQ(pieces(calls), (Pieces{{"lu", {10, 20, 11, 11}},
                                   {"mu", {21, 20, 118, 11}},
                                   {"ru", {139, 20, 11, 11}},
                                   {"lm", {10, 31, 11, 10}},
                                   {"bg", {21, 31, 118, 10}},
                                   {"rm", {139, 31, 11, 10}},
                                   {"ld", {10, 41, 11, 11}},
                                   {"md", {21, 41, 118, 11}},
                                   {"rd", {139, 41, 11, 11}}}));
}

TEST(DialogContainer, SmallBoxKeepsOnlyOverlappingCorners) {
  std::vector<UiDrawCall> calls;
  sized(11).draw(calls, 0, 0, 20, 20, {1, 1, 1, 1});
  EXPECT_EQ(pieces(calls), (Pieces{{"lu", {0, 0, 11, 11}},
                                   {"ru", {9, 0, 11, 11}},
                                   {"ld", {0, 9, 11, 11}},
                                   {"rd", {9, 9, 11, 11}}}));
}

TEST(DialogContainer, SkinnedBoxSnapsToWholePixelsInTheTint) {
  std::vector<UiDrawCall> calls;
  sized(11.7F).draw(calls, 10.6F, 20.4F, 140.9F, 32.5F, {1, 1, 1, 0.5F});
  ASSERT_EQ(calls.size(), 9U);
  EXPECT_EQ(bounds(calls[0]), (Rect{10, 20, 11, 11}));
  EXPECT_EQ(bounds(calls[8]), (Rect{139, 41, 11, 11}));
  expect_color(top_color(calls[4]), {1, 1, 1, 0.5F});
  EXPECT_EQ(calls[0].vertices[3].tex_coord[0], 1.0F);
}

TEST(DialogContainer, DarkBoxUnlessSkinnedWithTextures) {
  for (const auto& [has_textures, skinned] : {std::pair{true, false}, std::pair{false, true}}) {
    DialogContainer c = sized(11);
    c.has_textures = has_textures;
    c.skinned = skinned;
    std::vector<UiDrawCall> calls;
    c.draw(calls, 10.6F, 20.4F, 100, 40, {1, 0, 0, 1});
    ASSERT_EQ(calls.size(), 5U);
    for (const auto& call : calls) EXPECT_TRUE(is_white(call));
    EXPECT_EQ(bounds(calls[0]), (Rect{10.6F, 20.4F, 100, 40}));  // the fraction is kept
    EXPECT_EQ(bounds(calls[2]), (Rect{10.6F, 59.4F, 100, 1}));
    EXPECT_EQ(bounds(calls[4]), (Rect{109.6F, 20.4F, 1, 40}));
    expect_color(top_color(calls[0]), {0.15F, 0.15F, 0.22F, 0.95F});  // untinted
    expect_color(top_color(calls[1]), {0.5F, 0.5F, 0.6F, 1});
  }
}

TEST(DialogContainer, SizesFromTheCornersStoppingAtTheFirstMissing) {
  Sizes s;
  s.sizes[kFolder + "sysbox_lu.bmp"] = {11, 12};
  s.sizes[kFolder + "sysbox_ld.bmp"] = {11, 14};
  DialogContainer c;
  c.set_texture_sizes(s.lookup());
  EXPECT_FALSE(c.has_textures);
  EXPECT_EQ(s.asked,
            (std::vector<std::string>{kFolder + "sysbox_lu.bmp", kFolder + "sysbox_ru.bmp"}));

  s.sizes[kFolder + "sysbox_ru.bmp"] = {13, 12};
  c.set_texture_sizes(s.lookup());
  EXPECT_TRUE(c.has_textures);
  EXPECT_EQ(c.left, 11.0F);
  EXPECT_EQ(c.right, 13.0F);
  EXPECT_EQ(c.top, 12.0F);
  EXPECT_EQ(c.bottom, 14.0F);
}

TEST(DialogContainer, PathsInReadingOrder) {
  const auto paths = DialogContainer::grf_texture_paths();
  const char* order[] = {"lu", "mu", "ru", "lm", "bg", "rm", "ld", "md", "rd"};
  ASSERT_EQ(paths.size(), 9U);
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(paths[i], kFolder + "sysbox_" + order[i] + ".bmp");
    EXPECT_EQ(paths[i].size(), 48U);
  }
}

}  // namespace
}  // namespace dialog_container_test
