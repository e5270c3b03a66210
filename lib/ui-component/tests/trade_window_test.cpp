#include <kelvanor/game/events/items.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/game/trade_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace trade_window_test {
namespace {

namespace events = kelvanor::game::event;
namespace tw = kelvanor::ui_component::game::trade_window;
using events::GameEventKind;
using kelvanor::game::Item;
using kelvanor::game::PendingTradeOffer;
using kelvanor::models::enums::ItemType;
using kelvanor::test_support::event_kinds;
using kelvanor::test_support::find_text;
using kelvanor::test_support::GameRecords;
using kelvanor::test_support::image_of;
using kelvanor::test_support::Screen;
using kelvanor::ui_component::game::InputDialog;
using kelvanor::ui_component::game::TradeWindow;
using kelvanor::ui_core::UiFrame;
using kelvanor::ui_core::event::NamedKey;

constexpr std::int16_t kPotion = 2;
constexpr std::int16_t kArrows = 5;
constexpr GameEventKind kOffer{172};
constexpr GameEventKind kLock{173};
constexpr GameEventKind kCancel{174};
constexpr GameEventKind kExecute{175};
constexpr std::uint32_t kInventoryDrag = 800;

// The window kept at its own place (300, 100), as a saved layout keeps it
// (storage's first place takes that corner otherwise): the player's
// column from (300, 119), the partner's from (550, 119), the zeny field at
// (393, 409), the buttons at y 432.
constexpr float kOwnColumnX = 400;
constexpr float kPartnerColumnX = 650;
constexpr float kColumnY = 200;

// A character with a potion, a stack of 20 arrows and 600 zeny, trading
// with Ana (level 99, id 150001).
struct Trade {
  Screen s;
  GameRecords records;
  TradeWindow window;

  explicit Trade(bool textured = false) {
    s.ctx.screen_size = {1640.0F, 1024.0F};
    s.saved[TradeWindow::kId] = {300.0F, 100.0F};
    auto& character = records.character;
    auto potion = kelvanor::test_support::make_item(kPotion, ItemType::Healing, 1);
    potion.name = "Poção Vermelha";
    auto arrows = kelvanor::test_support::make_item(kArrows, ItemType::Ammo, 20);
    arrows.name = "Flecha";
    character.inventory.items = {potion, arrows};
    character.inventory.zeny = 600;
    character.trade.begin("Ana", 150001, 99, 50);
    window.set_has_grf_textures(textured);
  }
  kelvanor::game::TradeData& trade() { return records.character.trade; }
  auto frame() { return s.windows_frame(records.data(), window); }
  void click(float x, float y) {
    s.pointer(x, y);
    s.press();
    frame();
    s.release();
  }
  // A drag of `kind` carrying `value`, started elsewhere and released over
  // (x, y); the window's next frame sees the drop.
  void drag_to(float x, float y, std::uint64_t value, std::uint32_t kind = kInventoryDrag) {
    const auto data = records.data();
    const auto drag_frame = [&](bool start) {
      s.frame([&](UiFrame& f) {
        (void)window.build(f, data);
        if (start) f.drag_source(kind, value, "", 24, 24);
        (void)f.draw_drag_icon();
      });
    };
    s.pointer(50, 50);
    s.press();
    drag_frame(true);
    s.pointer(x, y);
    drag_frame(false);
    s.release();
  }
};

void expect_offer(const kelvanor::game::event::GameEvent& e, std::int16_t index,
                  std::int32_t amount) {
  const auto* offer = e.get_if<events::AddTradeItem>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->inventory_index, index);
  EXPECT_EQ(offer->count, amount);
}

TEST(TradeWindow, EncodedIdGivesOneLetterPerDigitEqualForEqualDigits) {
  const std::string all = tw::encode_gid("0123456789");
  ASSERT_EQ(all.size(), 10U);
  EXPECT_EQ(std::set<char>(all.begin(), all.end()).size(), 10U);
  for (const char c : all) EXPECT_TRUE(c >= 'A' && c <= 'Z') << c;

  const std::string id = tw::encode_gid("150001");
  ASSERT_EQ(id.size(), 6U);
  EXPECT_EQ(id[0], id[5]);
  EXPECT_EQ(id[2], id[3]);
  EXPECT_EQ(id[3], id[4]);
  EXPECT_EQ(std::set<char>({id[0], id[1], id[2]}).size(), 3U);
}

// A level of 0 is one the client does not know: the title leaves it out.
TEST(TradeWindow, TitleNamesThePartnerLevelAndEncodedId) {
  for (const bool textured : {false, true}) {
    for (const std::uint16_t level : {std::uint16_t{99}, std::uint16_t{0}}) {
      SCOPED_TRACE(testing::Message()
                   << (textured ? "textured" : "texture-less") << ", level " << level);
      Trade t(textured);
      t.trade().partner_values[0] = level;
      const auto f = t.frame();
      const auto rect = t.s.window_rect(TradeWindow::kId);
      ASSERT_TRUE(rect);
      EXPECT_EQ(*rect, (kelvanor::ui_core::Rect{300, 100, 500, 355}));
      // Spaces have no glyph; "ç" and "ã" read back as their low bytes.
      const std::string shown = level > 0 ? "Nv.99" : "";
      const auto title = find_text(
          f.calls(), "Negocia\xE7\xE3o:Ana" + shown + "(" + tw::encode_gid("150001") + ")");
      ASSERT_TRUE(title) << testing::PrintToString(f.texts);
      EXPECT_FLOAT_EQ(title->x, 315);
      EXPECT_FLOAT_EQ(title->y, 112);
      EXPECT_TRUE(f.events.empty());
    }
  }
}

TEST(TradeWindow, ClosedTradeDrawsNothingAndForgetsTheInput) {
  Trade t;
  t.window.zeny_input.text = "77";
  t.window.open_qty_dialog(kArrows, 20, "Flecha");
  t.trade().reset();
  const auto f = t.frame();
  EXPECT_TRUE(f.calls().empty());
  EXPECT_TRUE(f.events.empty());
  EXPECT_TRUE(t.window.zeny_input.text.empty());
  EXPECT_FALSE(t.window.quantity_prompt);
  EXPECT_FALSE(t.window.wants_escape(t.records.data()));
}

TEST(TradeWindow, DroppedSingleItemIsOfferedAtOnceAndAStackAsksForItsAmount) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured ? "textured" : "texture-less");
    Trade t(textured);
    t.drag_to(kOwnColumnX, kColumnY, kPotion);
    auto f = t.frame();
    ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kOffer});
    expect_offer(f.events[0], kPotion, 1);
    EXPECT_EQ(t.trade().pending_offer, (PendingTradeOffer{true, kPotion, 1}));
    EXPECT_FALSE(t.window.quantity_prompt);

    t.drag_to(kOwnColumnX, kColumnY, kArrows);
    f = t.frame();
    EXPECT_TRUE(f.events.empty());
    ASSERT_TRUE(t.window.quantity_prompt);
    EXPECT_EQ(t.window.quantity_prompt->input.text, "20");
    EXPECT_EQ(t.window.quantity_prompt->input.selection_range(),
              (std::pair<std::size_t, std::size_t>{0, 2}));
    EXPECT_EQ(t.window.quantity_prompt->label, "Flecha");
    EXPECT_TRUE(t.window.quantity_prompt->has_cancel);
    EXPECT_EQ(t.window.quantity_prompt->input.max_len, 6U);
    EXPECT_TRUE(t.window.quantity_prompt->input.digits_only);
    EXPECT_EQ(t.window.prompt_index, kArrows);
    EXPECT_TRUE(t.window.owns_keyboard(t.records.data()));
  }
}

// With the player's setting to skip the amount question, a stack dropped
// on the own column is offered whole.
TEST(TradeWindow, WithTheAmountQuestionSkippedADroppedStackIsOfferedWhole) {
  Trade t(false);
  t.records.no_item_amount_question = true;
  t.drag_to(kOwnColumnX, kColumnY, kArrows);
  const auto f = t.frame();
  ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kOffer});
  expect_offer(f.events[0], kArrows, 20);
  EXPECT_FALSE(t.window.quantity_prompt);
}

TEST(TradeWindow, PromptAnswersOfferTheTypedAmountOrNothing) {
  struct Case {
    const char* what;
    std::vector<std::string> typed;  // "<bs>" is Backspace
    bool cancel;                     // the Cancel button instead of Enter
    std::optional<std::int32_t> offered;
  };
  const Case cases[] = {
      {"five", {"5"}, false, 5},
      {"zero", {"0"}, false, std::nullopt},
      {"emptied", {"<bs>"}, false, std::nullopt},
      {"cancelled", {"5"}, true, std::nullopt},
      // The server refuses what the player does not hold.
      {"more than the stack", {"50"}, false, 50},
  };
  for (const bool textured : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (textured ? " textured" : ""));
      Trade t(textured);
      t.drag_to(kOwnColumnX, kColumnY, kArrows);
      auto f = t.frame();
      ASSERT_TRUE(t.window.quantity_prompt);
      for (const auto& text : c.typed) {
        if (text == "<bs>") {
          t.s.key(NamedKey::Backspace);
        } else {
          t.s.type(text);
        }
        f = t.frame();
      }
      if (c.cancel) {
        const auto button = kelvanor::test_support::captioned_button(f.calls(), "Voltar");
        ASSERT_TRUE(button);
        t.s.pointer(button->x + button->width / 2, button->y + button->height / 2);
        t.s.press();
      } else {
        t.s.key(NamedKey::Enter);
      }
      f = t.frame();
      EXPECT_FALSE(t.window.quantity_prompt);
      if (!c.offered) {
        EXPECT_TRUE(f.events.empty());
        EXPECT_FALSE(t.trade().pending_offer.active);
        continue;
      }
      ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kOffer});
      expect_offer(f.events[0], kArrows, *c.offered);
      EXPECT_EQ(t.trade().pending_offer, (PendingTradeOffer{true, kArrows, *c.offered}));
    }
  }
}

TEST(TradeWindow, DropsTheTradeCannotTakeAreIgnored) {
  struct Case {
    const char* what;
    std::uint32_t kind;
    float x;
    std::int16_t index;
    std::size_t offered_before;  // items already in the player's offer
    bool locked;
  };
  const Case cases[] = {
      {"another kind", 900, kOwnColumnX, kPotion, 0, false},
      {"the partner's column", kInventoryDrag, kPartnerColumnX, kPotion, 0, false},
      {"already offered", kInventoryDrag, kOwnColumnX, kPotion, 1, false},
      {"an eleventh item", kInventoryDrag, kOwnColumnX, kArrows, 10, false},
      {"not in the inventory", kInventoryDrag, kOwnColumnX, 9, 0, false},
      {"while locked", kInventoryDrag, kOwnColumnX, kPotion, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Trade t;
    for (std::size_t i = 0; i < c.offered_before; ++i) {
      // The first offered item is the potion, the others items not held.
      t.trade().my_items.push_back(kelvanor::test_support::make_item(
          i == 0 ? kPotion : static_cast<std::int16_t>(40 + i), ItemType::Etc));
    }
    t.trade().my_locked = c.locked;
    t.drag_to(c.x, kColumnY, static_cast<std::uint64_t>(c.index), c.kind);
    const auto f = t.frame();
    EXPECT_TRUE(f.events.empty());
    EXPECT_FALSE(t.window.quantity_prompt);
    EXPECT_FALSE(t.trade().pending_offer.active);
  }
}

TEST(TradeWindow, LockOffersTheTypedZenyUpToWhatTheCharacterHolds) {
  struct Case {
    const char* typed;
    std::optional<std::int32_t> zeny;
    bool set = false;  // put into the field, not typed
  };
  const Case cases[] = {
      {"1000", 600},
      {"250", 250},
      {"", std::nullopt},
      {"0", std::nullopt},
      {"9999999999", 600},  // the field's ten digits
      // Not typeable, but a field holding it offers nothing.
      {"99999999999999999999", std::nullopt, true},
      {"x", std::nullopt, true},
  };
  for (const auto& c : cases) {
    for (const bool textured : {false, true}) {
      SCOPED_TRACE(testing::Message() << "'" << c.typed << "'" << (textured ? " textured" : ""));
      Trade t(textured);
      if (c.set) {
        t.window.zeny_input.text = c.typed;
      } else {
        t.click(400, 418);  // the zeny field
        t.s.type(c.typed);
      }
      t.frame();
      t.s.pointer(327, 442);  // "Travar"
      t.s.press();
      const auto f = t.frame();
      if (!c.zeny) {
        EXPECT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kLock});
        EXPECT_FALSE(t.trade().pending_offer.active);
        continue;
      }
      ASSERT_EQ(event_kinds(f.events), (std::vector<GameEventKind>{kOffer, kLock}));
      expect_offer(f.events[0], 0, *c.zeny);
      EXPECT_EQ(t.trade().pending_offer, (PendingTradeOffer{true, 0, *c.zeny}));
      // The window never locks by itself: the server's answer does.
      EXPECT_FALSE(t.trade().my_locked);
    }
  }
}

TEST(TradeWindow, LockedOfferShowsTheZenyAsTextAndDisablesLock) {
  Trade t;
  t.window.zeny_input.text = "123";
  auto f = t.frame();
  EXPECT_TRUE(f.shows("123"));
  EXPECT_TRUE(kelvanor::test_support::captioned_button(f.calls(), "Travar"));

  t.trade().my_locked = true;
  t.trade().my_zeny = 600;
  t.trade().partner_zeny = 80;
  f = t.frame();
  EXPECT_FALSE(f.shows("123"));
  const kelvanor::test_support::FakeFontAtlas font;
  const auto own = find_text(f.calls(), "600z");
  ASSERT_TRUE(own);
  EXPECT_FLOAT_EQ(own->x + font.measure_text("600z"), 514);
  EXPECT_FLOAT_EQ(own->y, 425);
  const auto partner = find_text(f.calls(), "80z");
  ASSERT_TRUE(partner);
  EXPECT_FLOAT_EQ(partner->x + font.measure_text("80z"), 764);
  // Disabled: the caption centred on a plain cell, and a press does
  // nothing.
  const auto caption = find_text(f.calls(), "Travar");
  ASSERT_TRUE(caption);
  EXPECT_FLOAT_EQ(caption->x, 303);
  EXPECT_FLOAT_EQ(caption->y, 446);
  t.s.pointer(327, 442);
  t.s.press();
  EXPECT_TRUE(t.frame().events.empty());

  // Textured, the disabled pictures of lock and execute.
  t.window.set_has_grf_textures(true);
  f = t.frame();
  std::vector<std::string> disabled;
  for (const auto& call : f.calls()) {
    if (image_of(call).ends_with("_dis.bmp")) disabled.push_back(image_of(call));
  }
  EXPECT_EQ(disabled,
            (std::vector<std::string>{"data/texture/유저인터페이스/btn_ok_dis.bmp",
                                      "data/texture/유저인터페이스/btn_exchange_dis.bmp"}));
}

TEST(TradeWindow, ExecuteOnlyWhileBothSidesAreLocked) {
  struct Case {
    bool mine, partner;
  };
  for (const auto& c :
       {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << c.mine << " " << c.partner);
    Trade t;
    t.trade().my_locked = c.mine;
    t.trade().partner_locked = c.partner;
    t.frame();
    t.s.pointer(550, 442);  // "Negociar"
    t.s.press();
    const auto f = t.frame();
    if (c.mine && c.partner) {
      EXPECT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kExecute});
    } else {
      EXPECT_TRUE(f.events.empty());
    }
  }
}

TEST(TradeWindow, CancelEndsTheTradeAtOnce) {
  for (const bool textured : {false, true}) {
    Trade t(textured);
    t.trade().my_locked = true;
    t.window.zeny_input.text = "40";
    t.frame();
    t.s.pointer(773, 442);  // "Cancelar"
    t.s.press();
    const auto f = t.frame();
    EXPECT_EQ(event_kinds(f.events), std::vector<GameEventKind>{kCancel});
    EXPECT_FALSE(t.trade().active);
    EXPECT_FALSE(t.trade().my_locked);
    EXPECT_TRUE(t.trade().partner_name.empty());
    EXPECT_TRUE(t.window.zeny_input.text.empty());
  }
}

TEST(TradeWindow, EscapeClosesThePromptFirstThenCancels) {
  Trade t;
  t.window.zeny_input.text = "40";
  t.drag_to(kOwnColumnX, kColumnY, kArrows);
  t.frame();
  std::vector<kelvanor::ui_core::WidgetId> modal;
  bool textures_flag = false;
  t.s.textures_loaded = true;
  const auto data = t.records.data();
  t.s.frame([&](UiFrame& f) {
    (void)t.window.build(f, data);
    modal = f.modal_ids;
    textures_flag = f.textures_loaded;
  });
  ASSERT_TRUE(t.window.quantity_prompt);
  EXPECT_EQ(modal, std::vector<kelvanor::ui_core::WidgetId>{4133});
  EXPECT_TRUE(textures_flag);  // the window's own flag is given back
  EXPECT_TRUE(t.window.owns_keyboard(data));
  EXPECT_TRUE(t.window.wants_escape(data));

  EXPECT_TRUE(t.window.on_escape(data).empty());
  EXPECT_FALSE(t.window.quantity_prompt);
  EXPECT_FALSE(t.window.owns_keyboard(data));
  EXPECT_TRUE(t.trade().active);
  EXPECT_EQ(t.window.zeny_input.text, "40");

  EXPECT_EQ(event_kinds(t.window.on_escape(data)), std::vector<GameEventKind>{kCancel});
  EXPECT_FALSE(t.trade().active);
  EXPECT_TRUE(t.window.zeny_input.text.empty());
  EXPECT_FALSE(t.window.wants_escape(data));
}

TEST(TradeWindow, ColumnsCutLongNamesAndTheTooltipShowsThemWhole) {
  Trade t;
  auto sword = kelvanor::test_support::make_item(7, ItemType::Weapon, 1);
  sword.name = "Espada Longa Do Cavaleiro Antigo";  // 32 characters
  auto herbs = kelvanor::test_support::make_item(8, ItemType::Healing, 20);
  herbs.name = "Erva Verde";
  herbs.identified = false;
  t.trade().my_items = {sword};
  t.trade().partner_items = {herbs};

  t.s.pointer(400, 130);  // the player's first slot
  auto f = t.frame();
  const auto cut = find_text(f.calls(), "Espada Longa Do Cavale");
  ASSERT_TRUE(cut) << testing::PrintToString(f.texts);
  EXPECT_FLOAT_EQ(cut->x, 329);
  EXPECT_FLOAT_EQ(cut->y, 137);
  kelvanor::test_support::expect_color(cut->color, {0, 0, 0, 1});
  EXPECT_EQ(f.overlay_texts, std::vector<std::string>{"EspadaLongaDoCavaleiroAntigo"});
  EXPECT_TRUE(f.output.pointer_on_control);

  t.s.pointer(650, 130);  // the partner's first slot
  f = t.frame();
  const auto grey = find_text(f.calls(), "Erva Verde");
  ASSERT_TRUE(grey);
  kelvanor::test_support::expect_color(grey->color, {0.5F, 0.5F, 0.5F, 1});
  const kelvanor::test_support::FakeFontAtlas font;
  const auto amount = find_text(f.calls(), "20");
  ASSERT_TRUE(amount);
  EXPECT_FLOAT_EQ(amount->x + font.measure_text("20"), 578);
  EXPECT_FLOAT_EQ(amount->y, 143);
  EXPECT_EQ(f.overlay_texts, std::vector<std::string>{"ErvaVerde20ea"});
}

TEST(TradeWindow, LockedColumnIsAGreyFillWithoutSlotCells) {
  Trade t(true);
  t.trade().partner_locked = true;
  const auto f = t.frame();
  const std::string slot = "data/texture/유저인터페이스/basic_interface/itemwin_mid.bmp";
  std::vector<kelvanor::ui_core::Rect> slots;
  for (const auto& call : f.calls()) {
    if (image_of(call) == slot) slots.push_back(kelvanor::test_support::bounds(call));
  }
  // Only the player's column keeps its ten slot cells.
  ASSERT_EQ(slots.size(), 10U);
  EXPECT_EQ(slots.front(), (kelvanor::ui_core::Rect{302, 121, 24, 24}));
  EXPECT_EQ(slots.back(), (kelvanor::ui_core::Rect{302, 373, 24, 24}));
  const auto shapes = kelvanor::test_support::shapes(f.calls());
  const auto fill = std::find_if(shapes.begin(), shapes.end(), [](const auto& s) {
    return s.bounds == kelvanor::ui_core::Rect{552, 119, 246, 280};
  });
  ASSERT_NE(fill, shapes.end());
  kelvanor::test_support::expect_color(fill->top, {0.78F, 0.78F, 0.78F, 1});
}

TEST(TradeWindow, TextureListAndSizesFeedTheAmountPrompt) {
  const auto paths = TradeWindow::grf_texture_paths();
  const auto prompt = InputDialog::grf_texture_paths();
  ASSERT_EQ(paths.size(), 13U + prompt.size());
  EXPECT_EQ(paths[0], "data/texture/유저인터페이스/basic_interface/exchange_bg2.bmp");
  EXPECT_EQ(paths[12], "data/texture/유저인터페이스/btn_cancel_b.bmp");
  EXPECT_TRUE(std::equal(prompt.begin(), prompt.end(), paths.begin() + 13));

  // Every fixed path, listed or drawn (all disabled looks included), is
  // one the client knows.
  Trade t(true);
  t.trade().my_locked = true;
  std::set<std::string> used(paths.begin(), paths.end());
  const auto f = t.frame();
  for (const auto& call : f.calls()) {
    if (!image_of(call).empty()) used.insert(image_of(call));
  }
  const auto known = kelvanor::resources::all_static_paths();
  for (const auto& path : used) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }

  // The prompt opens with the window's frame sizes and look.
  TradeWindow window;
  window.set_has_grf_textures(true);
  EXPECT_TRUE(window.prompt_container.skinned);
  const std::string sysbox = "data/texture/유저인터페이스/sysbox_";
  window.set_texture_sizes(kelvanor::test_support::size_lookup(
      {{sysbox + "lu.bmp", {7, 8}}, {sysbox + "ru.bmp", {9, 8}}, {sysbox + "ld.bmp", {7, 6}}}));
  window.open_qty_dialog(kArrows, 20, "Flecha");
  ASSERT_TRUE(window.quantity_prompt);
  EXPECT_TRUE(window.quantity_prompt->container.has_textures);
  EXPECT_TRUE(window.quantity_prompt->container.skinned);
  EXPECT_FLOAT_EQ(window.quantity_prompt->container.right, 9);
  EXPECT_FLOAT_EQ(window.quantity_prompt->container.bottom, 6);
  EXPECT_EQ(window.window_size().x, 500);
  EXPECT_EQ(window.window_size().y, 355);
}

}  // namespace
}  // namespace trade_window_test
