// What the item grids share, over each window that shows items in slots:
// the stack's amount stands over its icon, not under it.
#include <kelvanor/ui_component/game/cart_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/storage_window.hpp>
#include <kelvanor/ui_component/game/vending_setup_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kelvanor::ui_component::item_cell_test {
namespace {

using ::kelvanor::game::Item;
using ::kelvanor::models::enums::ItemType;
using test_support::GameRecords;
using test_support::Screen;
using ui_core::UiDrawCall;

constexpr std::int16_t kStackIndex = 3;
constexpr std::int16_t kStackAmount = 37;
const std::string kStackIcon = "data/texture/유저인터페이스/item/icon3.bmp";

Item stack() { return test_support::make_item(kStackIndex, ItemType::Healing, kStackAmount); }

// The pixels of `area` that, painted in drawing order, a quad of text
// covers last: what of the text shows over whatever lies under it.
int text_pixels_on_top(const std::vector<UiDrawCall>& calls, const ui_core::Rect& area) {
  struct Quad {
    ui_core::Rect rect;
    bool text;
  };
  // The quads over the area, in drawing order.
  std::vector<Quad> over;
  for (const UiDrawCall& call : calls) {
    for (std::size_t q = 0; q + 3 < call.vertices.size(); q += 4) {
      UiDrawCall quad;
      quad.vertices.assign(call.vertices.begin() + static_cast<std::ptrdiff_t>(q),
                           call.vertices.begin() + static_cast<std::ptrdiff_t>(q + 4));
      const auto r = test_support::bounds(quad);
      if (r.x < area.x + area.width && r.x + r.width > area.x && r.y < area.y + area.height &&
          r.y + r.height > area.y) {
        over.push_back({r, test_support::is_text(call)});
      }
    }
  }
  int shown = 0;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
      const float px = static_cast<float>(x) + 0.5F;
      const float py = static_cast<float>(y) + 0.5F;
      bool text_on_top = false;
      for (const auto& [r, text] : over) {
        if (px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height) {
          text_on_top = text;
        }
      }
      shown += text_on_top ? 1 : 0;
    }
  }
  return shown;
}

// The vending setup's grid of cart items, a window of its own.
struct AvailableItems {
  game::VendingSetupWindow& window;
  auto build(ui_core::UiFrame& f, const WindowData& data) {
    return window.build_available(f, data);
  }
};

// Cases: each window with one stack of 37 in its first slot.
TEST(ItemGrids, TheAmountShowsOverTheStacksIcon) {
  struct Case {
    const char* name;
    std::function<std::vector<UiDrawCall>(Screen&, GameRecords&)> frame;
  };
  const Case cases[] = {
      {"inventory",
       [](Screen& s, GameRecords& records) {
         records.character.inventory.items.append(stack());
         game::InventoryWindow window;
         window.open = true;
         return s.windows_frame(records.data(), window).calls();
       }},
      {"cart",
       [](Screen& s, GameRecords& records) {
         records.character.cart.items.append(stack());
         game::CartWindow window;
         window.open = true;
         return s.windows_frame(records.data(), window).calls();
       }},
      {"vending setup",
       [](Screen& s, GameRecords& records) {
         records.character.cart.items.append(stack());
         game::VendingSetupWindow window;
         window.open(3);
         AvailableItems available{window};
         return s.windows_frame(records.data(), window, available).calls();
       }},
      {"storage",
       [](Screen& s, GameRecords& records) {
         auto& storage = records.character.storage;
         storage.open = true;
         storage.max_count = 600;
         storage.items.append(stack());
         storage.count = 1;
         game::StorageWindow window;
         return s.windows_frame(records.data(), window).calls();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    GameRecords records;
    const auto calls = c.frame(s, records);
    std::optional<ui_core::Rect> icon;
    for (const auto& call : calls) {
      if (test_support::image_of(call) == kStackIcon) icon = test_support::bounds(call);
    }
    ASSERT_TRUE(icon) << "the stack's icon is not drawn";
    EXPECT_TRUE(test_support::find_text(calls, std::to_string(kStackAmount)))
        << "the amount is not drawn";
    EXPECT_GT(text_pixels_on_top(calls, *icon), 10) << "the icon hides the amount";
  }
}

}  // namespace
}  // namespace kelvanor::ui_component::item_cell_test
