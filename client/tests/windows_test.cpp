// The in-game window set as it starts: the text fields' limits and flags,
// the layout sizes the windows use until their bitmaps are loaded, the
// empty dialog slots and the cleared texture flags.
#include <kelvanor/client_core/ui/windows.hpp>
#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/card_insert_dialog.hpp>
#include <kelvanor/ui_component/game/chat_room_create_window.hpp>
#include <kelvanor/ui_component/game/chat_room_member_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/drop_quantity_dialog.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/guild_expel_dialog.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/item_info_window.hpp>
#include <kelvanor/ui_component/game/level_up_notification_window.hpp>
#include <kelvanor/ui_component/game/mailbox_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/party_helper_window.hpp>
#include <kelvanor/ui_component/game/pet_window.hpp>
#include <kelvanor/ui_component/game/skill_talkbox_dialog.hpp>
#include <kelvanor/ui_component/game/skill_tree_window.hpp>
#include <kelvanor/ui_component/game/status_window.hpp>
#include <kelvanor/ui_component/game/storage_password_window.hpp>
#include <kelvanor/ui_component/game/storage_window.hpp>
#include <kelvanor/ui_component/game/trade_window.hpp>
#include <kelvanor/ui_component/game/vending_setup_window.hpp>
#include <kelvanor/ui_component/game/world_map_window.hpp>
#include <kelvanor/ui_core/context.hpp>

#include <gtest/gtest.h>

#include <string>

namespace kelvanor::client_core {
namespace {

using ui_core::TextInput;
using ui_core::Vec2;

// Types `text` into the field as one key press would.
std::string typed(TextInput field, const std::string& text) {
  ui_core::UiContext ctx(800, 600);
  ctx.handle_event(
      ui_core::event::Key{std::nullopt, ui_core::event::CharacterKey{text}, text, true, false});
  field.process_keys(ctx);
  return field.text;
}

TEST(WindowSet, TextFieldsStartEmptyWithTheirLimits) {
  const ui::Windows w;
  const std::string long_text(250, 'a');
  struct Row {
    const char* field;
    const TextInput& input;
    std::size_t limit;
  };
  const Row rows[] = {
      {"chat line", w.chat.input, 100},
      {"whisper name", w.chat.whisper_name, 24},
      {"mail recipient", w.mailbox.recipient, 23},
      {"mail subject", w.mailbox.subject, 39},
      {"mail text", w.mailbox.body, 199},
      {"NPC input", w.npc_dialog.input, 70},
      {"shop name", w.vending_setup.shop_name, 35},
      {"chat room title", w.chat_room_create.title, 60},
      {"chat room member line", w.chat_room_member.input, 70},
      {"guild notice title", w.guild.notice_title, 60},
      {"guild notice text", w.guild.notice_body, 120},
      {"party name", w.party_helper.name, 24},
      {"homunculus name", w.homunculus.name_input, 23},
      {"pet name", w.pet.name_input, 23},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.field);
    EXPECT_TRUE(row.input.text.empty());
    EXPECT_EQ(typed(row.input, long_text).size(), row.limit);
    EXPECT_FALSE(row.input.masked || row.input.digits_only);
  }
  EXPECT_EQ(w.chat.focused_field, 301U);
  // The subject takes no 40th byte, the body still does.
  EXPECT_EQ(typed(w.mailbox.subject, std::string(40, 'x')), std::string(39, 'x'));
}

TEST(WindowSet, SecretAndNumberFields) {
  const ui::Windows w;
  for (const TextInput* field : {&w.storage_password.password, &w.storage_password.new_password,
                                 &w.storage_password.confirm, &w.chat_room_create.password}) {
    TextInput typed_in = *field;
    typed_in.text = typed(*field, "123456789");
    EXPECT_EQ(typed_in.text, "12345678");
    EXPECT_EQ(typed_in.display_text(), "********");
  }
  EXPECT_EQ(typed(w.trade.zeny_input, "12a3.4"), "1234");
  EXPECT_EQ(typed(w.trade.zeny_input, "12345678901"), "1234567890");
  EXPECT_EQ(typed(w.mailbox.zeny, "9x87654321"), "987654321");
}

TEST(WindowSet, LayoutSizesBeforeTheBitmapsLoad) {
  const ui::Windows w;
  struct Row {
    const char* what;
    Vec2 got;
    Vec2 want;
  };
  const Row rows[] = {
      {"confirm button", w.confirm_dialog.button_size, {42, 20}},
      {"confirm box", w.confirm_dialog.box_size, {220, 40}},
      {"world map window", w.world_map.window_size(), {640, 532}},
      {"world map picture", w.world_map.texture_size, {1280, 1024}},
      {"storage tab", w.storage.tab_size, {20, 96}},
      {"storage window", w.storage.window_size(), {280, 8 * 32 + 44}},
      {"storage close", w.storage.close_size, {42, 20}},
      {"NPC dialog box", w.npc_dialog.msgbox_size, {280, 120}},
      {"chat room window", w.chat_room_member.window_size(), {280, 112 + 59}},
      {"homunculus rename", w.homunculus.rename_button_size, {40, 16}},
      {"status close box", w.status.close_size, {11, 11}},
      {"status raise box", w.status.arrow_size, {11, 11}},
      {"basic info background", w.basic_info.bg_size, {0, 0}},
      {"basic info gauge cap", w.basic_info.gauge_cap_size, {4, 8}},
      {"basic info button", w.basic_info.menu_button_size, {30, 20}},
      {"skill up", w.skill_tree.level_up_size, {16, 16}},
      {"level-up icon", w.level_up.icon_size, {52, 20}},
      {"item info background", w.item_info.background_size, {280, 120}},
      {"inventory tab", w.inventory.tab_size, {0, 0}},
      {"equipment background", w.equipment.bg_size, {0, 0}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.got, row.want) << row.what;
  }
  EXPECT_EQ(w.inventory.columns, 7U);
  EXPECT_EQ(w.inventory.rows, 2U);
  EXPECT_EQ(w.homunculus.gauge_cap_width, 4.0F);
  EXPECT_EQ(w.chat_room_create.limit, 20);
  EXPECT_TRUE(w.chat_room_create.public_);
}

TEST(WindowSet, StartsWithEveryDialogSlotEmptyAndNoTextures) {
  const ui::Windows w;
  EXPECT_FALSE(w.drop_quantity || w.guild_expel || w.skill_talkbox || w.card_insert);
  EXPECT_FALSE(w.drop_quantity_textures);
  EXPECT_FALSE(w.card_insert_textures);
  EXPECT_TRUE(w.escape.excluded.empty());
  EXPECT_FALSE(w.escape.chat_guard);
  EXPECT_FALSE(w.confirm_dialog.has_grf_textures() || w.chat.has_grf_textures() ||
               w.storage.has_grf_textures());
}

}  // namespace
}  // namespace kelvanor::client_core
