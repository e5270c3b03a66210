#include <kelvanor/ui_component/game/chat_room_board.hpp>
#include <kelvanor/ui_component/game/vending_board.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace overhead_boards_test {
namespace {

namespace chat_room_board = kelvanor::ui_component::game::chat_room_board;
namespace vending_board = kelvanor::ui_component::game::vending_board;
using kelvanor::test_support::bounds;
using kelvanor::test_support::FakeFontAtlas;
using kelvanor::test_support::glyph_text;
using kelvanor::test_support::image_of;
using kelvanor::ui_component::helper::DialogContainer;
using kelvanor::ui_core::UiDrawCall;

DialogContainer skinned_frame() {
  DialogContainer frame;
  frame.has_textures = true;
  frame.left = frame.right = frame.top = frame.bottom = 11;
  frame.skinned = true;
  return frame;
}

TEST(VendingBoard, ShopIconAndTitleCutTo104Pixels) {
  const FakeFontAtlas font;  // 8 a character: 12 fit beside the ellipsis
  std::vector<UiDrawCall> list;
  vending_board::draw_board(list, skinned_frame(), font, 400, 300, 50, "Cheap potions here");
  EXPECT_EQ(bounds(list[0]).x, 330.0F);
  EXPECT_EQ(bounds(list[0]).y, 213.0F);
  EXPECT_EQ(image_of(list[list.size() - 2]), std::string(vending_board::kIcon));
  // The blank has no quad; the ellipsis draws as "?".
  EXPECT_EQ(glyph_text(list.back()), "Cheappotion?");
}

TEST(ChatRoomBoard, TitleAndCountShareTheWidth) {
  const FakeFontAtlas font;
  struct Case {
    std::uint8_t kind;
    std::string title;
    std::string text;
  };
  const std::vector<Case> cases{
      {1, "Party!", "Party! (3/20)"},
      {0, "Party!", "Party! (3/20)"},
      {3, "Party!", "Party!"},
      // " (3/20)" takes 56 of the 104: 5 characters and the ellipsis.
      {1, "Trading cards", "Tradi\xE2\x80\xA6 (3/20)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chat_room_board::sign_text(font, c.kind, c.title, 3, 20), c.text) << c.title;
    std::vector<UiDrawCall> list;
    chat_room_board::draw_board(list, skinned_frame(), font, 400, 300, 50, c.kind, c.title, 3, 20);
    EXPECT_EQ(image_of(list[list.size() - 2]),
              std::string(c.kind == 0 ? chat_room_board::kClosedIcon : chat_room_board::kOpenIcon));
  }
}

}  // namespace
}  // namespace overhead_boards_test
